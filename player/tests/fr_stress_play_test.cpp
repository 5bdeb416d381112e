#include "player/fr_stress_play.h"

#include <sndfile.h>

#include <cmath>
#include <optional>

#include "platform/audio/record_file.h"
#include "platform/mixer/mixer_system.h"
#include "platform/mixer/sim/sim_mixer.h"
#include "player_fixture.h"

namespace player {
namespace {

using namespace test;
using Calls = std::vector<std::string>;
namespace ui = platform::ui;

void write_tone(const fs::path& path, int rate, int channels, int format, double seconds) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> s(frames * size_t(channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(0.3 * std::sin(double(i) * 0.2));
    sf_writef_float(f, s.data(), sf_count_t(frames));
    sf_close(f);
}

TEST_F(PlayerTest, ACallPlaysWithTheBarsFollowingAndTheTemporaryFileGoesAtClose) {
    std::vector<std::string> labels;
    window().Label2.Change.connect([&] { labels.push_back(window().Label2.Caption()); });
    EmotionPlayer EmotionPlayer1;
    std::string call = source_file("live/fixtures/call.wav").string();
    EmotionPlayer1.PlayFile(call);

    FrStressPlay& w = window();
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.TopMost());
    EXPECT_EQ(w.Left(), 0);
    EXPECT_EQ(w.Top(), 0);
    EXPECT_EQ(w.Caption(), "Emotion Player");
    EXPECT_EQ(w.Picture3.ToolTipText(), "Stress Indicator");
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[labels.size() - 2], "Converting:" + temp_file().string());
    EXPECT_EQ(labels.back(), "Ready to Play File!");
    EXPECT_EQ(simple_.calls, Calls{"SetWavePlayVol(100)"});
    EXPECT_EQ(w.Slider1.Max(), 16);  // 16.02 s of call

    w.MMControl1.Buttons.user_click_button("Play");
    EXPECT_EQ(w.MMControl1.UpdateInterval(), 50);
    std::vector<float> stress_tops;
    int32_t last_slider = 0;
    bool slider_steps = true;
    w.Shape1.Changed.connect([&](const char* what) {
        if (std::string(what) == "Top") stress_tops.push_back(w.Shape1.Top());
    });
    for (int t = 0; t < 17000 && w.MMControl1.UpdateInterval() != 0; t += 50) {
        loop_.advance(50);
        slider_steps = slider_steps && w.Slider1.Value() >= last_slider && w.Slider1.Value() <= last_slider + 1;
        last_slider = w.Slider1.Value();
    }
    EXPECT_TRUE(slider_steps);
    EXPECT_EQ(w.MMControl1.UpdateInterval(), 0);
    EXPECT_EQ(played_sound(), temp_sound());
    // Talk moves the stress bar into view.
    EXPECT_TRUE(std::any_of(stress_tops.begin(), stress_tops.end(), [](float top) { return top < 195.2f; }));
    EXPECT_GT(w.last_read_position(), 0);

    EmotionPlayer1.ClosePlayer();
    EXPECT_FALSE(w.loaded());
    EXPECT_FALSE(fs::exists(temp_file()));
}

TEST_F(PlayerTest, TheLoaderCodes) {
    window().Show();
    std::ofstream(dir_.path() / "tiny.wav") << "RIFF";
    std::ofstream(dir_.path() / "words.wav") << "no sound in this file, only words";
    EXPECT_EQ(load(dir_.path() / "missing.wav"), 1);
    EXPECT_EQ(window().Label2.Caption(), "ERROR! File Does not exist!");
    EXPECT_EQ(load(dir_.path() / "tiny.wav"), 1);
    EXPECT_TRUE(boxes_.shown().empty());

    EXPECT_EQ(load(fixture("ima_adpcm.wav")), 0);
    const std::vector<uint8_t> loaded = bytes_of(temp_file());
    EXPECT_EQ(load(dir_.path() / "words.wav"), 2);
    EXPECT_EQ(window().Label2.Caption(), "ERROR! Unable to convert file!");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.last().prompt.rfind("Error While Converting the file:", 0), 0u);
    EXPECT_GT(boxes_.last().prompt.size(), std::string("Error While Converting the file:").size());
    EXPECT_EQ(boxes_.last().title, "Emotion Player");
    EXPECT_EQ(boxes_.last().buttons, ui::msgbox::Critical);
    // The earlier recording stays loaded, its file untouched.
    EXPECT_EQ(bytes_of(temp_file()), loaded);
    EXPECT_TRUE(window().MMControl1.is_open());
    EXPECT_EQ(window().PlayTempFile(), temp_file().string());

    // An unwritable program folder: code 3 for a copy, 2 for a conversion.
    platform::basic::set_program_folder(dir_.path() / "gone");
    EXPECT_EQ(load(fixture("mono_8bit.wav")), 3);
    EXPECT_EQ(window().Label2.Caption(), "ERROR! Unable to create Image File!");
    EXPECT_EQ(boxes_.last().prompt.rfind("Error While Creating Image file:", 0), 0u);
    EXPECT_NE(boxes_.last().prompt.find("gone"), std::string::npos);
    EXPECT_EQ(load(fixture("own_16bit_stereo.wav")), 2);
    EXPECT_NE(boxes_.last().prompt.find("gone"), std::string::npos);
}

TEST_F(PlayerTest, AnEightBitMonoRecordingIsCopiedByteForByte) {
    window().Show();
    EXPECT_EQ(load(fixture("mono_8bit.wav")), 0);
    EXPECT_EQ(bytes_of(temp_file()), bytes_of(fixture("mono_8bit.wav")));
}

// An 8-bit mono 11025 Hz PCM file of the given format chunk, with a RIFF size field that
// may lie; its data byte i is 128 + i % 50.
std::vector<uint8_t> write_eight_bit(const fs::path& path, const std::string& fmt, uint32_t bytes,
                                     std::optional<uint32_t> riff_size = std::nullopt) {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::vector<uint8_t> data(bytes);
    for (uint32_t i = 0; i < bytes; ++i) data[i] = uint8_t(128 + i % 50);
    const std::string body = "WAVEfmt " + u32(uint32_t(fmt.size())) + fmt + "data" + u32(bytes) +
                             std::string(data.begin(), data.end());
    std::ofstream(path, std::ios::binary) << "RIFF" << u32(riff_size.value_or(uint32_t(body.size()))) << body;
    return data;
}

std::string eight_bit_format(uint16_t tag) {
    return std::string{char(tag), char(tag >> 8), 1, 0} + std::string{char(0x11), 0x2B, 0, 0} +  // 11025 Hz
           std::string{char(0x11), 0x2B, 0, 0} + std::string{1, 0, 8, 0};
}

TEST_F(PlayerTest, PcmInTheExtensibleHeaderFormIsCopiedAndPlays) {
    window().Show();
    const std::string pcm_guid{1, 0, 0, 0, 0, 0, 0x10, 0, char(0x80), 0, 0, char(0xAA), 0, 0x38, char(0x9B), 0x71};
    const std::string extensible = eight_bit_format(0xFFFE) + std::string{22, 0, 8, 0, 4, 0, 0, 0} + pcm_guid;
    const fs::path ext = dir_.path() / "extensible.wav";
    const std::vector<uint8_t> sound = write_eight_bit(ext, extensible, 11025);
    ASSERT_EQ(load(ext), 0) << boxes_.last().prompt;
    EXPECT_EQ(window().Label2.Caption(), "Ready to Play File!");
    EXPECT_EQ(bytes_of(temp_file()), bytes_of(ext));
    EXPECT_TRUE(boxes_.shown().empty());
    window().MMControl1.Buttons.user_click_button("Play");
    loop_.advance(1500);
    EXPECT_EQ(played_sound(), sound);
}

// Described as the player's own format, but not a file the player takes as it stands: a
// copy would leave nothing to play, so it is converted, and the recording loaded before
// gives way to it.
TEST_F(PlayerTest, ARecordingThePlayerRefusesAsItStandsIsConvertedAndPlays) {
    window().Show();
    const fs::path lying = dir_.path() / "lying.wav";  // its RIFF size says 4 bytes
    const std::vector<uint8_t> lying_sound = write_eight_bit(lying, eight_bit_format(1), 11025, 4);
    const std::vector<uint8_t> plain = bytes_of(fixture("mono_8bit.wav"));
    struct Case {
        fs::path file;
        std::vector<uint8_t> sound;
    };
    for (const Case& c : {Case{fixture("mono_8bit_big_endian.wav"), {plain.begin() + 44, plain.end()}},
                          Case{lying, lying_sound}}) {
        SCOPED_TRACE(c.file.filename().string());
        ASSERT_EQ(load(fixture("own_16bit_stereo.wav")), 0);
        window().ACM1.InFilename = c.file.string();
        window().ACM1.GetFileInfo();
        ASSERT_TRUE(window().ACM1.InFormatBitsPerSample == 8 && window().ACM1.InFormatCompression == "PCM" &&
                    window().ACM1.InFormatSamplesPerSecond == 11025 && !window().ACM1.InFormatStereo);

        card_.playback().played.clear();
        EXPECT_EQ(load(c.file), 0) << boxes_.last().prompt;
        EXPECT_EQ(window().Label2.Caption(), "Ready to Play File!");
        EXPECT_TRUE(boxes_.shown().empty());
        EXPECT_TRUE(window().MMControl1.is_open());
        EXPECT_TRUE(window().reading());
        EXPECT_EQ(temp_sound(), c.sound);
        window().MMControl1.Buttons.user_click_button("Play");
        loop_.advance(3000);
        EXPECT_EQ(played_sound(), c.sound);
        window().MMControl1.Buttons.user_click_button("Stop");
    }
}

TEST_F(PlayerTest, FormatOfTheFileBeforeDecidesNothing) {
    window().Show();
    EXPECT_EQ(load(fixture("mono_8bit.wav")), 0);
    std::ofstream(dir_.path() / "words.wav") << "no sound in this file, only words";
    EXPECT_EQ(load(dir_.path() / "words.wav"), 2);  // not copied as if it were the 8-bit file
    EXPECT_EQ(bytes_of(temp_file()), bytes_of(fixture("mono_8bit.wav")));
    EXPECT_EQ(load(fixture("own_16bit_stereo.wav")), 0);
    EXPECT_NE(bytes_of(temp_file()), bytes_of(fixture("own_16bit_stereo.wav")));
    EXPECT_EQ(window().ACM1.InFormatBitsPerSample, 16);
}

TEST_F(PlayerTest, ThePositionSliderCountsSecondsOfTheConvertedSound) {
    window().Show();
    struct Case {
        int rate, channels, format;
        double seconds;
        int32_t max;
    };
    for (const Case c : {Case{11025, 2, SF_FORMAT_PCM_16, 10, 10}, Case{11025, 1, SF_FORMAT_PCM_U8, 10, 10},
                         Case{44100, 2, SF_FORMAT_PCM_16, 3, 3}, Case{8000, 1, SF_FORMAT_ULAW, 4, 4}}) {
        SCOPED_TRACE(c.rate);
        const fs::path file = dir_.path() / "tone.wav";
        write_tone(file, c.rate, c.channels, c.format, c.seconds);
        ASSERT_EQ(load(file), 0);
        EXPECT_EQ(window().Slider1.Max(), c.max);
    }
}

TEST_F(PlayerTest, TheTemporaryFileItselfIsRefusedAndKept) {
    fs::copy_file(fixture("mono_8bit.wav"), temp_file());
    EmotionPlayer player;
    std::string name = temp_file().string();
    player.PlayFile(name);
    EXPECT_EQ(window().Label2.Caption(), "ERROR! Unable to create Image File!");
    EXPECT_NE(boxes_.last().prompt.find("temporary file"), std::string::npos);
    EXPECT_EQ(load(temp_file()), 3);
    player.ClosePlayer();
    EXPECT_EQ(bytes_of(temp_file()), bytes_of(fixture("mono_8bit.wav")));
}

TEST_F(PlayerTest, LoadingClosesOnlyThePlayersOwnReadingHandle) {
    window().Show();
    auto recording = card_.create_record_file((dir_.path() / "rec.wav").string());
    ASSERT_TRUE(recording);
    ASSERT_EQ(load(fixture("mono_8bit.wav")), 0);
    EXPECT_TRUE(window().reading());
    EXPECT_EQ(load(dir_.path() / "missing.wav"), 1);
    EXPECT_FALSE(window().reading());
    EXPECT_TRUE(window().MMControl1.is_open());  // the multimedia bar keeps its file
    EXPECT_TRUE(recording->is_open());
    EXPECT_TRUE(recording->write("abcd", 4));
}

TEST_F(PlayerTest, ATickWithNoFileOpenDoesNothing) {
    window().Show();
    window().PlayerStatusUpdate();
    ASSERT_EQ(load(fixture("mono_8bit.wav")), 0);
    window().MMControl1.set_Command("Play");
    loop_.advance(1000);
    EXPECT_EQ(load(dir_.path() / "missing.wav"), 1);
    const int32_t slider = window().Slider1.Value();
    const float top = window().Shape1.Top();
    loop_.advance(300);  // the earlier recording plays on, the ticks with it
    EXPECT_EQ(window().Slider1.Value(), slider);
    EXPECT_EQ(window().Shape1.Top(), top);
}

TEST_F(PlayerTest, TickPositions) {
    window().Show();
    ASSERT_EQ(load(fixture("mono_8bit.wav")), 0);
    MMControl& mm = window().MMControl1;
    struct Case {
        int32_t ms;
        int64_t read_from;  // 0: nothing read
        int32_t slider;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 500, 0}, Case{1000, 11500, 1}, Case{1499, 17000, 1}}) {
        SCOPED_TRACE(c.ms);
        mm.From = c.ms;
        mm.To = c.ms;
        mm.set_Command("Play");
        ASSERT_EQ(mm.Position(), c.ms);
        window().PlayerStatusUpdate();
        if (c.read_from) {
            EXPECT_EQ(window().last_read_position(), c.read_from);
        }
        EXPECT_EQ(window().Slider1.Value(), c.slider);
    }
    EXPECT_EQ(FrStressPlay::window_position(1), 500);
    EXPECT_EQ(FrStressPlay::window_position(1000), 11500);
    // The window starts at the 1-based byte, so its first byte is the file's byte 499.
    const std::vector<uint8_t> file = bytes_of(temp_file());
    const std::vector<uint8_t> w = window().read_play_window(500);
    EXPECT_TRUE(std::equal(w.begin(), w.end(), file.begin() + 499));
    // Past the end the window reads silence.
    const std::vector<uint8_t> tail = window().read_play_window(int64_t(file.size()) - 99);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 100, file.end() - 100));
    EXPECT_TRUE(std::all_of(tail.begin() + 100, tail.end(), [](uint8_t b) { return b == 128; }));
}

TEST_F(PlayerTest, TheEndStopsPlayAndUpdates) {
    window().Show();
    ASSERT_EQ(load(fixture("mono_8bit.wav")), 0);
    MMControl& mm = window().MMControl1;
    mm.set_Command("Play");
    EXPECT_EQ(mm.UpdateInterval(), 50);
    mm.set_UpdateInterval(50);
    mm.From = mm.To = mm.Length();
    mm.set_Command("Play");  // moves to the very end
    mm.set_UpdateInterval(50);
    window().PlayerStatusUpdate();
    EXPECT_EQ(mm.UpdateInterval(), 0);
    EXPECT_EQ(mm.Command(), "stop");
}

TEST_F(PlayerTest, SeekingGoesOnPlayingOrStaysStopped) {
    window().Show();
    ASSERT_EQ(load(fixture("own_16bit_stereo.wav")), 0);
    MMControl& mm = window().MMControl1;
    mm.Buttons.user_click_button("Play");
    loop_.advance(300);
    window().Slider1.user_scroll(1);
    EXPECT_EQ(mm.Command(), "Play");
    EXPECT_EQ(mm.UpdateInterval(), 50);
    loop_.advance(200);
    EXPECT_NEAR(mm.Position(), 1200, 20);

    mm.Buttons.user_click_button("Stop");
    EXPECT_EQ(mm.UpdateInterval(), 0);
    const size_t heard = card_.playback().played.size();
    window().Slider1.user_scroll(0);
    loop_.advance(300);
    EXPECT_EQ(mm.Position(), 0);
    EXPECT_EQ(card_.playback().played.size(), heard);
    EXPECT_EQ(mm.Command(), "Stop");
}

TEST_F(PlayerTest, EachLoadOfTheWindowStartsAsDesigned) {
    EmotionPlayer player;
    std::string call = source_file("live/fixtures/call.wav").string();
    player.PlayFile(call);
    FrStressPlay& w = window();
    w.MMControl1.Buttons.user_click_button("Play");
    for (int t = 0; t < 6000; t += 50) loop_.advance(50);
    w.Slider2.user_step(40);
    ASSERT_GT(w.Slider1.Value(), 0);
    ASSERT_NE(w.Shape1.Top() + w.Shape2.Top() + w.Shape3.Top(), 3 * 195.2f);  // the bars moved
    player.ClosePlayer();
    simple_.calls.clear();

    // Opened again: the volume is sent once more, the bars and the position start empty.
    std::string short_one = fixture("mono_8bit.wav").string();
    player.PlayFile(short_one);
    EXPECT_EQ(simple_.calls, Calls{"SetWavePlayVol(100)"});
    EXPECT_EQ(w.Slider2.Value(), 0);
    EXPECT_EQ(w.Slider1.Value(), 0);
    for (ui::Shape* bar : {&w.Shape1, &w.Shape2, &w.Shape3}) EXPECT_EQ(bar->Top(), 195.2f) << bar->Name();
    EXPECT_EQ(w.Shape1.FillColor(), ui::RGB(255, 0, 0));
    EXPECT_EQ(w.Label2.Caption(), "Ready to Play File!");
}

TEST_F(PlayerTest, TheVolumeSliderGoesToTheActiveMixer) {
    window().Show();
    EXPECT_EQ(simple_.calls, Calls{"SetWavePlayVol(100)"});
    ASSERT_EQ(load(fixture("mono_8bit.wav")), 0);
    EmotionPlayer player;
    std::string name = fixture("mono_8bit.wav").string();
    player.PlayFile(name);  // into the loaded window: no volume sent
    EXPECT_EQ(simple_.calls, Calls{"SetWavePlayVol(100)"});
    loop_.advance(500);
    window().Slider2.user_step(100);
    window().Slider2.user_step(30);
    // With no wave line (no mixer device, as here) the player's own volume changes at once,
    // and the mixer gets the first value of a burst at once, then the latest in turn: each of
    // its writes may take a connection to a sound server, and a burst of them would starve
    // the play.
    EXPECT_EQ(simple_.calls, (Calls{"SetWavePlayVol(100)", "SetWavePlayVol(0)"}));
    loop_.advance(250);
    EXPECT_EQ(simple_.calls, (Calls{"SetWavePlayVol(100)", "SetWavePlayVol(0)", "SetWavePlayVol(70)"}));
    simple_.calls.clear();
    loop_.advance(500);
    for (int key = 1; key <= 10; ++key) {
        window().Slider2.user_step(5 * key);
        loop_.advance(12);
    }
    EXPECT_EQ(simple_.calls, Calls{"SetWavePlayVol(95)"});
    loop_.advance(250);
    EXPECT_EQ(simple_.calls, (Calls{"SetWavePlayVol(95)", "SetWavePlayVol(50)"}));
    loop_.advance(1000);
    EXPECT_EQ(simple_.calls.size(), 2u);

    // The expert mixer is active when the simple one is hidden.
    mixer::FR_MMixer().MMixer1().set_Visible(false);
    window().Slider2.user_step(0);
    EXPECT_EQ(expert_.calls, Calls{"Set_WAVEoutLevel(100)"});
}

// The volume slider where the card has a wave line leaves what the player plays as the file
// holds it (the mixer sets the volume); on a card without one (here: no mixer device, as on
// a sound server) the player plays at that volume itself, a wave line's law: slider 50 at half
// the amplitude, the bottom silent, scaled as 16-bit samples so that a low volume keeps the
// sound's shape. The file and what the check reads stay as they were.
TEST_F(PlayerTest, WithoutAWaveLineTheVolumeSliderScalesWhatThePlayerPlays) {
    struct Case {
        const char* card;
        bool wave_line;
        int32_t slider;
        double gain;
    };
    for (const Case c : {Case{"a card with a wave line", true, 50, 1.0}, Case{"no wave line", false, 0, 1.0},
                         Case{"no wave line", false, 50, 0.5}, Case{"no wave line", false, 95, 0.05},
                         Case{"no wave line", false, 100, 0.0}}) {
        SCOPED_TRACE(std::string(c.card) + ", slider " + std::to_string(c.slider));
        platform::mixer::sim::SimMixerSystem mixers(platform::mixer::sim::SimVariant::Standard);
        platform::mixer::set_mixer_system(c.wave_line ? &mixers : nullptr);
        reset_fr_stress_play();
        window().Show();
        ASSERT_EQ(load(fixture("mono_8bit.wav")), 0);
        const std::vector<uint8_t> sound = temp_sound();
        window().Slider2.user_step(c.slider);
        card_.playback().played.clear();
        window().MMControl1.set_Command("Play");
        for (int t = 0; t < 3000 && window().MMControl1.Command() == "Play"; t += 50) loop_.advance(50);
        ASSERT_EQ(window().MMControl1.Command(), "Stop");

        const std::vector<uint8_t>& played = card_.playback().played;
        size_t off = 0;
        if (c.wave_line) {
            EXPECT_EQ(card_.playback().opened_with.back().bits_per_sample, 8);
            ASSERT_EQ(played.size(), sound.size());
            for (size_t i = 0; i < sound.size(); ++i) off += played[i] != sound[i];
        } else {
            EXPECT_EQ(card_.playback().opened_with.back().bits_per_sample, 16);
            ASSERT_EQ(played.size(), 2 * sound.size());
            for (size_t i = 0; i < sound.size(); ++i) {
                const int16_t sample = int16_t(played[2 * i] | played[2 * i + 1] << 8);
                off += sample != std::lround((int(sound[i]) - 128) * 256 * c.gain);
            }
        }
        EXPECT_EQ(off, 0u);
        EXPECT_EQ(temp_sound(), sound) << "the file stays as it was";
        EXPECT_EQ(window().read_play_window(45), std::vector<uint8_t>(sound.begin(), sound.begin() + 11001));
        platform::mixer::set_mixer_system(nullptr);
    }
}

}  // namespace
}  // namespace player

namespace player {
namespace {

using namespace test;

// The sound device goes away 3 s into a play (its sound server ended): the play stops there
// and the status line says so. Play while it is still gone says it does not open; once it is
// back, Play plays on from where the sound stopped, to the end, nothing heard twice or lost.
TEST_F(PlayerTest, APlayWhoseDeviceGoesSaysSoAndPlaysOnFromThereOnceItIsBack) {
    window().Show();
    ASSERT_EQ(load(source_file("live/fixtures/call.wav")), 0);
    FrStressPlay& w = window();
    MMControl& mm = w.MMControl1;
    mm.Buttons.user_click_button("Play");
    loop_.advance(1000);
    card_.faults().vanish_out_at_ms = loop_.now_ms() + 2000;
    loop_.advance(2500);
    EXPECT_EQ(w.Label2.Caption(), "The sound device went away!");
    EXPECT_EQ(mm.UpdateInterval(), 0);
    EXPECT_EQ(mm.Command(), "Stop");
    EXPECT_NEAR(mm.Position(), 3000, 1);
    const size_t heard = played_sound().size();
    EXPECT_EQ(heard, 3u * 11025);

    mm.Buttons.user_click_button("Play");
    loop_.advance(500);
    EXPECT_EQ(w.Label2.Caption(), "ERROR! The sound device does not open!");
    EXPECT_EQ(played_sound().size(), heard);
    EXPECT_NEAR(mm.Position(), 3000, 1);

    card_.faults().vanish_out_at_ms = -1;
    mm.Buttons.user_click_button("Play");
    EXPECT_EQ(mm.UpdateInterval(), 50);
    EXPECT_EQ(w.Label2.Caption(), "Ready to Play File!");
    for (int t = 0; t < 17000 && mm.UpdateInterval() != 0; t += 50) loop_.advance(50);
    EXPECT_EQ(mm.UpdateInterval(), 0);
    EXPECT_EQ(played_sound(), temp_sound());
}

}  // namespace
}  // namespace player

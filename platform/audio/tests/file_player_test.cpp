#include "platform/audio/file_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/sim/sim_audio.h"
#include "platform/ui/fake_event_loop.h"
#include "temp_dir.h"

namespace platform::audio {
namespace {

// An 8-bit mono 11025 Hz WAVE whose byte i of data is i % 251.
std::vector<uint8_t> write_ramp(const std::string& path, uint32_t bytes, uint16_t format_tag = kFormatPcm) {
    std::vector<uint8_t> data(bytes);
    for (uint32_t i = 0; i < bytes; ++i) data[i] = uint8_t(i % 251);
    WaveFormat f = WaveFormat::pcm(11025, 8, 1);
    f.format_tag = format_tag;
    const auto fmt = f.to_bytes();
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF" << u32(36 + bytes) << "WAVEfmt " << u32(16);
    out.write(reinterpret_cast<const char*>(fmt.data()), 16);
    out << "data" << u32(bytes);
    out.write(reinterpret_cast<const char*>(data.data()), bytes);
    return data;
}

// The same sound in the extensible header form (format 0xFFFE, 22 more bytes), with the
// given sub-format GUID's first byte (1 PCM, 3 float).
std::vector<uint8_t> write_extensible_ramp(const std::string& path, uint32_t bytes, uint8_t sub_format = 1) {
    std::vector<uint8_t> data(bytes);
    for (uint32_t i = 0; i < bytes; ++i) data[i] = uint8_t(i % 251);
    WaveFormat f = WaveFormat::pcm(11025, 8, 1);
    f.format_tag = 0xFFFE;
    f.extra_size = 22;
    const auto fmt = f.to_bytes();
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const std::string ext = std::string{8, 0} + u32(4) + std::string{char(sub_format), 0, 0, 0, 0, 0, 0x10, 0} +
                            std::string{char(0x80), 0, 0, char(0xAA), 0, 0x38, char(0x9B), 0x71};
    std::ofstream out(path, std::ios::binary);
    out << "RIFF" << u32(60 + bytes) << "WAVEfmt " << u32(40);
    out.write(reinterpret_cast<const char*>(fmt.data()), 18);
    out << ext << "data" << u32(bytes);
    out.write(reinterpret_cast<const char*>(data.data()), bytes);
    return data;
}

class FilePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::set_event_loop(&loop_);
        set_audio_system(&card_);
        data_ = write_ramp(path_, 3 * 11025);
        player_.PlayStarted.connect([this] { notices_ += "started "; });
        player_.PlayStopped.connect([this] { notices_ += "stopped "; });
        ASSERT_TRUE(player_.open(path_)) << player_.error();
    }
    void TearDown() override {
        player_.close();
        set_audio_system(nullptr);
        ui::set_event_loop(nullptr);
    }
    std::vector<uint8_t> data(size_t from, size_t to) const { return {data_.begin() + from, data_.begin() + to}; }

    test::TempDir dir_;
    std::string path_ = dir_.file("ramp.wav");
    ui::FakeEventLoop loop_;
    sim::SimAudioSystem card_{loop_};
    FilePlayer player_{loop_};
    std::vector<uint8_t> data_;
    std::string notices_;
};

TEST_F(FilePlayerTest, PlaysTheWholeFileAndSaysWhenItEnds) {
    EXPECT_EQ(player_.length_ms(), 3000);
    ASSERT_TRUE(player_.play());
    EXPECT_EQ(notices_, "started ");
    loop_.advance(1500);
    EXPECT_TRUE(player_.playing());
    EXPECT_NEAR(player_.position_ms(), 1500, 10);
    loop_.advance(2000);
    EXPECT_FALSE(player_.playing());
    EXPECT_EQ(notices_, "started stopped ");
    EXPECT_EQ(player_.position_ms(), player_.length_ms());
    EXPECT_EQ(card_.playback().played, data_);
    EXPECT_EQ(card_.playback().opened_with.back(), WaveFormat::pcm(11025, 8, 1));
}

TEST_F(FilePlayerTest, PlaysARangeAndAPlayToTheSamePlaceOnlyMoves) {
    ASSERT_TRUE(player_.play(1000, 1000));
    EXPECT_EQ(notices_, "");
    EXPECT_FALSE(player_.playing());
    EXPECT_EQ(player_.position_ms(), 1000);
    loop_.advance(500);
    EXPECT_TRUE(card_.playback().played.empty());

    ASSERT_TRUE(player_.play());  // from where it stands
    loop_.advance(5000);
    EXPECT_EQ(card_.playback().played, data(11025, data_.size()));

    card_.playback().played.clear();
    ASSERT_TRUE(player_.play(500, 1500));
    loop_.advance(5000);
    EXPECT_EQ(card_.playback().played, data(5512, 16537));
    EXPECT_EQ(player_.position_ms(), 1500);
}

TEST_F(FilePlayerTest, StopKeepsThePositionAndThePlayGoesOnFromThere) {
    ASSERT_TRUE(player_.play());
    loop_.advance(700);
    player_.stop();
    EXPECT_EQ(notices_, "started stopped ");
    const int32_t at = player_.position_ms();
    EXPECT_NEAR(at, 700, 10);
    loop_.advance(1000);
    EXPECT_EQ(player_.position_ms(), at);
    const size_t heard = card_.playback().played.size();
    EXPECT_EQ(card_.playback().played, data(0, heard));

    ASSERT_TRUE(player_.play());
    loop_.advance(5000);
    // What was heard before the stop, then the rest from where it stopped.
    std::vector<uint8_t> expected = data(0, heard);
    const auto rest = data(heard, data_.size());
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(card_.playback().played, expected);
}

// A seek during a play (a play from elsewhere, or a stop and a play as the player window's
// seek sends them) goes on in the device already open: a sound server given a new stream may
// first play two seconds of nothing. A stop with no play after it closes the device a moment
// later.
TEST_F(FilePlayerTest, ASeekGoesOnInTheOpenDeviceAndAStopAloneClosesItAMomentLater) {
    ASSERT_TRUE(player_.play());
    loop_.advance(500);
    const size_t first = card_.playback().played.size();
    ASSERT_TRUE(player_.play(2000));
    loop_.advance(300);
    player_.stop();
    const size_t second = card_.playback().played.size();
    ASSERT_TRUE(player_.play(1000));
    loop_.advance(3000);
    EXPECT_EQ(card_.playback().opened_with.size(), 1u);
    std::vector<uint8_t> expected = data(0, first);
    for (const auto& part : {data(22050, 22050 + second - first), data(11025, data_.size())})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(card_.playback().played, expected);
    EXPECT_EQ(notices_, "started started stopped started stopped ");

    // Past the end the device closes; the next play opens it again.
    loop_.advance(1000);
    ASSERT_TRUE(player_.play(0));
    EXPECT_EQ(card_.playback().opened_with.size(), 2u);
    // A device that refuses the sound after its stop is opened afresh for the next play.
    player_.stop();
    card_.faults().refuse_write_from = 0;
    EXPECT_FALSE(player_.play(0));
    EXPECT_EQ(card_.playback().opened_with.size(), 3u);
    EXPECT_FALSE(player_.playing());
}

// A device that refuses the sound during a play (as one whose server has just gone does,
// before it knows): the play stops where it was heard to, not at the file's end, and says
// that the device is lost; the next play opens it afresh and plays on from there.
TEST_F(FilePlayerTest, ADeviceThatRefusesTheSoundDuringAPlayStopsItWhereItWasHeard) {
    int lost = 0;
    player_.DeviceLost.connect([&] { ++lost; });
    card_.faults().refuse_write_from = 6;  // the four blocks of the start and two more
    ASSERT_TRUE(player_.play());
    loop_.advance(2000);
    EXPECT_FALSE(player_.playing());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(notices_, "started stopped ");
    EXPECT_FALSE(player_.error().empty());
    const int32_t stood = player_.position_ms();
    EXPECT_GT(stood, 0);
    EXPECT_LT(stood, 3000);
    card_.faults().refuse_write_from = -1;
    ASSERT_TRUE(player_.play(stood));
    EXPECT_TRUE(player_.playing());
}

// A player that scales its sound itself plays 8-bit sound as 16-bit samples, so that a low
// volume keeps the sound's shape; its position still counts the file's bytes.
TEST_F(FilePlayerTest, ScalingItselfItPlays8BitSoundAs16BitSamples) {
    player_.set_scales_itself(true);
    player_.set_gain(0.05);
    ASSERT_TRUE(player_.play());
    loop_.advance(1500);
    EXPECT_NEAR(player_.position_ms(), 1500, 10);
    loop_.advance(2000);
    EXPECT_EQ(player_.position_ms(), 3000);
    EXPECT_EQ(card_.playback().opened_with.back(), WaveFormat::pcm(11025, 16, 1));
    const std::vector<uint8_t>& played = card_.playback().played;
    ASSERT_EQ(played.size(), 2 * data_.size());
    size_t off = 0;
    for (size_t i = 0; i < data_.size(); ++i)
        off += int16_t(played[2 * i] | played[2 * i + 1] << 8) != std::lround((int(data_[i]) - 128) * 256 * 0.05);
    EXPECT_EQ(off, 0u);
}

TEST_F(FilePlayerTest, StatusTicksAtTheSetInterval) {
    int ticks = 0;
    player_.StatusTick.connect([&] { ++ticks; });
    player_.set_status_interval(50);
    loop_.advance(200);
    EXPECT_EQ(ticks, 4);
    player_.set_status_interval(0);
    loop_.advance(200);
    EXPECT_EQ(ticks, 4);
}

TEST_F(FilePlayerTest, PcmInTheExtensibleHeaderFormPlaysAsPlainPcm) {
    FilePlayer other(loop_);
    const std::vector<uint8_t> data = write_extensible_ramp(dir_.file("extensible.wav"), 11025);
    ASSERT_TRUE(other.open(dir_.file("extensible.wav"))) << other.error();
    EXPECT_EQ(other.length_ms(), 1000);
    ASSERT_TRUE(other.play());
    loop_.advance(1500);
    EXPECT_FALSE(other.playing());
    EXPECT_EQ(card_.playback().played, data);
    EXPECT_EQ(card_.playback().opened_with.back(), WaveFormat::pcm(11025, 8, 1));

    write_extensible_ramp(dir_.file("float.wav"), 100, 3);  // not PCM in that form either
    EXPECT_FALSE(other.open(dir_.file("float.wav")));
    EXPECT_NE(other.error().find("Not PCM"), std::string::npos);
}

// A header whose byte rate and frame size disagree with its rate, channels and sample size
// (4 GB a second once sized four blocks of 429 MB) plays as its rate and sample size say.
TEST_F(FilePlayerTest, AHeaderThatDisagreesWithItselfPlaysAsItsRateAndSampleSizeSay) {
    const std::string path = dir_.file("claims.wav");
    write_ramp(path, 11025);
    {
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(28);
        const char claims[6] = {'\xFF', '\xFF', '\xFF', '\xFF', 7, 0};  // bytes a second, block align
        f.write(claims, sizeof claims);
    }
    FilePlayer other(loop_);
    ASSERT_TRUE(other.open(path)) << other.error();
    EXPECT_EQ(other.length_ms(), 1000);
    ASSERT_TRUE(other.play());
    loop_.advance(1500);
    EXPECT_FALSE(other.playing());
    EXPECT_EQ(card_.playback().opened_with.back(), WaveFormat::pcm(11025, 8, 1));
    EXPECT_EQ(card_.playback().played.size(), 11025u);
}

TEST_F(FilePlayerTest, RefusalsCarryTheirReason) {
    FilePlayer other(loop_);
    EXPECT_FALSE(other.open(dir_.file("missing.wav")));
    EXPECT_NE(other.error().find("missing.wav"), std::string::npos);
    write_ramp(dir_.file("adpcm.wav"), 100, 0x11);
    EXPECT_FALSE(other.open(dir_.file("adpcm.wav")));
    EXPECT_FALSE(other.is_open());
    EXPECT_FALSE(other.play());

    card_.faults().refuse_open_out = true;
    EXPECT_FALSE(player_.play());
    EXPECT_FALSE(player_.error().empty());
    EXPECT_EQ(notices_, "");
}

}  // namespace
}  // namespace platform::audio

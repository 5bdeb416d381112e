// Hostile headers, odd settings and failing devices: each answers with the
// control's error result or ends quietly, never with undefined behaviour (the
// sanitizer build checks float casts and overflow as well).
#include <cmath>
#include <limits>

#include "duo_wav_fixture.h"
#include "platform/component/property_bag.h"

namespace controls::duowav::test {
namespace {

using platform::basic::Variant;
using platform::basic::VariantArray;

// A WAVE file byte by byte: header fields as given, `claimed` as the data size, `data` as what follows.
std::vector<uint8_t> raw_wave(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t claimed,
                              const std::vector<uint8_t>& data) {
    std::string b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<char>(v));
        b.push_back(static_cast<char>(v >> 8));
    };
    auto text = [&](const char* s) { b.append(s, 4); };
    text("RIFF");
    u32(static_cast<uint32_t>(36 + data.size()));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(tag);
    u16(channels);
    u32(rate);
    u32(rate * channels * (bits / 8));
    u16(static_cast<uint16_t>(channels * (bits / 8)));
    u16(bits);
    text("data");
    u32(claimed);
    b.append(data.begin(), data.end());
    return {b.begin(), b.end()};
}

class Hostile : public DuoWavTest {
protected:
    Hostile() { ctrl->WaveOutEndOfFile.connect([this] { ++eofs; }); }
    void use_raw(const std::vector<uint8_t>& bytes) {
        std::ofstream(file("h.wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ctrl->set_WaveOutFilename(file("h.wav"));
    }
    int eofs = 0;
};

TEST_F(Hostile, HeadersTheControlCannotPlayAreRefusedWithAText) {
    const std::vector<uint8_t> some(400, 128);
    struct Case {
        const char* name;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    } cases[] = {
        {"huge channels and bits", 65535, 11025, 65535},
        {"12 bits", 1, 11025, 12},
        {"no channels", 0, 11025, 16},
        {"nine channels", 9, 11025, 16},
        {"rate zero", 1, 0, 8},
        {"absurd rate", 2, 0xFFFFFFFF, 16},
        {"rate too low", 1, 999, 8},
    };
    for (const auto& c : cases) {
        messages.clear();
        use_raw(raw_wave(1, c.channels, c.rate, c.bits, static_cast<uint32_t>(some.size()), some));
        // By milliseconds: the file's fields reach the byte count before anything else.
        EXPECT_EQ(ctrl->WaveOutPlayFile(Variant::missing(), Variant(int32_t{2000000000})), -1) << c.name;
        EXPECT_EQ(ctrl->WaveOutPlayFile(), -1) << c.name;
        ASSERT_FALSE(messages.empty()) << c.name;
        EXPECT_EQ(messages.back(), "Error getting wave out parameters.") << c.name;
        EXPECT_EQ(messages[messages.size() - 2].rfind("UnSupported Wave Format!", 0), 0u) << c.name;
        EXPECT_FALSE(ctrl->playback_device_open()) << c.name;
        EXPECT_EQ(ctrl->WaveOutGetFileInfo(), -1) << c.name;
    }
    use_raw(raw_wave(3, 1, 11025, 16, 400, some));
    EXPECT_EQ(ctrl->WaveOutPlayFile(), -1);
    EXPECT_EQ(messages[messages.size() - 2], "UnSupported non-PCM Wave Format!");
}

// A 1000 Hz header claiming 2 GB over 4000 bytes: the length is what the file holds.
TEST_F(Hostile, DataSizeIsAtMostWhatTheFileHolds) {
    use_raw(raw_wave(1, 1, 1000, 8, 0x80000000u, std::vector<uint8_t>(4000, 140)));
    ASSERT_EQ(ctrl->WaveOutGetFileInfo(), 0);
    EXPECT_EQ(ctrl->WaveOutFileLengthBytes(), 4000);
    EXPECT_EQ(ctrl->WaveOutFileLengthMilliseconds(), 4000);
    ctrl->set_WaveOutBufferSize(1000);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    EXPECT_EQ(ctrl->WaveOutFileLengthBytes(), 4000);
    loop.advance(6000);
    EXPECT_EQ(card.playback().played.size(), 4000u);
    EXPECT_EQ(eofs, 1);
    EXPECT_TRUE(messages.empty()) << messages.front();

    // The largest header a file can carry, on a one-frame file.
    use_raw(raw_wave(1, 2, 192000, 16, 0xFFFFFFFFu, std::vector<uint8_t>(4, 1)));
    ASSERT_EQ(ctrl->WaveOutGetFileInfo(), 0);
    EXPECT_EQ(ctrl->WaveOutFileLengthBytes(), 4);
    use_raw(raw_wave(1, 1, 11025, 8, 100, {}));
    EXPECT_EQ(ctrl->WaveOutPlayFile(), -1);
    EXPECT_EQ(messages[messages.size() - 2], "No wave data!");
}

// A position in milliseconds beyond 2^31 bytes, by play, fast-forward and rewind, is past the end.
TEST_F(Hostile, PositionsBeyondThirtyTwoBitsArePastTheEnd) {
    write_wave(file("w.wav"), WaveFormat::pcm(192000, 16, 2), std::vector<uint8_t>(40000, 1));
    ctrl->set_WaveOutFilename(file("w.wav"));
    const Variant far(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ctrl->WaveOutPlayFile(Variant::missing(), far), -1);
    EXPECT_EQ(messages[messages.size() - 2], "Attempt to start past end of file.");
    ctrl->set_WaveOutBufferSize(1000);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    ctrl->WaveOutFastForward(Variant::missing(), far);
    EXPECT_TRUE(ctrl->playing());
    ctrl->WaveOutRewind(Variant::missing(), far);  // back to the start, once the queued blocks are back
    loop.advance(1000);
    EXPECT_EQ(eofs, 1);
    EXPECT_EQ(count("Attempt to start past end of file."), 1);
}

// At a rate other than 1.0 the last read may hold fewer frames than the rate
// steps over: the play ends quietly with its end-of-file event.
TEST_F(Hostile, TooFewFramesForTheRateEndTheFileQuietly) {
    struct Case {
        size_t bytes;
        double rate;
        size_t played;
    } cases[] = {{4002, 2.0, 2000}, {40002, 2.0, 20000}, {40006, 4.0, 10000},
                 {40004, 2.0, 20002}};  // the last: its end still holds a frame to play
    for (const auto& c : cases) {
        const auto label = std::to_string(c.bytes) + " at " + std::to_string(c.rate);
        messages.clear();
        eofs = 0;
        card.playback().played.clear();
        write_wave(file("r.wav"), WaveFormat::pcm(11025, 16, 1), std::vector<uint8_t>(c.bytes, 7));
        ctrl->set_WaveOutFilename(file("r.wav"));
        ctrl->set_WaveOutBufferSize(1000);
        ctrl->set_WaveOutPlaybackRate(c.rate);
        ASSERT_EQ(ctrl->WaveOutPlayFile(), 0) << label;
        loop.advance(10000);
        EXPECT_TRUE(messages.empty()) << label << ": " << messages.front();
        EXPECT_EQ(eofs, 1) << label;
        EXPECT_FALSE(ctrl->playback_device_open()) << label;
        EXPECT_EQ(card.playback().played.size(), c.played) << label;
    }
}

TEST_F(Hostile, NonFiniteSettingsAreHeld) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    ctrl->set_WaveOutPlaybackRate(2.0);
    ctrl->set_WaveOutPlaybackRate(nan);
    EXPECT_EQ(ctrl->WaveOutPlaybackRate(), 2.0);
    ctrl->set_WaveOutPlaybackRate(inf);
    EXPECT_EQ(ctrl->WaveOutPlaybackRate(), 4.0);

    // A stored NaN loads as 1.0, and the control still plays.
    platform::component::PropertyBag bag;
    ctrl->WriteProperties(bag);
    bag.write("WaveOutPlaybackRate", Variant(nan));
    ctrl->ReadProperties(bag);
    EXPECT_EQ(ctrl->WaveOutPlaybackRate(), 1.0);
    write_wave(file("n.wav"), WaveFormat::pcm(11025, 8, 1), std::vector<uint8_t>(3000, 9));
    ctrl->set_WaveOutFilename(file("n.wav"));
    ctrl->set_WaveOutBufferSize(1000);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(1000);
    EXPECT_EQ(card.playback().played.size(), 3000u);

    EXPECT_EQ(ctrl->WaveOutSetVolume(nan, 0.5), 2);
    EXPECT_EQ(card.playback().volume, 0x7FFFu << 16);
    EXPECT_EQ(ctrl->WaveOutSetVolume(inf, -inf), 2);
    EXPECT_EQ(card.playback().volume, 0xFFFFu);
    EXPECT_EQ(ctrl->WaveOutSetPitch(inf), 1);
    EXPECT_EQ(card.playback().pitch, 0xFFFFFFFEu);  // the largest the 16.16 encoding gives
    EXPECT_EQ(ctrl->WaveOutSetPitch(nan), 1);
    EXPECT_EQ(card.playback().pitch, 0u);
    EXPECT_EQ(ctrl->WaveOutSetPitch(-inf), 1);
    EXPECT_EQ(card.playback().pitch, 0u);
}

TEST_F(Hostile, BufferWithoutACaptureIsZeros) {
    ctrl->set_WaveInBufferSize(64);
    Variant before = ctrl->WaveInGetBuffer();
    EXPECT_EQ(before.as_array().byte_data(), std::vector<uint8_t>(64, 0));
    live_settings();
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(500);
    ctrl->WaveInClose();
    Variant after = ctrl->WaveInGetBuffer();
    EXPECT_EQ(after.as_array().byte_data(), std::vector<uint8_t>(22000, 0));
}

// Every block the device returns is refused on the way back: the capture runs
// dry. A stop then finishes the file and closes the device at once.
TEST_F(Hostile, StopAfterEveryGiveBackFailedFinishesAtOnce) {
    live_settings();
    ctrl->set_WaveInFilename(file("dry.wav"));
    ctrl->set_WaveInSaveToFile(true);
    card.faults().refuse_add_buffer_from = 8;  // the eight first adds pass, every give-back fails
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(20000);
    EXPECT_TRUE(ctrl->capturing());
    ctrl->WaveInStop();
    EXPECT_FALSE(ctrl->capture_device_open());
    EXPECT_EQ(recorded_samples(file("dry.wav")).size(), 8u * 22000);
    card.faults().refuse_add_buffer_from = -1;
    EXPECT_EQ(ctrl->WaveInRecord(), 0);
    ctrl->WaveInClose();
}

// The capture device goes away mid-capture, recording or not, and in a stall or not: the
// capture ends at once, so that when the host hears the device is closed and the recording
// finished, whole with what came. No box holds the host's end (the host tells the user); the
// error stream says where it ended and why, and the sound the device never delivered before
// it went (the stall up to then) is counted lost with it, the time after it is not.
TEST_F(Hostile, CaptureDeviceThatVanishesEndsTheCaptureAtOnceAndCountsOnlySoundThatNeverCame) {
    struct Case {
        bool record;
        int64_t stall_at_ms;  // -1: none
        double recorded_s;    // what the recording holds
        double lost_s;        // lost with the device
    };
    for (const Case c : {Case{true, -1, 4.0, 0}, Case{false, -1, 4.0, 0}, Case{true, 2000, 2.0, 2.0}}) {
        SCOPED_TRACE(std::to_string(c.record) + " " + std::to_string(c.stall_at_ms));
        card.faults() = {};
        messages.clear();
        ctrl = std::make_unique<CDuoWavCtrl>();
        ctrl->InitProperties();
        live_settings();
        const std::string name = file("gone" + std::to_string(c.stall_at_ms) + ".wav");
        ctrl->set_WaveInFilename(c.record ? name : "");
        ctrl->set_WaveInSaveToFile(c.record);
        card.faults().vanish_in_at_ms = loop.now_ms() + 4000;
        card.faults().stall_in_at_ms = c.stall_at_ms < 0 ? -1 : loop.now_ms() + c.stall_at_ms;
        card.faults().stall_in_ms = 10000;
        int heard = 0;
        ctrl->WaveInDeviceLost.connect([&] {
            ++heard;
            EXPECT_FALSE(ctrl->capturing());
            EXPECT_FALSE(ctrl->capture_device_open());
            EXPECT_TRUE(messages.empty()) << messages.front();
            if (c.record) {
                EXPECT_NEAR(static_cast<double>(recorded_samples(name).size()) / 44100, c.recorded_s, 0.011);
            }
        });
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(ctrl->WaveInRecord(), 0);
        loop.advance(10000);
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(heard, 1);
        EXPECT_TRUE(messages.empty()) << messages.front();
        char ended[160];
        std::snprintf(ended, sizeof ended, "ended %.1f s into the %s: the sound device went away.", c.recorded_s,
                      c.record ? "recording" : "capture");
        EXPECT_NE(told.find(ended), std::string::npos) << told;
        const auto& lost = ctrl->WaveInLostSound();
        if (c.lost_s == 0) {
            EXPECT_TRUE(lost.empty());
        } else {
            ASSERT_EQ(lost.size(), 1u);
            EXPECT_TRUE(lost[0].device_gone);
            EXPECT_NEAR(lost[0].seconds(), c.lost_s, 0.011);
            EXPECT_NEAR(lost[0].at_seconds(), c.recorded_s, 0.011);
            EXPECT_NE(told.find("the sound device went away before it delivered it."), std::string::npos) << told;
        }
        // A stop and a close after it change nothing, and the next capture starts.
        ctrl->WaveInStop();
        ctrl->WaveInClose();
        EXPECT_TRUE(messages.empty());
        card.faults() = {};
        ASSERT_EQ(ctrl->WaveInRecord(), 0);
        EXPECT_TRUE(ctrl->WaveInLostSound().empty());
        ctrl->WaveInClose();
    }
}

}  // namespace
}  // namespace controls::duowav::test

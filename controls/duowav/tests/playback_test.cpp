#include <chrono>
#include <thread>

#include "duo_wav_fixture.h"
#include "platform/audio/alsa/alsa_audio.h"

namespace controls::duowav::test {
namespace {

// 16-bit mono samples 0, 1, 2, ... as bytes.
std::vector<uint8_t> counting16(size_t frames, size_t channels = 1) {
    std::vector<uint8_t> b;
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < channels; ++c) {
            b.push_back(static_cast<uint8_t>(i & 0xFF));
            b.push_back(static_cast<uint8_t>((i >> 8) & 0xFF));
        }
    return b;
}

struct EndOfBuffer {
    int32_t remaining, byte, total, ms, total_ms, id;
};

class Playback : public DuoWavTest {
protected:
    Playback() {
        ctrl->WaveOutEndOfBuffer.connect([this](int32_t r, int32_t b, int32_t t, int32_t m, int32_t tm, int32_t id) {
            ends.push_back({r, b, t, m, tm, id});
        });
        ctrl->WaveOutEndOfFile.connect([this] { ++eofs; });
        ctrl->WaveOutFilePositionUpdate.connect([this](int32_t, int32_t, int32_t, int32_t) { ++updates; });
    }
    void use_file(const WaveFormat& f, const std::vector<uint8_t>& data) {
        write_wave(file("play.wav"), f, data);
        ctrl->set_WaveOutFilename(file("play.wav"));
    }
    std::vector<uint8_t>& played() { return card.playback().played; }

    std::vector<EndOfBuffer> ends;
    int eofs = 0;
    int updates = 0;
};

TEST_F(Playback, ShortFilePlaysItsBlocksThenEndOfFile) {
    const auto data = counting16(1750);  // 3500 bytes: three full blocks and a half
    use_file(WaveFormat::pcm(11025, 16, 1), data);
    ctrl->set_WaveOutBufferSize(1000);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    EXPECT_TRUE(ctrl->playing());
    EXPECT_EQ(ctrl->WaveOutBitsPerSample(), 16);
    EXPECT_EQ(ctrl->WaveOutFileLengthBytes(), 3500);
    EXPECT_EQ(ctrl->WaveOutFileLengthMilliseconds(), 158);
    loop.advance(1000);
    EXPECT_EQ(played(), data);
    ASSERT_EQ(ends.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ends[i].remaining, 3 - i);
        EXPECT_EQ(ends[i].id, 1000 * i);
        EXPECT_EQ(ends[i].total, 3500);
        EXPECT_EQ(ends[i].total_ms, 158);
    }
    // The last block is back with none queued and the play not yet ended.
    EXPECT_EQ(ends[3].ms, -1);
    EXPECT_EQ(ends[3].byte, 3500);
    EXPECT_EQ(eofs, 1);
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(ctrl->playing());
    EXPECT_FALSE(ctrl->playback_device_open());
}

// Closing while the device still holds blocks: the late notices must not
// reach the released blocks (AddressSanitizer watches).
TEST_F(Playback, CloseWhileBlocksAreQueued) {
    use_file(WaveFormat::pcm(11025, 8, 1), std::vector<uint8_t>(50000, 140));
    ctrl->set_WaveOutBufferSize(1000);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(100);
    ctrl->set_WaveOutBufferSize(2000);
    EXPECT_FALSE(ctrl->playback_device_open());
    loop.advance(100);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(100);
    ctrl->WaveOutStop();
    ctrl->WaveOutClose();
    loop.advance(100);
    EXPECT_FALSE(ctrl->playback_device_open());
    EXPECT_EQ(eofs, 0);
    ctrl->set_WaveOutBitsPerSample(8);
    ASSERT_EQ(ctrl->WaveOutPlayBuffer(Variant(platform::basic::VariantArray::bytes(std::vector<uint8_t>(500, 1))), 500), 0);
    ctrl.reset();  // destroyed with a block queued
    loop.advance(100);
}

// Both sides at once on one instance, as long as they neither share the file
// nor differ in sample rate.
TEST_F(Playback, FullDuplexRules) {
    use_file(WaveFormat::pcm(11025, 16, 2), counting16(44100, 2));
    live_settings();
    ctrl->set_WaveInFilename(file("rec.wav"));
    ctrl->set_WaveInSaveToFile(true);
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(1000);
    EXPECT_TRUE(ctrl->capturing());
    EXPECT_TRUE(ctrl->playing());
    EXPECT_EQ(played().size(), 44100u);
    ctrl->WaveOutClose();

    ctrl->set_WaveOutFilename(file("rec.wav"));
    EXPECT_EQ(ctrl->WaveOutPlayFile(), -1);
    EXPECT_EQ(messages.back(), "The filename is being used for recording. Please use another filename.");
    ctrl->WaveInClose();

    // Playing at 11025 Hz: no capture at another rate, and not into the played file.
    use_file(WaveFormat::pcm(11025, 16, 2), counting16(44100, 2));
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    ctrl->set_WaveInSamplesPerSecond(8000);
    EXPECT_EQ(ctrl->WaveInRecord(), 1);
    EXPECT_EQ(messages.back().rfind("If you are playing a wave file currently", 0), 0u);
    ctrl->set_WaveInSamplesPerSecond(11025);
    ctrl->set_WaveInFilename(file("play.wav"));
    EXPECT_EQ(ctrl->WaveInRecord(), 1);
    EXPECT_EQ(messages.back(), "The filename is being used for Playback. Please use another filename");
    EXPECT_FALSE(ctrl->capture_device_open());
}

TEST_F(Playback, PauseHoldsThePosition) {
    use_file(WaveFormat::pcm(11025, 8, 1), std::vector<uint8_t>(20000, 130));
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(100);
    ctrl->WaveOutPause();
    const int32_t at = ctrl->WaveOutGetCurrentByte();
    loop.advance(500);
    EXPECT_EQ(ctrl->WaveOutGetCurrentByte(), at);
    ctrl->WaveOutRestart();
    loop.advance(100);
    EXPECT_EQ(ctrl->WaveOutGetCurrentByte(), 2205);  // 200 ms played in all
}

TEST_F(Playback, StartByteIsAlignedToFrames) {
    struct Case {
        uint16_t bits, channels;
        int32_t asked, starts;
    };
    for (Case c : {Case{16, 1, 1001, 1000}, Case{16, 2, 1001, 1000}, Case{8, 1, 1001, 1001}, Case{8, 2, 1001, 1000},
                   Case{16, 2, 1003, 1000}}) {
        std::vector<uint8_t> data(4000);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
        use_file(WaveFormat::pcm(11025, c.bits, c.channels), data);
        played().clear();
        ASSERT_EQ(ctrl->WaveOutPlayFile(Variant(int32_t(c.asked))), 0);
        loop.advance(2000);
        EXPECT_EQ(played(), std::vector<uint8_t>(data.begin() + c.starts, data.end()))
            << c.bits << "/" << c.channels << " at " << c.asked;
    }
}

TEST_F(Playback, StartPastTheEndAndBadArguments) {
    use_file(WaveFormat::pcm(11025, 8, 1), std::vector<uint8_t>(500, 128));
    EXPECT_EQ(ctrl->WaveOutPlayFile(Variant(int32_t(500))), -1);
    EXPECT_EQ(messages, (std::vector<std::string>{"Attempt to start past end of file.", "Error getting wave out parameters."}));
    messages.clear();
    EXPECT_EQ(ctrl->WaveOutPlayFile(Variant("10")), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Error 734: Unhandled Variant type passed."});
    EXPECT_FALSE(ctrl->playback_device_open());

    messages.clear();
    write_wave(file("empty.wav"), WaveFormat::pcm(11025, 8, 1), {});
    ctrl->set_WaveOutFilename(file("empty.wav"));
    EXPECT_EQ(ctrl->WaveOutPlayFile(), -1);
    EXPECT_EQ(messages.front(), "No wave data!");
}

TEST_F(Playback, JumpsForwardAndBack) {
    std::vector<uint8_t> data(100000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
    use_file(WaveFormat::pcm(11025, 8, 1), data);
    ctrl->set_WaveOutBufferSize(1000);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(100);

    ctrl->WaveOutFastForward(Variant(int32_t(200000)));  // beyond the end: nothing
    EXPECT_TRUE(ctrl->playing());
    ctrl->WaveOutFastForward(Variant(int32_t(-5)));
    EXPECT_EQ(messages, std::vector<std::string>{"Negative value passed to WaveOutFastForward."});
    EXPECT_TRUE(ctrl->playing());

    // A jump restarts only once every stopped block is back.
    ctrl->WaveOutRewind(Variant(int32_t(1000000)));
    EXPECT_FALSE(ctrl->playing());
    loop.run_pending();
    EXPECT_TRUE(ctrl->playing());
    played().clear();
    loop.advance(100);
    ASSERT_GE(played().size(), 1000u);
    EXPECT_TRUE(std::equal(played().begin(), played().begin() + 1000, data.begin()));

    // Forward by one second, given in milliseconds.
    const int32_t before = ctrl->WaveOutGetCurrentByte();
    ctrl->WaveOutFastForward(Variant::missing(), Variant(int16_t(1000)));
    loop.run_pending();
    played().clear();
    loop.advance(10);
    ASSERT_FALSE(played().empty());
    EXPECT_EQ(played()[0], data[before + 11025]);

    messages.clear();
    ctrl->WaveOutRewind(Variant::missing(), Variant::missing());
    EXPECT_EQ(messages, std::vector<std::string>{"Must have at least one argument for WaveOutRewind."});
}

TEST_F(Playback, LoopRepeatsUntilSwitchedOff) {
    use_file(WaveFormat::pcm(11025, 8, 1), std::vector<uint8_t>(2205, 100));  // 200 ms
    ctrl->set_WaveOutLoop(1);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(1000);
    EXPECT_GE(eofs, 4);
    EXPECT_TRUE(ctrl->playing());
    ctrl->set_WaveOutLoop(0);
    loop.advance(500);
    const int total = eofs;
    loop.advance(1000);
    EXPECT_EQ(eofs, total);
    EXPECT_FALSE(ctrl->playing());
}

TEST_F(Playback, BufferModeQueuesTheHostsBlocks) {
    ctrl->set_WaveOutBitsPerSample(16);
    ctrl->set_WaveOutChannels(2);
    ctrl->set_WaveOutBufferSize(4000);
    auto bytes = [](size_t n, uint8_t v) {
        return Variant(platform::basic::VariantArray::bytes(std::vector<uint8_t>(n, v)));
    };
    // The first call plays: 1002 elements asked as 5000 give 1000 bytes (whole frames).
    ASSERT_EQ(ctrl->WaveOutPlayBuffer(bytes(1002, 1), 5000), 0);
    EXPECT_TRUE(ctrl->playing());
    EXPECT_EQ(ctrl->WaveOutPlayBuffer(bytes(100, 9), -1), -1);
    for (int i = 0; i < 7; ++i) ASSERT_EQ(ctrl->WaveOutPlayBuffer(bytes(1000, 2), 1000), 0);
    EXPECT_EQ(ctrl->WaveOutPlayBuffer(bytes(1000, 3), 1000), -1);
    EXPECT_EQ(messages,
              std::vector<std::string>{"Error: Attempt to send buffer to wave out device when there were 8 buffers in queue."});
    loop.advance(1000);
    EXPECT_EQ(played().size(), 8000u);
    EXPECT_EQ(played()[0], 1);
    EXPECT_EQ(played()[1000], 2);
    ASSERT_EQ(ends.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ends[i].id, 1000 * i);
        EXPECT_EQ(ends[i].total, 0);
        EXPECT_EQ(ends[i].total_ms, 0);
        EXPECT_EQ(ends[i].remaining, 7 - i);
    }
    EXPECT_EQ(ends[7].byte, 0);  // playing is already off with the last block
    EXPECT_FALSE(ctrl->playing());
    EXPECT_TRUE(ctrl->playback_device_open());
    ASSERT_EQ(ctrl->WaveOutPlayBuffer(bytes(8, 4), 8), 0);  // the slots are free again
    ctrl->WaveOutClose();
    EXPECT_FALSE(ctrl->playback_device_open());
}

// A file play keeps its blocks in the free list while the device holds them; a
// host block queued meanwhile must take a block the device does not hold, or
// the device plays over a block rewritten under it (AddressSanitizer reports
// reading past its end).
TEST_F(Playback, HostBlockDuringAFilePlayLeavesQueuedBlocksAlone) {
    use_file(WaveFormat::pcm(11025, 8, 1), std::vector<uint8_t>(9000, 140));
    ctrl->set_WaveOutBufferSize(1000);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(810);  // only the first slot's block, the file's last, is still out
    const Variant host(platform::basic::VariantArray::bytes(std::vector<uint8_t>(500, 7)));
    EXPECT_EQ(ctrl->WaveOutPlayBuffer(host, 500), 0);
    loop.advance(1000);
    std::vector<uint8_t> expected(9000, 140);
    expected.insert(expected.end(), 500, 7);
    EXPECT_EQ(played(), expected);
    // The file's block that came back after the host's was queued keeps its one entry in
    // the free list: the host's block then finds room when it returns.
    EXPECT_EQ(messages, std::vector<std::string>{});
    ctrl->WaveOutClose();

    // The same from inside the event of a returned file block: the host's bytes
    // go into that block, and the file's refill must not write over them.
    played().clear();
    bool queued = false;
    auto conn = ctrl->WaveOutEndOfBuffer.connect_scoped([&](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
        if (!queued) queued = ctrl->WaveOutPlayBuffer(host, 500) == 0;
    });
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(2000);
    EXPECT_TRUE(queued);
    EXPECT_EQ(std::count(played().begin(), played().end(), 7), 500);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

// A card whose blocks play only when the test says so. Like a card's own thread, finishing
// a block takes it out of the queue at once and posts its return, which reaches the control
// only when the loop next runs.
class HandBackDevice : public platform::audio::WaveOutDevice {
public:
    explicit HandBackDevice(platform::ui::EventLoop& loop) : WaveOutDevice(loop) {}
    bool finish_head() {
        std::lock_guard lock(queue().mutex());
        platform::audio::WaveHeader* h = queue().head_locked();
        if (!h) return false;
        played.insert(played.end(), h->data, h->data + h->buffer_length);
        queue().complete_head_locked();
        return true;
    }
    std::vector<uint8_t> played;

protected:
    using WaveResult = platform::audio::WaveResult;
    WaveResult do_open(const WaveFormat&) override { return platform::audio::wr::Ok; }
    void do_close() override {}
    void do_pause(bool) override {}
    void do_reset() override {}
    void do_position(platform::audio::WaveTime& t) override {
        t.unit = platform::audio::WaveTime::Unit::Bytes;
        t.value = static_cast<uint32_t>(played.size());
    }
};

class HandBackCard : public platform::audio::AudioSystem {
public:
    explicit HandBackCard(platform::ui::EventLoop& loop) : loop_(loop) {}
    std::string name() const override { return "hand-back"; }
    std::unique_ptr<platform::audio::WaveInDevice> make_wave_in() override { return nullptr; }
    std::unique_ptr<platform::audio::WaveOutDevice> make_wave_out() override {
        auto d = std::make_unique<HandBackDevice>(loop_);
        device = d.get();
        return d;
    }
    HandBackDevice* device = nullptr;

private:
    platform::ui::EventLoop& loop_;
};

// The card has played a block and taken it out of its queue, but its return has not reached
// the control yet, when the host queues a block of its own: that block must not go into the
// one whose return is on its way, or the late return would reach the control twice.
TEST_F(Playback, HostBlockWaitsForAReturnOnItsWay) {
    constexpr int kFileBlocks = 20, kSize = 1000;
    std::vector<uint8_t> file;
    for (int b = 0; b < kFileBlocks; ++b) file.insert(file.end(), kSize, static_cast<uint8_t>(b + 1));
    use_file(WaveFormat::pcm(11025, 8, 1), file);
    ctrl->set_WaveOutBufferSize(kSize);
    HandBackCard hand_back(loop);
    struct Installed {
        explicit Installed(platform::audio::AudioSystem* s) { platform::audio::set_audio_system(s); }
        ~Installed() { platform::audio::set_audio_system(nullptr); }
    } installed(&hand_back);
    const Variant host(platform::basic::VariantArray::bytes(std::vector<uint8_t>(500, 0xEE)));
    bool asked = false;
    auto conn = ctrl->WaveOutEndOfBuffer.connect_scoped([&](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t id) {
        // The eighth block is back and the first slot's block (the file's ninth) has just
        // played: every earlier slot is out again, the first one on its way back.
        if (id != 7 * kSize || asked) return;
        asked = true;
        ASSERT_TRUE(hand_back.device->finish_head());
        EXPECT_EQ(ctrl->WaveOutPlayBuffer(host, 500), 0);
    });
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    for (int i = 0; i < 100 && hand_back.device->finish_head(); ++i) loop.run_pending();
    loop.run_pending();
    EXPECT_TRUE(asked);
    EXPECT_EQ(messages, std::vector<std::string>{});
    // What was queued played once each: the file's first 15 blocks (the file play ended
    // with the host's block), then the host's bytes.
    std::vector<uint8_t> expected(file.begin(), file.begin() + 15 * kSize);
    expected.insert(expected.end(), 500, 0xEE);
    EXPECT_EQ(std::count(hand_back.device->played.begin(), hand_back.device->played.end(), 0xEE), 500);
    EXPECT_EQ(hand_back.device->played.size(), expected.size());
    EXPECT_EQ(hand_back.device->played, expected);
    EXPECT_FALSE(ctrl->playing());
    ctrl->WaveOutClose();
}

// The host's blocks and a file play's on a card whose blocks go back from a thread of its own
// (ALSA's "null" device, which takes sound as fast as it is given): the host queues a block
// from every returned block's event while file blocks are still out and the card's thread
// finishes others. Every block finds a free entry when it comes back. (A run for
// ThreadSanitizer too: the card's thread and the loop share the blocks' flags.)
TEST_F(Playback, HostBlocksWhileTheCardsThreadReturnsFileBlocks) {
    constexpr int kSize = 500;
    use_file(WaveFormat::pcm(11025, 8, 1), std::vector<uint8_t>(40 * kSize, 140));
    ctrl->set_WaveOutBufferSize(kSize);
    platform::audio::alsa::AlsaAudioSystem alsa(loop, "null", "null");
    struct Installed {
        explicit Installed(platform::audio::AudioSystem* s) { platform::audio::set_audio_system(s); }
        ~Installed() { platform::audio::set_audio_system(nullptr); }
    } installed(&alsa);
    const Variant host(platform::basic::VariantArray::bytes(std::vector<uint8_t>(kSize, 7)));
    int queued = 0, refused = 0;
    auto conn = ctrl->WaveOutEndOfBuffer.connect_scoped([&](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
        if (queued + refused < 30) (ctrl->WaveOutPlayBuffer(host, kSize) == 0 ? queued : refused) += 1;
    });
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ctrl->playing() && std::chrono::steady_clock::now() < deadline) {
        loop.run_pending();
        std::this_thread::yield();
    }
    EXPECT_FALSE(ctrl->playing());
    EXPECT_EQ(queued, 30);
    EXPECT_EQ(messages, std::vector<std::string>{});
    ctrl->WaveOutClose();
    EXPECT_FALSE(ctrl->playback_device_open());
}

TEST_F(Playback, RateResamplesBlocks) {
    struct Case {
        double rate;
        std::function<uint16_t(size_t)> sample;  // played frame j
        size_t frames;
    };
    const Case cases[] = {{2.0, [](size_t j) { return static_cast<uint16_t>(2 * j); }, 2000},
                          {0.5, [](size_t j) { return static_cast<uint16_t>(j / 2); }, 8000}};
    for (const Case& c : cases) {
        use_file(WaveFormat::pcm(11025, 16, 1), counting16(4000));
        ctrl->set_WaveOutBufferSize(1000);
        ctrl->set_WaveOutPlaybackRate(c.rate);
        played().clear();
        ends.clear();
        ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
        loop.advance(3000);
        ASSERT_EQ(played().size(), c.frames * 2) << c.rate;
        for (size_t j = 0; j < c.frames; ++j) {
            const uint16_t s = static_cast<uint16_t>(played()[2 * j] | (played()[2 * j + 1] << 8));
            ASSERT_EQ(s, c.sample(j)) << "rate " << c.rate << " frame " << j;
        }
        // Each block of 1000 bytes came from 1000 times the rate source bytes.
        ASSERT_GE(ends.size(), 2u);
        EXPECT_EQ(ends[1].id - ends[0].id, static_cast<int32_t>(1000 * c.rate));
    }
    // Three-byte frames are not resampled: silence at the played length.
    use_file(WaveFormat::pcm(11025, 24, 1), std::vector<uint8_t>(3000, 0x55));
    ctrl->set_WaveOutPlaybackRate(1.5);
    played().clear();
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(1000);
    EXPECT_EQ(played(), std::vector<uint8_t>(2 * 999, 0));
}

// Less than a frame from the start at a rate other than 1.0: nothing can be
// queued, so the play does not start (it used to claim to play for ever).
TEST_F(Playback, NothingToPrimeDoesNotStart) {
    std::vector<uint8_t> data = counting16(1000, 2);
    data.insert(data.end(), {1, 2});  // half a frame at the end
    use_file(WaveFormat::pcm(11025, 16, 2), data);
    ctrl->set_WaveOutPlaybackRate(0.5);
    EXPECT_EQ(ctrl->WaveOutPlayFile(Variant(int32_t(4000))), -1);
    EXPECT_FALSE(ctrl->playing());
    EXPECT_FALSE(ctrl->playback_device_open());
    loop.advance(1000);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(ctrl->WaveOutPlayFile(Variant(int32_t(3996))), 0);  // one whole frame plays
    loop.advance(1000);
    EXPECT_EQ(eofs, 1);
    EXPECT_EQ(played().size(), 8u);
}

TEST_F(Playback, RateChangeRestartsAtThePosition) {
    use_file(WaveFormat::pcm(11025, 16, 1), counting16(20000));
    ctrl->set_WaveOutBufferSize(2000);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    loop.advance(100);
    const int32_t at = ctrl->WaveOutGetCurrentByte();
    EXPECT_EQ(at, 2205);  // 100 ms of 22050 bytes a second
    ctrl->set_WaveOutPlaybackRate(2.0);
    loop.run_pending();
    EXPECT_TRUE(ctrl->playing());
    played().clear();
    loop.advance(10);
    ASSERT_GE(played().size(), 4u);
    const uint16_t first = static_cast<uint16_t>(played()[0] | (played()[1] << 8));
    EXPECT_EQ(first, 1102);  // the restart is aligned down to byte 2204
    const uint16_t second = static_cast<uint16_t>(played()[2] | (played()[3] << 8));
    EXPECT_EQ(second, 1104);  // every second frame
}

TEST_F(Playback, VolumeAndPitchOpenTheDeviceForThemselves) {
    EXPECT_EQ(ctrl->WaveOutGetVolumeLeft(), -1.0);
    EXPECT_EQ(ctrl->WaveOutSetVolume(1.5, -0.5), 2);
    EXPECT_EQ(card.playback().volume, 0x0000FFFFu);
    EXPECT_FALSE(ctrl->playback_device_open());
    card.playback().caps.lr_volume = false;
    EXPECT_EQ(ctrl->WaveOutSetVolume(0.5, 0.5), 1);
    EXPECT_EQ(card.playback().volume, 0x7FFF7FFFu);
    card.playback().caps.volume = false;
    EXPECT_EQ(ctrl->WaveOutSetVolume(0.5, 0.5), 0);

    EXPECT_EQ(ctrl->WaveOutSetPitch(1.5), 1);
    EXPECT_EQ(card.playback().pitch_requests.back(), 0x00017FFFu);
    EXPECT_EQ(ctrl->WaveOutSetPitch(-2), 1);
    EXPECT_EQ(card.playback().pitch_requests.back(), 0u);
    card.playback().caps.pitch = false;
    EXPECT_EQ(ctrl->WaveOutSetPitch(1.5), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Device does not support WaveOutSetPitch."});
    EXPECT_FALSE(ctrl->playback_device_open());

    card.faults().refuse_open_out = true;
    messages.clear();
    EXPECT_EQ(ctrl->WaveOutSetVolume(1, 1), -1);
    EXPECT_EQ(messages.back(), "Error calling WaveOutOpen in WaveOutSetVolume()");
}

TEST_F(Playback, PositionsInEveryDeviceUnit) {
    use_file(WaveFormat::pcm(11025, 16, 2), counting16(44100, 2));
    EXPECT_EQ(ctrl->WaveOutGetCurrentByte(), 0);
    EXPECT_EQ(ctrl->WaveOutGetCurrentMillisecond(), 0);
    ASSERT_EQ(ctrl->WaveOutPlayFile(Variant(int32_t(44100))), 0);
    loop.advance(500);  // 22050 bytes played
    struct Case {
        platform::audio::WaveTime::Unit unit;
        int32_t ms, sample, byte;
    };
    using U = platform::audio::WaveTime::Unit;
    for (Case c : {Case{U::Bytes, 1500, 16537, 66150}, Case{U::Samples, 1499, 16537, 66148},
                   Case{U::Ms, 1500, 16537, 66150}}) {
        card.playback().position_unit = c.unit;
        EXPECT_EQ(ctrl->WaveOutGetCurrentMillisecond(), c.ms);
        EXPECT_EQ(ctrl->WaveOutGetCurrentSample(), c.sample);
        EXPECT_EQ(ctrl->WaveOutGetCurrentByte(), c.byte);
    }
    card.playback().position_unit = U::Smpte;
    EXPECT_EQ(ctrl->WaveOutGetCurrentByte(), -1);
    EXPECT_EQ(messages, std::vector<std::string>{"Unhandled format in WaveOutGetCurrentSample."});
}

TEST_F(Playback, LevelOfTheSampleBeingPlayed) {
    // Left samples carry the frame number times 100; right samples are full scale.
    std::vector<uint8_t> data;
    for (int i = 0; i < 3000; ++i) {
        const int16_t l = static_cast<int16_t>(i * 10), r = -32768;
        data.insert(data.end(), {uint8_t(l & 0xFF), uint8_t((l >> 8) & 0xFF), uint8_t(r & 0xFF), uint8_t((r >> 8) & 0xFF)});
    }
    use_file(WaveFormat::pcm(11025, 16, 2), data);
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    EXPECT_EQ(ctrl->WaveOutGetLevel(), -1.0);  // at the first byte of a block
    loop.advance(10);  // 441 bytes: frame 110
    EXPECT_DOUBLE_EQ(ctrl->WaveOutGetLevel(), 1100 / 32768.0);
}

}  // namespace
}  // namespace controls::duowav::test

// Opens ALSA's "null" PCM device (no sound card needed) and a sound server of the test's
// own. Waits in real time, bounded, for the capture and playback threads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/alsa/alsa_audio.h"
#include "platform/audio/tests/sound_server.h"
#include "platform/ui/fake_event_loop.h"

namespace platform::audio {
namespace {

struct Counter : WaveInClient, WaveOutClient {
    int in = 0, out = 0;
    uint32_t in_bytes = 0;
    void on_wim_data(WaveHeader& h) override {
        ++in;
        in_bytes += h.bytes_recorded;
    }
    void on_wom_done(WaveHeader&) override { ++out; }
};

template <typename Pred>
bool pump_until(ui::FakeEventLoop& loop, Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        loop.run_pending();
        std::this_thread::yield();
    }
    return true;
}

TEST(AlsaSmoke, NullDeviceCapturesAndPlays) {
    ui::FakeEventLoop loop;
    alsa::AlsaAudioSystem card(loop, "null", "null");
    const WaveFormat f = WaveFormat::pcm(11025, 16, 2);
    Counter c;
    std::vector<uint8_t> mem[2] = {std::vector<uint8_t>(2200), std::vector<uint8_t>(2200)};
    WaveHeader h[2];
    for (int i = 0; i < 2; ++i) h[i].data = mem[i].data(), h[i].buffer_length = 2200;

    auto in = card.make_wave_in();
    ASSERT_EQ(in->open(f, &c), wr::Ok);
    for (auto& x : h) {
        ASSERT_EQ(in->prepare(x), wr::Ok);
        ASSERT_EQ(in->add_buffer(x), wr::Ok);
    }
    ASSERT_EQ(in->start(), wr::Ok);
    ASSERT_TRUE(pump_until(loop, [&] { return c.in >= 1; }));
    ASSERT_EQ(in->reset(), wr::Ok);
    ASSERT_TRUE(pump_until(loop, [&] { return c.in == 2; }));
    EXPECT_GE(c.in_bytes, 2200u);
    EXPECT_EQ(in->close(), wr::Ok);

    auto out = card.make_wave_out();
    ASSERT_EQ(out->open(f, &c), wr::Ok);
    for (auto& x : h) {
        ASSERT_EQ(out->prepare(x), wr::Ok);
        ASSERT_EQ(out->write(x), wr::Ok);
    }
    ASSERT_TRUE(pump_until(loop, [&] { return c.out == 2; }));
    ASSERT_EQ(out->close(), wr::Ok);
}

// The device's thread takes a played block out of its queue before the loop hears of it; a
// block asked after from the loop's thread in the meantime is answered from the queue's own
// state, under its lock (ThreadSanitizer reports a race on the block's flags otherwise).
TEST(AlsaSmoke, APlayedBlockLeavesTheQueueBeforeItsNotice) {
    ui::FakeEventLoop loop;
    alsa::AlsaAudioSystem card(loop, "null", "null");
    Counter c;
    std::vector<uint8_t> mem(2200);
    WaveHeader h;
    h.data = mem.data(), h.buffer_length = 2200;
    auto out = card.make_wave_out();
    ASSERT_EQ(out->open(WaveFormat::pcm(11025, 16, 2), &c), wr::Ok);
    ASSERT_EQ(out->prepare(h), wr::Ok);
    ASSERT_EQ(out->write(h), wr::Ok);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    WaveResult r = wr::StillPlaying;
    while (r == wr::StillPlaying && std::chrono::steady_clock::now() < deadline) {
        r = out->unprepare(h);
        std::this_thread::yield();
    }
    EXPECT_EQ(r, wr::Ok);
    EXPECT_EQ(c.out, 0);  // not yet told
    ASSERT_TRUE(pump_until(loop, [&] { return c.out == 1; }));
    EXPECT_EQ(out->close(), wr::Ok);
}

TEST(AlsaSmoke, MissingDeviceIsRefused) {
    ui::FakeEventLoop loop;
    alsa::AlsaAudioSystem card(loop, "no_such_pcm_device", "no_such_pcm_device");
    Counter c;
    auto in = card.make_wave_in();
    EXPECT_NE(in->open(WaveFormat::pcm(11025, 16, 2), &c), wr::Ok);
    EXPECT_FALSE(in->is_open());
    EXPECT_FALSE(card.capture_available());
}

}  // namespace
}  // namespace platform::audio

namespace platform::audio {
namespace {

// A sound server that has gone: each device names itself and the driver's reason, and
// opens again once the server is back. Other results keep their general texts.
TEST(AlsaOnSoundServer, AGoneServerIsToldWithTheDeviceAndTheReason) {
    test::SoundServer server;
    if (!server.running()) GTEST_SKIP() << "no sound server: " << server.why_not();
    ui::FakeEventLoop loop;
    alsa::AlsaAudioSystem card(loop, "pulse", "pulse");
    const WaveFormat f = WaveFormat::pcm(11025, 16, 2);
    Counter c;
    server.kill_now();
    auto in = card.make_wave_in();
    const WaveResult in_result = in->open(f, &c);
    ASSERT_NE(in_result, wr::Ok);
    EXPECT_EQ(in->error_text(in_result), "The capture device \"pulse\" could not be opened: Connection refused.");
    EXPECT_EQ(in->error_text(wr::StillPlaying), wave_error_text(wr::StillPlaying));
    auto out = card.make_wave_out();
    const WaveResult out_result = out->open(f, &c);
    ASSERT_NE(out_result, wr::Ok);
    EXPECT_EQ(out->error_text(out_result), "The playback device \"pulse\" could not be opened: Connection refused.");

    ASSERT_TRUE(server.start()) << server.why_not();
    ASSERT_EQ(in->open(f, &c), wr::Ok);
    EXPECT_EQ(in->error_text(in_result), wave_error_text(in_result));  // the failure is over
    EXPECT_EQ(in->close(), wr::Ok);
    ASSERT_EQ(out->open(f, &c), wr::Ok);
    EXPECT_EQ(out->close(), wr::Ok);
}

// A server that was not there when the process first opened a device, started later: the
// next open of "default" (the server's only while it answers) reaches it, and so does the
// check of whether the capture opens. Before, the device stays the card's that is not there.
TEST(AlsaOnSoundServer, AServerThatStartsLaterIsReachedAtTheNextOpen) {
    test::SoundServer server;
    if (!server.running()) GTEST_SKIP() << "no sound server: " << server.why_not();
    server.stop();
    ui::FakeEventLoop loop;
    alsa::AlsaAudioSystem card(loop, "default", "default");
    const WaveFormat f = WaveFormat::pcm(11025, 16, 2);
    Counter c;
    auto in = card.make_wave_in();
    const WaveResult refused = in->open(f, &c);
    if (refused == wr::Ok) GTEST_SKIP() << "\"default\" opens with no server here: it is a card";
    EXPECT_NE(in->error_text(refused).find("The capture device \"default\" could not be opened: "), std::string::npos)
        << in->error_text(refused);
    EXPECT_NE(card.capture_problem(), "");

    ASSERT_TRUE(server.start()) << server.why_not();
    EXPECT_EQ(card.capture_problem(), "");
    ASSERT_EQ(in->open(f, &c), wr::Ok) << in->error_text(wr::Error);
    EXPECT_EQ(in->close(), wr::Ok);
    auto out = card.make_wave_out();
    ASSERT_EQ(out->open(f, &c), wr::Ok);
    EXPECT_EQ(out->close(), wr::Ok);
}

}  // namespace
}  // namespace platform::audio

namespace platform::audio {
namespace {

// HOME pointed elsewhere while it lives.
class HomeAt {
public:
    explicit HomeAt(const std::filesystem::path& home) : had_(std::getenv("HOME") != nullptr), old_(had_ ? std::getenv("HOME") : "") {
        ::setenv("HOME", home.c_str(), 1);
    }
    ~HomeAt() {
        if (had_) ::setenv("HOME", old_.c_str(), 1);
        else ::unsetenv("HOME");
    }

private:
    bool had_;
    std::string old_;
};

// The server's clients keep what they write in the server's folder: the user's home, which
// every test would share, is left as it was.
TEST(AlsaOnSoundServer, ItsClientsLeaveTheUsersHomeAsItWas) {
    test::TempDir home("qv_home_");
    {
        const HomeAt at(home.path());
        test::SoundServer server;
        if (!server.running()) GTEST_SKIP() << "no sound server: " << server.why_not();
        ui::FakeEventLoop loop;
        alsa::AlsaAudioSystem card(loop, "pulse", "pulse");
        Counter c;
        auto in = card.make_wave_in();
        EXPECT_EQ(in->open(WaveFormat::pcm(11025, 16, 2), &c), wr::Ok);
        EXPECT_EQ(in->close(), wr::Ok);
    }
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path())) left.push_back(e.path().string());
    EXPECT_EQ(left, std::vector<std::string>{});
}

}  // namespace
}  // namespace platform::audio

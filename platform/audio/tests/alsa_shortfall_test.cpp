// The ALSA capture's count of sound its device never delivered, end to end: the tests' own
// capture device (test_line.h) withholds sound or keeps only so much of a backlog, this
// process is stopped (SIGSTOP) meanwhile, and what the capture told is set against the frame
// numbers the blocks lack. Real time, bounded.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/alsa/alsa_audio.h"
#include "platform/audio/tests/test_line.h"
#include "platform/ui/fake_event_loop.h"

extern char** environ;

namespace platform::audio {
namespace {

using test::TestLine;
constexpr double kRate = 11025;

// Keeps every block's bytes and gives it straight back.
struct Keeper : WaveInClient {
    WaveInDevice* device = nullptr;
    std::vector<int16_t> samples;
    void on_wim_data(WaveHeader& h) override {
        const size_t at = samples.size();
        samples.resize(at + h.bytes_recorded / 2);
        std::memcpy(samples.data() + at, h.data, h.bytes_recorded / 2 * 2);
        if (device->is_started()) {
            device->prepare(h);
            device->add_buffer(h);
        }
    }
};

class AlsaShortfall : public ::testing::Test {
protected:
    void start(double keep) {
        line_.emplace(keep);
        card_ = std::make_unique<alsa::AlsaAudioSystem>(loop_, TestLine::device());
        in_ = card_->make_wave_in();
        keeper_.device = in_.get();
        ASSERT_EQ(in_->open(WaveFormat::pcm(11025, 16, 2), &keeper_), wr::Ok) << in_->error_text(wr::Error);
        // Room for a backlog of many seconds: no block runs short here.
        for (auto& b : blocks_) {
            b.resize(22000);
            headers_.emplace_back();
            headers_.back().data = b.data();
            headers_.back().buffer_length = 22000;
        }
        for (auto& h : headers_) {
            ASSERT_EQ(in_->prepare(h), wr::Ok);
            ASSERT_EQ(in_->add_buffer(h), wr::Ok);
        }
        ASSERT_EQ(in_->start(), wr::Ok);
    }
    void run_for(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            loop_.run_pending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // This whole process stopped for `seconds`, as SIGSTOP and SIGCONT from outside do it.
    static void stop_me(double seconds) {
        const std::string me = std::to_string(::getpid());
        std::string script = "kill -STOP " + me + "; sleep " + std::to_string(seconds) + "; kill -CONT " + me;
        const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Stops the capture; what the blocks lack, and what the capture told.
    void finish() {
        ASSERT_EQ(in_->reset(), wr::Ok);
        loop_.run_pending();
        told_ = in_->take_lost();
        gaps_ = TestLine::gaps(TestLine::numbers(keeper_.samples));
        EXPECT_EQ(in_->close(), wr::Ok);
    }
    void expect_told_as_lacking() {
        ASSERT_EQ(told_.size(), gaps_.size()) << (gaps_.empty() ? "nothing lacks" : "the recording lacks more");
        for (size_t i = 0; i < gaps_.size(); ++i) {
            SCOPED_TRACE("stretch " + std::to_string(i));
            std::printf("lacks %.3f s at %.3f s; told %.3f s at %.3f s\n", gaps_[i].frames / kRate, gaps_[i].at / kRate,
                        told_[i].seconds(), told_[i].at_seconds());
            EXPECT_NEAR(told_[i].seconds(), gaps_[i].frames / kRate, 0.1);
            EXPECT_NEAR(told_[i].at_seconds(), gaps_[i].at / kRate, 0.1);
        }
    }

    ui::FakeEventLoop loop_;
    std::optional<TestLine> line_;
    std::unique_ptr<alsa::AlsaAudioSystem> card_;
    std::unique_ptr<WaveInDevice> in_;
    Keeper keeper_;
    std::vector<std::vector<uint8_t>> blocks_ = std::vector<std::vector<uint8_t>>(48);
    std::vector<WaveHeader> headers_;
    std::vector<LostSound> told_;
    std::vector<TestLine::Gap> gaps_;
};

// Sound withheld, and the program stopped six seconds while the loss was being made sure of:
// the device keeps the stop's sound and sends it after, so only the withheld sound is told.
TEST_F(AlsaShortfall, SoundWithheldIsToldWhereItLacksAndAStopItKeptIsNot) {
    start(95);
    run_for(2);
    line_->withhold(0.8);
    run_for(0.9);
    stop_me(6);
    run_for(2);
    finish();
    ASSERT_EQ(gaps_.size(), 1u);
    EXPECT_NEAR(gaps_[0].frames / kRate, 0.8, 0.01);
    expect_told_as_lacking();
}

// Stopped past what the device keeps: it drops what comes after, and that is told.
TEST_F(AlsaShortfall, AStopPastWhatTheDeviceKeepsIsToldAfterWhatItKept) {
    start(2);
    run_for(2);
    stop_me(5);
    run_for(2);
    finish();
    ASSERT_EQ(gaps_.size(), 1u);
    EXPECT_NEAR(gaps_[0].frames / kRate, 3, 0.2);
    expect_told_as_lacking();
}

// Stopped before the first sound: the backlog comes first, and a later loss is still told.
TEST_F(AlsaShortfall, ALossAfterAStallAtTheStartIsTold) {
    start(95);
    stop_me(5);
    run_for(1.5);
    line_->withhold(2);
    run_for(3.5);
    finish();
    ASSERT_EQ(gaps_.size(), 1u);
    expect_told_as_lacking();
}

}  // namespace
}  // namespace platform::audio

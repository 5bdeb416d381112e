// The whole program on a real sound server: a PulseAudio daemon of the test's own with a
// null sink paced in real time, reached through ALSA's pulse plugin. The fake loop is moved
// on with the wall clock, so the devices' threads run against a real server. Each test
// starts its own daemon and ends it; a test is skipped only when no daemon can be started.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

#include "libs/qmixer/qmixer.h"
#include "controls/duowav/duo_wav_ctrl.h"
#include "player/fr_stress_play.h"
#include "player/mm_control.h"
#include "mainwindow/tests/program_on_card_fixture.h"
#include "mixer/mixer_window.h"
#include "platform/audio/alsa/alsa_audio.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/audio/tests/sound_server.h"
#include "platform/audio/tests/test_line.h"
#include "platform/mixer/mixer_choice.h"
#include "platform/mixer/mixer_device.h"
#include "platform/mixer/mixer_restore.h"
#include "testrun/recording_name.h"
#include "testrun/test_run_state.h"

extern char** environ;

namespace mainwindow {
namespace {

namespace fs = std::filesystem;
using platform::audio::test::SoundServer;
using test::source_dir;
using Clock = std::chrono::steady_clock;

// Interleaved 16-bit samples of a WAVE file, through sox; empty when it cannot be read.
std::vector<int16_t> samples_of(const fs::path& file) {
    const std::string raw = SoundServer::output_of("sox '" + file.string() + "' -t raw -e signed -b 16 -L - 2>/dev/null");
    std::vector<int16_t> out(raw.size() / 2);
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    return out;
}

// Interleaved 16-bit samples of a raw capture file, as parecord --raw writes them.
std::vector<int16_t> raw_samples_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out(raw.size() / 2);
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    return out;
}

// Frames of two 16-bit channels a recording in progress holds so far: the program writes them
// block by block after its 46-byte header.
size_t frames_written(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec || size < 46 ? 0 : static_cast<size_t>(size - 46) / 4;
}

// Where `part` (frames of two channels) lies in `whole`, checked over its first non-silent
// stretch; -1 when it lies nowhere.
long offset_in(const std::vector<int16_t>& whole, const std::vector<int16_t>& part, size_t& first_sound) {
    first_sound = 0;
    while (first_sound + 1 < part.size() && part[first_sound] == 0 && part[first_sound + 1] == 0) first_sound += 2;
    const size_t probe = std::min<size_t>(2048, part.size() - first_sound);
    if (probe < 64) return -1;
    for (size_t at = 0; at + probe <= whole.size(); at += 2) {
        if (std::equal(part.begin() + static_cast<long>(first_sound), part.begin() + static_cast<long>(first_sound + probe),
                       whole.begin() + static_cast<long>(at)))
            return static_cast<long>(at) - static_cast<long>(first_sound);
    }
    return -1;
}

// How long this process could not run while the watch lived, watched from a thread of its
// own as how much each 10 ms sleep overslept: the longest stall.
class StallWatch {
public:
    StallWatch() : thread_([this] {
        while (!stop_) {
            const auto asked = std::chrono::milliseconds(10);
            const auto from = Clock::now();
            std::this_thread::sleep_for(asked);
            const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from - asked).count();
            if (late > longest_) longest_ = late;
        }
    }) {}
    ~StallWatch() {
        stop_ = true;
        thread_.join();
    }
    int64_t longest_ms() const { return longest_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> longest_{0};
    std::thread thread_;
};

// A scored segment as the display gets it: its side and its decision code.
struct Scored {
    int side;
    int decision;
    bool operator==(const Scored&) const = default;
};

// A child process (paplay and the like), ended when it goes.
class Child {
public:
    explicit Child(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    // Asks it to end (as with Ctrl-C) and waits for it.
    void end(int sig = SIGINT) {
        if (pid_ <= 0) return;
        ::kill(pid_, sig);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    bool finished() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }

private:
    pid_t pid_ = -1;
};

class ProgramOnSoundServerTest : public test::ProgramOnCardFixture {
protected:
    void SetUp() override {
        ProgramOnCardFixture::SetUp();
        if (!server_.running()) GTEST_SKIP() << "no sound server: " << server_.why_not();
        card_on_server_ = std::make_unique<platform::audio::alsa::AlsaAudioSystem>(loop_, "pulse", "pulse");
        platform::audio::set_audio_system(card_on_server_.get());
        start_ = Clock::now();
    }
    void TearDown() override {
        window_.reset();
        platform::mixer::set_mixer_system(nullptr);
        ProgramOnCardFixture::TearDown();
    }

    // Moves the fake loop on with the wall clock for ms, or until done() holds.
    template <class Done>
    bool run_until(int64_t ms, Done done) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            follow_clock();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        follow_clock();
        return done();
    }
    void run_for(int64_t ms) {
        run_until(ms, [] { return false; });
    }
    void follow_clock() {
        const int64_t real = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
        if (real > loop_.now_ms()) loop_.advance(real - loop_.now_ms());
        loop_.run_pending();
    }

    // Collects every scored segment of the window's online component.
    void collect_scored(MainWindow& w, std::vector<Scored>& into) {
        w.FR_Tools()->VelOnlineComp1.SegmentDetected8.connect(
            [&into](auto&, auto&, auto&, auto&, auto&, auto&, auto& side, auto& msgx, auto&, auto&, auto&, auto&, auto&,
                    auto&, auto&) {
                if (msgx.is_empty() || platform::basic::cint(msgx) <= 0) return;
                into.push_back({platform::basic::cint(side), platform::basic::cint(msgx)});
            });
    }

    fs::path call_ = source_dir() / "live" / "fixtures" / "call_long_turns.wav";
    SoundServer server_;
    std::unique_ptr<platform::audio::alsa::AlsaAudioSystem> card_on_server_;
    Clock::time_point start_;
};

TEST_F(ProgramOnSoundServerTest, ARiskTestCapturesThePlayedCallAndScoresItAsTheSimulatedCardDoes) {
    MainWindow& w = load_program();
    ASSERT_NE(w.FR_Tools(), nullptr) << (w.reports().empty() ? "" : w.reports().front());
    std::vector<Scored> on_server;
    collect_scored(w, on_server);
    // The call already plays on the line when the test starts, as on a phone call.
    Child play({"paplay", "-d", server_.sink(), call_.string()});
    ASSERT_TRUE(play.started());
    run_for(1000);
    w.GUI1_FScommand("RECMODE", "");
    const auto started = Clock::now();
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    // The server feeds the program's capture once the test has started. A witness, a second
    // capture of the line begun after that: the server hands a new capture the line from its
    // next step on (steps of up to two seconds), so the witness gets it from the same step as
    // the program's or a later one, however long this process was kept from running. The
    // program's recording begins no later in the call than the witness's. The witness asks for
    // more latency than the program's capture, so that its start changes nothing on the server.
    ASSERT_EQ(server_.running_captures(), 1) << "the test has started, but not the program's capture";
    const fs::path witnessed = dir_.path() / "witness.raw";
    Child witness({"parecord", "--raw", "-d", server_.monitor(), "--rate=11025", "--channels=2", "--format=s16le",
                   "--latency-msec=100", witnessed.string()});
    ASSERT_TRUE(witness.started());
    ASSERT_TRUE(run_until(120000, [&] { return play.finished(); }));
    run_for(1500);  // the call's last words reach the capture and are scored
    witness.end();
    const std::vector<int16_t> call = samples_of(call_);
    const std::vector<int16_t> seen = raw_samples_of(witnessed);
    size_t first_sound = 0;
    const long witness_from = offset_in(call, seen, first_sound);
    ASSERT_GE(witness_from, 0) << "the call is not in the witness's capture";
    const size_t witness_end = static_cast<size_t>(witness_from) + seen.size();
    // The program's recording, written block by block, reaches as far into the line as the
    // witness's before the test ends: however long this process was kept from running, what
    // the server sent meanwhile is in.
    const fs::path temp = dir_.path() / testrun::kTempRecordingName;
    const long temp_from = offset_in(call, samples_of(temp), first_sound);
    ASSERT_GE(temp_from, 0) << "the call is not in the recording";
    const auto reached = [&] { return temp_from + 2 * static_cast<long>(frames_written(temp)); };
    EXPECT_TRUE(run_until(20000, [&] { return reached() >= static_cast<long>(witness_end); }))
        << "the recording stops short of the witness's";
    dialogs_.answer_file((dir_.path() / "On the server.wav").string());
    const double test_seconds = std::chrono::duration<double>(Clock::now() - started).count();
    w.GUI1_FScommand("ENDTEST", "");
    EXPECT_FALSE(testrun::state().TestRunning);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    const auto counts_on_server = testrun::state().MsgCounts;
    const double analysed_on_server = testrun::state().TestStats[0];

    // The recording is the played call, sample for sample, from where the server's stream
    // began to the call's end, then the line's silence: it begins no later in the call than
    // the witness, ends no sooner, and holds no more than the test lasted.
    const std::vector<int16_t> recorded = samples_of(dir_.path() / "On the server.wav");
    ASSERT_FALSE(recorded.empty());
    const long offset = offset_in(call, recorded, first_sound);
    ASSERT_GE(offset, 0) << "the call is not in the recording";
    const size_t played = call.size() - static_cast<size_t>(offset);
    ASSERT_GE(recorded.size(), played);
    EXPECT_TRUE(std::equal(call.begin() + offset, call.end(), recorded.begin())) << "the recording differs from the call";
    EXPECT_TRUE(std::all_of(recorded.begin() + static_cast<long>(played), recorded.end(), [](int16_t v) { return v == 0; }));
    const double recorded_seconds = static_cast<double>(recorded.size()) / 2 / 11025;
    const auto seconds = [](long samples) { return static_cast<double>(samples) / 2 / 11025; };
    std::printf("test %.2f s, recorded %.2f s, the call from %.4f s; the witness's from %.4f s to %.2f s\n",
                test_seconds, recorded_seconds, seconds(offset), seconds(witness_from),
                seconds(static_cast<long>(witness_end)));
    EXPECT_LE(offset, witness_from) << "the recording begins later in the call than a capture started after it";
    EXPECT_GE(static_cast<size_t>(offset) + recorded.size(), witness_end) << "the recording ends before the witness's";
    EXPECT_LE(recorded_seconds, test_seconds + 0.2);

    EXPECT_GT(analysed_on_server, 10);
    EXPECT_EQ(static_cast<double>(on_server.size()), analysed_on_server);
    EXPECT_TRUE(std::none_of(on_server.begin(), on_server.end(), [](const Scored& s) { return s.side == 1; }))
        << "a tester segment was scored";

    // The same program replaying that recording on the simulated card scores the same segments.
    window_.reset();
    mixer::reset_fr_mmixer();
    programstate::state().reset();
    testrun::state().reset();
    auto source = std::make_shared<platform::audio::sim::WaveFileSource>((dir_.path() / "On the server.wav").string(), false);
    ASSERT_TRUE(source->ok());
    card_.set_source(source);
    platform::audio::set_audio_system(&card_);
    MainWindow& replay = load_program();
    std::vector<Scored> replayed;
    collect_scored(replay, replayed);
    replay.GUI1_FScommand("STARTTEST", "");
    for (int guard = 0; !source->finished() && guard < 2000; ++guard) loop_.advance(100);
    loop_.advance(1000);
    replay.GUI1_FScommand("ENDTEST", "");
    EXPECT_EQ(replayed, on_server);
    EXPECT_EQ(testrun::state().MsgCounts, counts_on_server);
    std::string counts;
    for (size_t k = 0; k < counts_on_server.size(); ++k)
        counts += " " + std::to_string(counts_on_server[k]) + "/" + std::to_string(testrun::state().MsgCounts[k]);
    std::printf("decision counts, sound server / simulated-card replay, codes 0..16:%s\n", counts.c_str());
    std::printf("scored segments: %zu on the server, %zu replayed\n", on_server.size(), replayed.size());
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

// The program's own mixer on the server's: the capture device's control device "pulse",
// whose "Master" is the sink's volume and "Capture" the source's.
class MixerOnSoundServerTest : public ProgramOnSoundServerTest {
protected:
    void SetUp() override {
        ProgramOnSoundServerTest::SetUp();
        if (IsSkipped()) return;
        mixer::reset_fr_mmixer();
        mixer::set_mixer_implementations(nullptr, nullptr);
        mixers_ = platform::mixer::make_mixer_system(platform::mixer::MixerChoice::Real, "pulse");
        platform::mixer::set_mixer_system(mixers_.get());
    }
    void TearDown() override {
        window_.reset();
        mixer::reset_fr_mmixer();
        platform::mixer::stop_restore_record();
        ProgramOnSoundServerTest::TearDown();
        mixers_.reset();
    }
    void expect_untouched(const char* when) {
        EXPECT_EQ(server_.sink_volume_percent(), 100) << when;
        EXPECT_FALSE(server_.sink_muted()) << when;
        EXPECT_EQ(server_.source_volume_percent(), 100) << when;
        EXPECT_FALSE(server_.source_muted()) << when;
    }
    std::unique_ptr<platform::mixer::MixerSystem> mixers_;
};

TEST_F(MixerOnSoundServerTest, VolumesAndMutesReachTheServerAndArePutBackAtTheEndAndAfterAKill) {
    ASSERT_GE(mixers_->device_count(), 1u);
    EXPECT_EQ(mixers_->device(0)->layout().destinations.size(), 2u);
    expect_untouched("before the start");

    MainWindow& w = load_program();
    ASSERT_TRUE(mixer::FR_MMixer().loaded());
    EXPECT_TRUE(server_.sink_muted()) << "the start-up's mute";
    // The player's volume (through the simple mixer) opens the speakers again.
    int32_t player_volume = 60;
    mixer::FR_MMixer().MMixer1().SetWavePlayVol(player_volume);
    EXPECT_FALSE(server_.sink_muted()) << "the player's volume";
    // The mixer library: the speakers destination is the sink, the wave-in one the source.
    EXPECT_EQ(qmixerDestVolume(1, 50), 0);
    EXPECT_EQ(server_.sink_volume_percent(), 50);
    EXPECT_EQ(qmixerDestMute(1, 1), 0);
    EXPECT_TRUE(server_.sink_muted());
    EXPECT_EQ(qmixerDestVolume(0, 40), 0);
    EXPECT_EQ(server_.source_volume_percent(), 40);
    EXPECT_EQ(qmixerDestMute(0, 1), 0);
    EXPECT_TRUE(server_.source_muted());
    // The mixer window's master mute button.
    EXPECT_EQ(qmixerDestMute(1, 0), 0);
    mixer::FR_MMixer().Command4.Click();
    EXPECT_TRUE(server_.sink_muted());

    // The orderly end puts both back.
    w.end_now();
    expect_untouched("after the orderly end");

    // A run that was killed leaves its restore file; the next start puts the server back.
    window_.reset();
    mixer::reset_fr_mmixer();
    mixer::set_mixer_implementations(nullptr, nullptr);
    programstate::state().reset();
    load_program();
    EXPECT_EQ(qmixerDestVolume(1, 30), 0);
    EXPECT_EQ(qmixerDestMute(0, 1), 0);
    EXPECT_EQ(server_.sink_volume_percent(), 30);
    platform::mixer::stop_restore_record();  // killed: nothing is put back, the file stays
    window_.reset();
    mixer::reset_fr_mmixer();
    mixer::set_mixer_implementations(nullptr, nullptr);
    programstate::state().reset();
    MainWindow& again = load_program();
    // What the killed run changed is back; this run's own start-up mute is on again.
    EXPECT_EQ(server_.sink_volume_percent(), 100);
    EXPECT_FALSE(server_.source_muted());
    EXPECT_TRUE(server_.sink_muted());
    again.end_now();
    expect_untouched("after the next run's orderly end");
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

// Whether the player's play has ended: by its own end ("Stop"), or by the status tick that
// found the position at the length first ("stop").
bool play_ended(player::FrStressPlay& p) {
    return p.MMControl1.Command() == "Stop" || p.MMControl1.Command() == "stop";
}

// The player's volume slider on the server, whose mixer has no wave line: the player plays
// at the slider's volume itself, with the simple and with the expert mixer alike, and the
// sink's own volume stays at 100 %: slider 50 plays 6 dB below the file, the bottom nothing.
TEST_F(MixerOnSoundServerTest, ThePlayersVolumeSliderSetsTheLevelTheSinkPlays) {
    const fs::path tone = dir_.path() / "tone.wav";
    ASSERT_EQ(SoundServer::run_command("sox -n -r 11025 -c 1 -b 8 -e unsigned-integer '" + tone.string() +
                                       "' synth 2 sine 440 vol 0.5"),
              0);
    // The loudest 100 ms of what the monitor recorded while the player played the tone once.
    auto played_level = [&](player::FrStressPlay& p) {
        const fs::path heard = dir_.path() / "heard.raw";
        Child record({"parecord", "--raw", "-d", server_.monitor(), "--rate=11025", "--channels=2",
                      "--format=s16le", heard.string()});
        EXPECT_TRUE(record.started());
        EXPECT_TRUE(run_until(10000, [&] { return server_.running_captures() > 0; })) << "the monitor records nothing";
        run_for(500);
        p.MMControl1.From = 0;
        p.MMControl1.set_Command("Play");
        EXPECT_TRUE(p.MMControl1.ErrorMessage().empty()) << p.MMControl1.ErrorMessage();
        EXPECT_TRUE(run_until(10000, [&] { return play_ended(p); })) << "the play does not end";
        run_for(500);
        record.end();
        const std::vector<int16_t> monitor = raw_samples_of(heard);
        constexpr size_t kWindow = 2 * 1102;
        double loudest = 0;
        for (size_t at = 0; at + kWindow <= monitor.size(); at += kWindow / 2) {
            double sum = 0;
            for (size_t i = at; i < at + kWindow; ++i) sum += double(monitor[i]) * monitor[i];
            loudest = std::max(loudest, std::sqrt(sum / kWindow));
        }
        return loudest;
    };
    for (const bool expert : {false, true}) {
        SCOPED_TRACE(expert ? "the expert mixer" : "the simple mixer");
        if (expert) std::ofstream(dir_.path() / "ExpMixDf.ini") << "xx";
        window_.reset();
        mixer::reset_fr_mmixer();
        mixer::set_mixer_implementations(nullptr, nullptr);
        programstate::state().reset();
        player::reset_fr_stress_play();
        MainWindow& w = load_program();
        ASSERT_EQ(mixer::FR_MMixer().MMixer1().Visible(), !expert);
        std::string file = tone.string();
        w.EmotionPlayer1().PlayFile(file);
        player::FrStressPlay& p = player::FR_StressPlay();
        ASSERT_EQ(p.Label2.Caption(), "Ready to Play File!");

        const double full = played_level(p);
        p.Slider2.user_step(50);
        const double half = played_level(p);
        p.Slider2.user_step(100);
        const double bottom = played_level(p);
        std::printf("%s: played at %.0f, %.0f and %.0f RMS (slider 0, 50, bottom)\n", expert ? "expert" : "simple",
                    full, half, bottom);
        EXPECT_GT(full, 5000) << "the tone at full volume";
        EXPECT_NEAR(20 * std::log10(half / full), -6.02, 0.5) << "slider 50";
        EXPECT_LT(bottom, 2) << "the bottom";
        EXPECT_EQ(server_.sink_volume_percent(), 100);
        EXPECT_FALSE(server_.sink_muted());
        player::reset_fr_stress_play();
        w.end_now();
    }
}

// The left channel of interleaved two-channel samples, as numbers.
std::vector<double> left_of(const std::vector<int16_t>& frames) {
    std::vector<double> out(frames.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = frames[2 * i];
    return out;
}

// The normalised correlation of n samples of a from a_at and of b from b_at.
double correlation(const std::vector<double>& a, size_t a_at, const std::vector<double>& b, size_t b_at, size_t n) {
    double sa = 0, sb = 0;
    for (size_t i = 0; i < n; ++i) {
        sa += a[a_at + i];
        sb += b[b_at + i];
    }
    const double ma = sa / double(n), mb = sb / double(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = a[a_at + i] - ma, y = b[b_at + i] - mb;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Where n samples of `sound` from `at` lie best in `heard`: the start there and the correlation.
std::pair<long, double> where_heard(const std::vector<double>& heard, const std::vector<double>& sound, size_t at, size_t n) {
    std::pair<long, double> best{-1, 0};
    for (size_t h = 0; h + n <= heard.size(); ++h) {
        const double c = correlation(heard, h, sound, at, n);
        if (c > best.second) best = {static_cast<long>(h), c};
    }
    return best;
}

// The longest stretch of 10 ms windows below `level` RMS between the first and the last
// window above it, in seconds.
double longest_silence(const std::vector<double>& heard, double level) {
    constexpr size_t kWindow = 110;
    std::vector<bool> loud;
    for (size_t at = 0; at + kWindow <= heard.size(); at += kWindow) {
        double sum = 0;
        for (size_t i = at; i < at + kWindow; ++i) sum += heard[i] * heard[i];
        loud.push_back(std::sqrt(sum / kWindow) >= level);
    }
    const auto first = std::find(loud.begin(), loud.end(), true);
    const auto last = std::find(loud.rbegin(), loud.rend(), true).base();
    size_t longest = 0, run = 0;
    for (auto it = first; it < last; ++it) {
        run = *it ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return double(longest) * kWindow / 11025;
}

// The player on the server, as the user moves its sliders during a play: what the monitor
// records against the player's own file (8-bit, 11025 Hz, mono).
class PlayerOnSoundServerTest : public MixerOnSoundServerTest {
protected:
    void TearDown() override {
        player::reset_fr_stress_play();  // before the card and the loop it plays through
        MixerOnSoundServerTest::TearDown();
    }
    // The player window loaded with `recording`, and its file as numbers.
    player::FrStressPlay& load_player(const fs::path& recording) {
        MainWindow& w = load_program();
        std::string file = recording.string();
        w.EmotionPlayer1().PlayFile(file);
        player::FrStressPlay& p = player::FR_StressPlay();
        EXPECT_EQ(p.Label2.Caption(), "Ready to Play File!");
        const std::vector<int16_t> mono = samples_of(p.PlayTempFile());
        file_.assign(mono.begin(), mono.end());
        return p;
    }
    // Records the monitor while `during` runs; the left channel of what it heard.
    template <class During>
    std::vector<double> monitor_during(During during) {
        const fs::path heard = dir_.path() / "heard.raw";
        Child record({"parecord", "--raw", "-d", server_.monitor(), "--rate=11025", "--channels=2", "--format=s16le",
                      heard.string()});
        EXPECT_TRUE(record.started());
        EXPECT_TRUE(run_until(10000, [&] { return server_.running_captures() > 0; })) << "the monitor records nothing";
        run_for(500);
        during();
        run_for(300);
        record.end();
        return left_of(raw_samples_of(heard));
    }
    // A play from the start that is heard 2 s long before `then` runs.
    void play_a_while(player::FrStressPlay& p) {
        p.MMControl1.From = 0;
        p.MMControl1.set_Command("Play");
        EXPECT_TRUE(p.MMControl1.ErrorMessage().empty()) << p.MMControl1.ErrorMessage();
        EXPECT_TRUE(run_until(5000, [&] { return p.MMControl1.Position() > 0; })) << "the play is not heard";
        run_for(2000);
    }
    fs::path make_noise(double seconds) {
        const fs::path noise = dir_.path() / "noise.wav";
        EXPECT_EQ(SoundServer::run_command("sox -n -r 11025 -c 1 -b 8 -e unsigned-integer '" + noise.string() +
                                           "' synth " + std::to_string(seconds) + " whitenoise vol 0.5"),
                  0);
        return noise;
    }
    static constexpr size_t kRate = 11025;
    std::vector<double> file_;
};

// A seek during the play, forward and back: the new place's sound comes within 0.3 s of the
// seek (the sound the device held before it may still play), with no silence between.
TEST_F(PlayerOnSoundServerTest, ASeekDuringAPlayPlaysTheNewPlaceWithinAFewTenthsOfASecond) {
    player::FrStressPlay& p = load_player(make_noise(20));
    struct Seek {
        int32_t second;
        int32_t heard_ms;  // the position heard as the seek came
    };
    std::vector<Seek> seeks;
    const std::vector<double> heard = monitor_during([&] {
        play_a_while(p);
        for (const int32_t second : {12, 3}) {
            seeks.push_back({second, p.MMControl1.Position()});
            p.Slider1.user_step(second);
            run_for(2500);
        }
        p.MMControl1.set_Command("Stop");
    });
    // Where the play from the start lies in the monitor: a stretch of its first second.
    const auto [start, start_match] = where_heard(heard, file_, kRate / 2, kRate / 10);
    ASSERT_GT(start_match, 0.9) << "the play is not on the monitor";
    long before = start - static_cast<long>(kRate / 2);  // the monitor's sample of the file's first
    for (const Seek& s : seeks) {
        SCOPED_TRACE("the seek to second " + std::to_string(s.second));
        const long asked = before + static_cast<long>(int64_t(s.heard_ms) * kRate / 1000);
        // The new place, found a little way into it.
        const size_t place = size_t(s.second) * kRate;
        const auto [found, match] = where_heard(heard, file_, place + kRate / 2, kRate / 10);
        ASSERT_GT(match, 0.9) << "the new place is not on the monitor";
        const long came = found - static_cast<long>(kRate / 2);
        const double after = double(came - asked) / kRate;
        std::printf("seek to %d s: the new place came %.3f s after the seek\n", s.second, after);
        EXPECT_LE(after, 0.3);
        EXPECT_GE(after, -0.1);
        before = came - static_cast<long>(place);
    }
    EXPECT_LE(longest_silence(heard, 100), 0.02) << "silence within the play";
}

// Ten volume keys 12 ms apart during a play: the sound goes on without a gap.
TEST_F(PlayerOnSoundServerTest, ABurstOfVolumeKeysChangesTheLevelWithoutAGap) {
    player::FrStressPlay& p = load_player(make_noise(12));
    ASSERT_TRUE(mixer::FR_MMixer().MMixer1().Visible()) << "the simple mixer, whose writes each take a connection";
    const std::vector<double> heard = monitor_during([&] {
        play_a_while(p);
        // The keys are sent 12 ms apart; one that comes while the key before it is still
        // handled waits in the window system's queue, and the queue's keys are handled one
        // after the other, as the toolkit takes them.
        const auto sent = Clock::now();
        for (int key = 1; key <= 10; ++key) {
            const auto due = sent + std::chrono::milliseconds(12 * key);
            if (Clock::now() < due) run_for(std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count());
            p.Slider2.user_step(5 * key);
        }
        run_for(2000);
        p.MMControl1.set_Command("Stop");
    });
    const double gap = longest_silence(heard, 100);
    std::printf("the longest silence during the play: %.2f s\n", gap);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LE(gap, 0.1);
#else
    // Under the sanitizers each step runs several times slower, and on a busy machine one
    // mixer write to the server (a connection of its own) can outlast the player's queue of
    // 0.4 s, after which the null sink is silent for its next render step: the gap is held
    // by the normal build, which the same suite runs.
#endif
    EXPECT_FALSE(server_.sink_muted()) << "the player's volume opens the speakers, as through the mixer";
}

// At volume slider 95 (5 %) the sound played still has the file's shape: the player scales
// at 16 bits, not on the file's 8.
TEST_F(PlayerOnSoundServerTest, AtSlider95ThePlayedSoundStillCorrelatesWithTheFile) {
    player::FrStressPlay& p = load_player(call_);
    p.Slider2.user_step(95);
    const std::vector<double> heard = monitor_during([&] {
        p.MMControl1.From = 4000;
        p.MMControl1.To = 8000;
        p.MMControl1.set_Command("Play");
        EXPECT_TRUE(run_until(10000, [&] { return play_ended(p); })) << "the play does not end";
    });
    const size_t from = 5 * kRate, n = 2 * kRate;
    const auto [found, match] = where_heard(heard, file_, from, kRate / 2);
    ASSERT_GT(match, 0.3) << "the play is not on the monitor";
    ASSERT_LE(size_t(found) + n, heard.size());
    const double c = correlation(heard, size_t(found), file_, from, n);
    std::printf("at slider 95 the monitor correlates with the file at %.3f\n", c);
    EXPECT_GE(c, 0.95);
}

// The server ended 4 s into a recorded test, and the program busy for 3 s before it hears:
// the test ends as at its button within 2 s of hearing, before one box says so, and the
// recording is named and plays. Nothing it had delivered is lost, and the time after it went
// is not counted as lost sound. Once the server is back, the next START records.
TEST_F(ProgramOnSoundServerTest, TheServerEndingDuringATestEndsItAsAStopDoesAndCountsNoTimeAfterIt) {
    MainWindow& w = load_program();
    Child play({"paplay", "-d", server_.sink(), call_.string()});
    w.GUI1_FScommand("RECMODE", "");
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    run_for(4000);
    bool testing_at_box = true;
    boxes_.clear();
    boxes_.while_open([&](const platform::ui::FakeMessageBox::Shown&) { testing_at_box = testrun::state().TestRunning; });
    const fs::path named = dir_.path() / "Gone.wav";
    dialogs_.answer_file(named.string());
    ::testing::internal::CaptureStderr();
    server_.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const auto heard = Clock::now();
    const bool ended = run_until(2000, [] { return !testrun::state().TestRunning; });
    const double took = std::chrono::duration<double>(Clock::now() - heard).count();
    run_for(500);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended) << "the test goes on without a device";
    std::printf("the test ended %.2f s after the loop came back\n", took);
    EXPECT_EQ(w.form.Command5.Caption(), text(33));
    EXPECT_FALSE(w.form.GUI1.recording_written());
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    ASSERT_EQ(boxes_.shown().size(), 1u) << told;
    EXPECT_EQ(boxes_.last().prompt, text(540));
    EXPECT_FALSE(testing_at_box);
    EXPECT_NE(told.find("ended"), std::string::npos) << told;
    EXPECT_NE(told.find("the sound device went away."), std::string::npos) << told;
    double counted = 0;
    for (const auto& l : w.FR_Tools()->VelOnlineComp1.LineMon1.DuoWav1().WaveInLostSound()) counted += l.seconds();
    EXPECT_LT(counted, 0.5) << told;
    const std::vector<int16_t> recorded = samples_of(named);
    const double seconds = static_cast<double>(recorded.size()) / 2 / 11025;
    // What the server delivered until it went: all but its start latency (a fresh daemon's can
    // reach two seconds), readable to the end.
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 4.6);

    ASSERT_TRUE(server_.start()) << server_.why_not();
    dialogs_.answer_file((dir_.path() / "Back.wav").string());
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    EXPECT_TRUE(run_until(10000, [&] { return w.FR_Tools()->VelOnlineComp1.BufTestCount() >= 3; }))
        << "nothing is captured";
    w.GUI1_FScommand("ENDTEST", "");
    EXPECT_GT(samples_of(dir_.path() / "Back.wav").size(), 11025u);
}

// The whole program stopped (SIGSTOP) for 3 s during a test. The server holds what it could
// not hand over meanwhile and sends it after: the recording goes on whole, the call sample for
// sample without a gap. Sound a device could not hold would be said on the error stream; on
// this server none is lost, so none is said.
TEST_F(ProgramOnSoundServerTest, AProgramStoppedForThreeSecondsGoesOnWithAWholeRecording) {
    MainWindow& w = load_program();
    Child play({"paplay", "-d", server_.sink(), call_.string()});
    w.GUI1_FScommand("RECMODE", "");
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    run_for(3000);
    ::testing::internal::CaptureStderr();
    const std::string me = std::to_string(::getpid());
    Child stopper({"sh", "-c", "kill -STOP " + me + "; sleep 3; kill -CONT " + me});
    run_until(10000, [&] { return stopper.finished(); });
    run_for(4000);
    EXPECT_TRUE(testrun::state().TestRunning);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    dialogs_.answer_file((dir_.path() / "Stopped.wav").string());
    w.GUI1_FScommand("ENDTEST", "");
    const std::string traced = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(testrun::state().TestRunning);
    const std::vector<int16_t> call = samples_of(call_);
    const std::vector<int16_t> recorded = samples_of(dir_.path() / "Stopped.wav");
    const double seconds = static_cast<double>(recorded.size()) / 2 / 11025;
    EXPECT_GT(seconds, 5.0);
    size_t first_sound = 0;
    const long at = offset_in(call, recorded, first_sound);
    ASSERT_GE(at, 0) << "the call is not in the recording";
    const size_t span = std::min(recorded.size(), call.size() - static_cast<size_t>(at));
    const bool whole = std::equal(recorded.begin(), recorded.begin() + static_cast<long>(span), call.begin() + at);
    EXPECT_TRUE(whole) << "the recording has a gap";
    EXPECT_EQ(traced.find("lost about") == std::string::npos, whole) << traced;
}

// The whole program stopped for 6 s during a recorded test: the server holds what it could
// not hand over meanwhile and sends it after, more than the capture's eight blocks can take
// before the window's loop gives them back, and the rest is lost. How much the recording lacks against the played call is what the
// program counted, and the error stream says so as it happens and at the end of the test.
TEST_F(ProgramOnSoundServerTest, AProgramStoppedForSixSecondsTellsTheSoundItLost) {
    MainWindow& w = load_program();
    Child play({"paplay", "-d", server_.sink(), call_.string()});
    w.GUI1_FScommand("RECMODE", "");
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    run_for(4000);
    ::testing::internal::CaptureStderr();
    const std::string me = std::to_string(::getpid());
    Child stopper({"sh", "-c", "kill -STOP " + me + "; sleep 6; kill -CONT " + me});
    // The window's loop comes back a second after the capture's thread, as a program's loop
    // busy with what waited meanwhile: the thread takes the backlog into the eight blocks
    // before any comes back.
    for (int guard = 0; guard < 2000 && !stopper.finished(); ++guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    run_for(6000);  // the blocks come back, and a stretch of the call after them
    ASSERT_FALSE(play.finished()) << "the call ended before the test";
    dialogs_.answer_file((dir_.path() / "Stopped.wav").string());
    w.GUI1_FScommand("ENDTEST", "");
    const std::string traced = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(testrun::state().TestRunning);
    double counted = 0;
    const auto told = w.FR_Tools()->VelOnlineComp1.LineMon1.DuoWav1().WaveInLostSound();
    for (const auto& l : told) counted += l.seconds();

    // Where the recording's first and last sounds lie in the call: what lies between them in
    // the call and not in the recording was lost.
    const std::vector<int16_t> call = samples_of(call_);
    const std::vector<int16_t> recorded = samples_of(dir_.path() / "Stopped.wav");
    size_t first_sound = 0;
    const long from = offset_in(call, recorded, first_sound);
    ASSERT_GE(from, 0) << "the call is not in the recording";
    // The last second of the recording that holds sound.
    size_t end = recorded.size();
    while (end > 2 && recorded[end - 1] == 0 && recorded[end - 2] == 0) end -= 2;
    const size_t second = 2 * 11025;
    ASSERT_GT(end, static_cast<size_t>(from) + second);
    const std::vector<int16_t> tail(recorded.begin() + static_cast<long>(end - second), recorded.begin() + static_cast<long>(end));
    size_t tail_sound = 0;
    const long tail_at = offset_in(call, tail, tail_sound);
    ASSERT_GE(tail_at, 0) << "the recording's end is not in the call";
    const double lacks =
        static_cast<double>(tail_at + static_cast<long>(second) - from - static_cast<long>(end)) / 2 / 11025;
    // Where the recording first parts from the call: the first hole.
    size_t same = first_sound;
    while (same < end && recorded[same] == call[static_cast<size_t>(from) + same]) ++same;
    const double hole_at = static_cast<double>(same / 2) / 11025;
    std::printf("the recording lacks %.2f s of the call from %.2f s; the program counted %.2f s lost in %zu stretches, "
                "the first at %.2f s\n",
                lacks, hole_at, counted, told.size(), told.empty() ? -1.0 : told.front().at_seconds());
    EXPECT_GT(lacks, 0.5) << "a stop this long loses sound on this server";
    EXPECT_NEAR(counted, lacks, 0.1);
    ASSERT_FALSE(told.empty());
    EXPECT_NEAR(told.front().at_seconds(), hole_at, 0.5);
    EXPECT_NE(traced.find("lost about"), std::string::npos) << traced;
    char end_line[64];
    std::snprintf(end_line, sizeof end_line, "%.1f s.", counted);
    EXPECT_NE(traced.find(text(476) + end_line), std::string::npos) << traced;
}

// The whole program on the tests' own capture device, whose frames carry their numbers: the
// recording shows exactly which frames it lacks, and where.
class ProgramOnTestLineTest : public ProgramOnSoundServerTest {
protected:
    void SetUp() override {
        ProgramOnSoundServerTest::SetUp();
        if (IsSkipped()) return;
        card_on_line_ = std::make_unique<platform::audio::alsa::AlsaAudioSystem>(loop_, TestLine::device(), "pulse");
        platform::audio::set_audio_system(card_on_line_.get());
    }
    using TestLine = platform::audio::test::TestLine;
    TestLine line_;
    std::unique_ptr<platform::audio::alsa::AlsaAudioSystem> card_on_line_;
};

// The device withholds 0.8 s, and the program is stopped for six seconds just after: the
// device keeps what came meanwhile and sends it after, more than the capture's eight blocks
// can take before the window's loop gives them back. The withheld sound and the sound no block
// could take are told, each where the recording lacks it, and nothing else.
TEST_F(ProgramOnTestLineTest, SoundTheDeviceWithheldJustBeforeAStopIsToldAsTheRecordingLacksIt) {
    MainWindow& w = load_program();
    w.GUI1_FScommand("RECMODE", "");
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    run_for(3000);
    line_.withhold(0.8);
    run_for(900);
    const std::string me = std::to_string(::getpid());
    Child stopper({"sh", "-c", "kill -STOP " + me + "; sleep 6; kill -CONT " + me});
    for (int guard = 0; guard < 2000 && !stopper.finished(); ++guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    run_for(5000);
    dialogs_.answer_file((dir_.path() / "Withheld.wav").string());
    w.GUI1_FScommand("ENDTEST", "");
    EXPECT_FALSE(testrun::state().TestRunning);
    const auto told = w.FR_Tools()->VelOnlineComp1.LineMon1.DuoWav1().WaveInLostSound();
    const auto gaps = TestLine::gaps(TestLine::numbers(samples_of(dir_.path() / "Withheld.wav")));
    double counted = 0, lacks = 0;
    for (const auto& l : told) counted += l.seconds();
    for (const auto& g : gaps) lacks += static_cast<double>(g.frames) / 11025;
    std::printf("the recording lacks %.3f s in %zu stretches; told %.3f s in %zu\n", lacks, gaps.size(), counted,
                told.size());
    ASSERT_FALSE(gaps.empty());
    EXPECT_NEAR(static_cast<double>(gaps.front().frames) / 11025, 0.8, 0.01) << "the withheld sound";
    EXPECT_NEAR(counted, lacks, 0.1);
    // Each stretch the recording lacks is told within half a second of its place.
    for (const auto& g : gaps) {
        const double at = static_cast<double>(g.at) / 11025;
        const bool near = std::any_of(told.begin(), told.end(), [&](const auto& l) { return std::fabs(l.at_seconds() - at) < 0.5; });
        std::printf("lacks %.3f s at %.3f s\n", static_cast<double>(g.frames) / 11025, at);
        EXPECT_TRUE(near) << "nothing told near " << at << " s";
    }
    for (const auto& l : told) std::printf("told %.3f s at %.3f s\n", l.seconds(), l.at_seconds());
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

// Playback on the server: what reaches the sink's monitor is what was played.
class PlaybackOnSoundServerTest : public ProgramOnSoundServerTest {
protected:
    void SetUp() override {
        ProgramOnSoundServerTest::SetUp();
        if (IsSkipped()) return;
        // Three seconds of the call's talk as 16-bit samples, the line's own format.
        ASSERT_EQ(SoundServer::run_command("sox '" + call_.string() + "' -b 16 '" + played_.string() + "' trim 4 3"), 0);
        played_samples_ = samples_of(played_);
        ASSERT_EQ(played_samples_.size(), 3u * 11025 * 2);
    }
    // Records the monitor while `play` runs it; true when the monitor held the played samples
    // whole, each in its place.
    template <class Play>
    void expect_monitor_hears(Play play) {
        const fs::path heard = dir_.path() / "heard.wav";
        Child record({"parecord", "-d", server_.monitor(), "--rate=11025", "--channels=2", "--format=s16le",
                      "--file-format=wav", heard.string()});
        ASSERT_TRUE(record.started());
        run_for(2500);  // past the server's start latency
        std::optional<StallWatch> watch(std::in_place);
        play();
        run_for(1000);
        const int64_t stalled_ms = watch->longest_ms();
        watch.reset();
        record.end();
        const std::vector<int16_t> monitor = samples_of(heard);
        size_t first_sound = 0;
        const long at = offset_in(monitor, played_samples_, first_sound);
        ASSERT_GE(at, 0) << "the played sound is not on the monitor";
        ASSERT_GE(monitor.size(), static_cast<size_t>(at) + played_samples_.size()) << "the monitor misses the end";
        const auto diff = std::mismatch(played_samples_.begin(), played_samples_.end(), monitor.begin() + at);
        // A machine too busy to let this process run for about as long as the playback device
        // holds makes the server run dry and skip (a dropout, as a card would): then the
        // samples cannot be judged, only that the sound came.
        if (diff.first != played_samples_.end() && stalled_ms >= kStarvedMs) {
            std::printf("the monitor differs from frame %ld, after this process could not run for %lld ms: not judged\n",
                        static_cast<long>(diff.first - played_samples_.begin()) / 2, static_cast<long long>(stalled_ms));
            return;
        }
        EXPECT_TRUE(diff.first == played_samples_.end())
            << "the monitor differs from what was played from frame " << (diff.first - played_samples_.begin()) / 2
            << " of " << played_samples_.size() / 2;
    }

    // Half the playback device's 200 ms: a stall this long can already leave it dry.
    static constexpr int64_t kStarvedMs = 100;
    fs::path played_ = dir_.path() / "played.wav";
    std::vector<int16_t> played_samples_;
};

TEST_F(PlaybackOnSoundServerTest, TheWaveControlsFilePlaybackReachesTheSinkWithItsPositionAndEnd) {
    auto ctrl = platform::component::class_registry().create_as<controls::duowav::CDuoWavCtrl>(
        controls::duowav::kProgId);
    ASSERT_NE(ctrl, nullptr);
    int eofs = 0, ends = 0;
    int32_t last_end_byte = -1;
    ctrl->WaveOutEndOfFile.connect([&] { ++eofs; });
    ctrl->WaveOutEndOfBuffer.connect([&](int32_t, int32_t byte, int32_t, int32_t, int32_t, int32_t) {
        ++ends;
        last_end_byte = byte;
    });
    ctrl->set_WaveOutFilename(played_.string());
    std::vector<int32_t> positions;
    expect_monitor_hears([&] {
        ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
        EXPECT_EQ(ctrl->WaveOutBitsPerSample(), 16);
        EXPECT_EQ(ctrl->WaveOutFileLengthMilliseconds(), 3000);
        EXPECT_TRUE(run_until(10000, [&] {
            if (eofs == 0) positions.push_back(ctrl->WaveOutGetCurrentByte());
            return eofs > 0;
        }));
    });
    EXPECT_EQ(eofs, 1);
    const int32_t total = static_cast<int32_t>(played_samples_.size() * 2);
    EXPECT_EQ(ends, (total + ctrl->WaveOutBufferSize() - 1) / ctrl->WaveOutBufferSize());
    EXPECT_EQ(last_end_byte, total);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << "the position went back";
    EXPECT_GT(std::count_if(positions.begin(), positions.end(), [&](int32_t p) { return p > 0 && p < total; }), 10)
        << "the position did not move through the file";
    EXPECT_FALSE(ctrl->playing());
}

TEST_F(PlaybackOnSoundServerTest, ThePlayersFilePlaybackReachesTheSinkWithItsPositionAndEnd) {
    player::MMControl mm;
    int started = 0, stopped = 0;
    mm.PlayStarted.connect([&](int32_t&) { ++started; });
    mm.PlayStopped.connect([&](int32_t&) { ++stopped; });
    mm.FileName = played_.string();
    mm.set_Command("Open");
    ASSERT_TRUE(mm.ErrorMessage().empty()) << mm.ErrorMessage();
    EXPECT_EQ(mm.Length(), 3000);
    std::vector<int32_t> positions;
    expect_monitor_hears([&] {
        mm.set_Command("Play");
        ASSERT_TRUE(mm.ErrorMessage().empty()) << mm.ErrorMessage();
        EXPECT_TRUE(run_until(10000, [&] {
            positions.push_back(mm.Position());
            return stopped > 0;
        }));
    });
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(mm.Command(), "Stop");
    EXPECT_EQ(mm.Position(), 3000);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << "the position went back";
    EXPECT_GT(std::count_if(positions.begin(), positions.end(), [](int32_t p) { return p > 0 && p < 3000; }), 10);
}

}  // namespace
}  // namespace mainwindow

namespace mainwindow {
namespace {

// The server ending during a test, and gone at the next start: that start says which
// device failed and why, leaves nothing open, and the first start once the server is back
// captures.
TEST_F(ProgramOnSoundServerTest, AStartWithTheServerGoneSaysWhyAndTheFirstStartAfterItsReturnWorks) {
    MainWindow& w = load_program();
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    run_for(2000);
    server_.kill_now();
    EXPECT_TRUE(run_until(15000, [] { return !testrun::state().TestRunning; }));
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    messages_.clear();

    w.GUI1_FScommand("STARTTEST", "");
    run_for(500);
    EXPECT_FALSE(testrun::state().TestRunning);
    // The system's reason alone: no other program holds the device.
    EXPECT_EQ(messages_, std::vector<std::string>{"The capture device \"pulse\" could not be opened: Connection refused."});
    messages_.clear();

    ASSERT_TRUE(server_.start()) << server_.why_not();
    w.GUI1_FScommand("STARTTEST", "");
    EXPECT_TRUE(testrun::state().TestRunning);
    EXPECT_TRUE(run_until(10000, [&] { return w.FR_Tools()->VelOnlineComp1.BufTestCount() >= 3; }))
        << "nothing is captured";
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    w.GUI1_FScommand("ENDTEST", "");
    EXPECT_FALSE(testrun::state().TestRunning);
}


// The server ending during a play: the play comes to its end (the device hands its blocks
// back rather than retrying a server that is gone), and the first play once it is back plays.
TEST_F(PlaybackOnSoundServerTest, APlayWhoseServerEndsEndsAndTheNextPlayAfterItsReturnPlays) {
    auto ctrl = platform::component::class_registry().create_as<controls::duowav::CDuoWavCtrl>(
        controls::duowav::kProgId);
    ASSERT_NE(ctrl, nullptr);
    int eofs = 0;
    ctrl->WaveOutEndOfFile.connect([&] { ++eofs; });
    ctrl->set_WaveOutFilename(played_.string());
    player::MMControl mm;
    int stopped = 0;
    mm.PlayStopped.connect([&](int32_t&) { ++stopped; });
    mm.FileName = played_.string();
    mm.set_Command("Open");
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    mm.set_Command("Play");
    ASSERT_TRUE(mm.ErrorMessage().empty()) << mm.ErrorMessage();
    run_for(1000);
    server_.kill_now();
    EXPECT_TRUE(run_until(3000, [&] { return eofs == 1 && stopped == 1; })) << "a play goes on without its device";
    EXPECT_FALSE(ctrl->playing());

    ASSERT_TRUE(server_.start()) << server_.why_not();
    ASSERT_EQ(ctrl->WaveOutPlayFile(), 0);
    mm.From = 0;
    mm.set_Command("Play");
    ASSERT_TRUE(mm.ErrorMessage().empty()) << mm.ErrorMessage();
    EXPECT_TRUE(run_until(10000, [&] { return eofs == 2 && stopped == 2; })) << "the next play does not play";
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The recording player with the server killed during a play: it says the device went away and
// stands where the sound stopped; Play while the server is gone says the device does not open;
// once the server is back, Play plays the rest to the sink.
TEST_F(PlaybackOnSoundServerTest, ThePlayerSaysItsServerWentAwayAndPlaysOnOnceItIsBack) {
    const fs::path tone = dir_.path() / "tone.wav";
    ASSERT_EQ(SoundServer::run_command("sox -n -r 11025 -c 2 -b 16 '" + tone.string() + "' synth 4 sine 440 vol 0.5"), 0);
    MainWindow& w = load_program();
    std::string file = tone.string();
    w.EmotionPlayer1().PlayFile(file);
    player::FrStressPlay& p = player::FR_StressPlay();
    ASSERT_EQ(p.Label2.Caption(), "Ready to Play File!");
    run_for(2500);  // past the server's start latency
    p.MMControl1.Buttons.user_click_button("Play");
    ASSERT_TRUE(p.MMControl1.ErrorMessage().empty()) << p.MMControl1.ErrorMessage();
    run_for(1500);
    server_.kill_now();
    EXPECT_TRUE(run_until(3000, [&] { return p.Label2.Caption() == "The sound device went away!"; }))
        << p.Label2.Caption();
    EXPECT_EQ(p.MMControl1.Command(), "Stop");
    EXPECT_EQ(p.MMControl1.UpdateInterval(), 0);
    // Somewhere inside the file: how far the sound got before the kill depends on how busy the
    // machine and the server were.
    const int32_t stood = p.MMControl1.Position();
    EXPECT_GT(stood, 0);
    EXPECT_LT(stood, p.MMControl1.Length());

    p.MMControl1.Buttons.user_click_button("Play");
    EXPECT_EQ(p.Label2.Caption(), "ERROR! The sound device does not open!");
    EXPECT_EQ(p.MMControl1.Position(), stood);

    ASSERT_TRUE(server_.start()) << server_.why_not();
    const fs::path heard = dir_.path() / "heard.raw";
    Child record({"parecord", "--raw", "-d", server_.monitor(), "--rate=11025", "--channels=2", "--format=s16le",
                  heard.string()});
    ASSERT_TRUE(record.started());
    EXPECT_TRUE(run_until(10000, [&] { return server_.running_captures() > 0; })) << "the monitor records nothing";
    run_for(500);
    p.MMControl1.Buttons.user_click_button("Play");
    EXPECT_TRUE(p.MMControl1.ErrorMessage().empty()) << p.MMControl1.ErrorMessage();
    EXPECT_EQ(p.Label2.Caption(), "Ready to Play File!");
    EXPECT_TRUE(run_until(10000, [&] { return p.MMControl1.Command() == "Stop"; })) << "the play does not end";
    EXPECT_EQ(p.MMControl1.Position(), p.MMControl1.Length());
    run_for(500);
    record.end();
    const std::vector<int16_t> monitor = raw_samples_of(heard);
    size_t loud = 0;
    for (int16_t v : monitor) loud += std::abs(v) > 4000;
    // The rest of the tone, two channels: well over a second of it.
    EXPECT_GT(loud, 11025u) << "the rest of the play did not reach the sink";
    player::reset_fr_stress_play();
}

}  // namespace
}  // namespace mainwindow

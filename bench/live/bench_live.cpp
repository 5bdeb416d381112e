// Replays a call file, repeated, through the live road as fast as the virtual clock allows,
// and times a plain `sox FILE -n stat` pass over a file of the same looped length in the
// same run, as a yardstick: the road should cost close to one such pass.
//
//   bench_live [-m MINUTES] [-r ROUNDS] [CALL.wav ...]
//
// Without files it plays the two bundled calls; an hour of each by default, three rounds, of
// which the fastest counts. Wall and processor time are both given: on a busy machine the
// processor time is the steadier yardstick.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "controls/duowav/duo_wav_messages.h"
#include "live/duowav_capture.h"
#include "bench/live/bench_folder.h"
#include "bench/live/timed_wave_in.h"
#include "live/vel_online_compb.h"
#include "programstate/fake_main_window.h"
#include "programstate/main_state.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/basic/program_folder.h"
#include "platform/component/class_registry.h"
#include "platform/component/shared_library.h"
#include "platform/ui/fake_event_loop.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::audio::sim::WaveFileSource;

using bench::TimedWaveIn;

// The recorded call fixtures (espeak-made, turns of subject and tester): the short kind
// one, and the one with long turns, a noise floor and a louder tester.
constexpr const char* kCalls[] = {"call.wav", "call_long_turns.wav"};
constexpr int32_t kRate = 11025;
constexpr int32_t kFramesPerBuffer = 5500;

extern "C" char** environ;

struct Figures {
    size_t buffers = 0;
    int subject = 0, tester = 0, scored = 0, messages = 0;
    double wall = 0, median = 0, worst = 0;
    double cpu = 0;       // seconds of processor time, user and system, over the same span
    double handling = 0;  // seconds in the buffer handler: the line monitor and all it drives
};

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double seconds_of(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Wall and processor seconds of one run of a program.
struct Timing {
    double wall = -1, cpu = -1;
};

// Plays one call, repeated for as long as the run lasts, into a test with recording.
bool run_call(const std::string& path, double minutes, const std::filesystem::path& dir, Figures& f) {
    auto source = std::make_shared<WaveFileSource>(path, true);
    if (!source->ok()) {
        std::fprintf(stderr, "cannot read the call %s (a RIFF WAVE PCM file)\n", path.c_str());
        return false;
    }
    if (source->sample_rate() != kRate) {
        std::fprintf(stderr, "%s: %u samples per second; the road captures at %d\n", path.c_str(),
                     source->sample_rate(), kRate);
        return false;
    }
    platform::ui::FakeEventLoop loop;
    platform::ui::set_event_loop(&loop);
    platform::audio::sim::SimAudioSystem card(loop);
    card.set_source(source);
    platform::audio::set_audio_system(&card);
    controls::duowav::set_message_box([&](const std::string&, const std::string&) { ++f.messages; });
    programstate::state().reset();
    programstate::FakeMainWindow window;
    programstate::set_main_window(&window);

    auto timed = std::make_unique<TimedWaveIn>(live::make_duowav_capture());
    TimedWaveIn& capture = *timed;
    {
        live::VelOnlineCompb comp(std::move(timed));
        comp.SegmentDetected8.connect([&](auto&, auto&, auto&, auto&, auto&, auto&, auto& side, auto& msgx, auto&,
                                          auto&, auto&, auto&, auto&, auto&, auto&) {
            (platform::basic::cint(side) == 1 ? f.tester : f.subject) += 1;
            if (!msgx.is_empty() && platform::basic::cint(msgx) > 0) ++f.scored;
        });
        platform::basic::Variant d(32), o(0), bg(4), pref(0);
        platform::basic::Variant d2(32), o2(0), bg2(4);
        double vorn = 3;
        bool use_vorn = true;
        comp.Initalize(d, d2, o, o2, bg, bg2, vorn, pref, use_vorn);

        int32_t size = 8000;
        std::string rec = (dir / "Temp.wav").string();
        const auto start = Clock::now();
        const double cpu_start = process_cpu_seconds();
        comp.StartOnline(size, rec);
        const int64_t total_ms = static_cast<int64_t>(minutes * 60000);
        for (int64_t t = 0; t < total_ms; t += 1000) loop.advance(1000);
        comp.CloseOnline();
        f.cpu = process_cpu_seconds() - cpu_start;
        f.wall = std::chrono::duration<double>(Clock::now() - start).count();
        // The next round's recording starts from no file, as this one did.
        std::error_code gone;
        std::filesystem::remove(rec, gone);
    }
    auto times = capture.times;
    std::sort(times.begin(), times.end());
    f.buffers = times.size();
    for (double t : times) f.handling += t / 1000.0;
    f.median = times.empty() ? 0 : times[times.size() / 2];
    f.worst = times.empty() ? 0 : times.back();
    programstate::set_main_window(nullptr);
    controls::duowav::set_message_box(nullptr);
    platform::audio::set_audio_system(nullptr);
    platform::ui::set_event_loop(nullptr);
    return true;
}

// Runs a program (no shell) with its output thrown away; its wall and processor seconds,
// or -1 when it could not be run or failed.
Timing run_timed(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime)};
}

// The call repeated to exactly `frames` frames, in its own format, made once with sox.
bool make_looped(const std::string& call, size_t call_frames, size_t frames, const std::filesystem::path& out) {
    const size_t repeats = call_frames == 0 ? 0 : (frames + call_frames - 1) / call_frames;
    return run_timed({"sox", call, out.string(), "repeat", std::to_string(repeats > 0 ? repeats - 1 : 0), "trim",
                      "0", std::to_string(frames) + "s"}).wall >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    double minutes = 60.0;
    int rounds = 3;
    std::vector<std::string> calls;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-m") == 0 && i + 1 < argc) {
            minutes = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "-r") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: bench_live [-m MINUTES] [-r ROUNDS] [CALL.wav ...]\n");
            return 2;
        } else {
            calls.emplace_back(argv[i]);
        }
    }
    if (minutes <= 0 || rounds < 1) {
        std::fprintf(stderr, "bench_live: the minutes must be above 0 and the rounds at least 1\n");
        return 2;
    }
    if (calls.empty())
        for (const char* name : kCalls) calls.push_back(std::string(QV_SOURCE_DIR) + "/live/fixtures/" + name);

    const bench::BenchProgramFolder folder("qv_bench_live_");
    if (!folder.ok()) return 1;
    const fs::path dir = folder.path();
    const fs::path looped = dir / "looped.wav";
    int rc = 0;
    for (const auto& path : calls) {
        // Road and sox take turns, so that both see the same load on the machine; the
        // fastest round of each counts.
        Figures f;
        double sox = -1, sox_cpu = -1, road_cpu = -1;
        bool sox_ok = true;
        for (int round = 0; round < rounds; ++round) {
            Figures g;
            if (!run_call(path, minutes, dir, g)) {
                rc = 1;
                break;
            }
            if (round == 0 || g.wall < f.wall) f = g;
            if (round == 0 || g.cpu < road_cpu) road_cpu = g.cpu;
            if (round == 0) {
                const WaveFileSource original(path, false);
                sox_ok = make_looped(path, original.frame_count(), g.buffers * kFramesPerBuffer, looped);
            }
            const Timing t = sox_ok ? run_timed({"sox", looped.string(), "-n", "stat"}) : Timing{};
            sox_ok = sox_ok && t.wall > 0;
            if (sox_ok && (sox < 0 || t.wall < sox)) sox = t.wall;
            if (sox_ok && (sox_cpu < 0 || t.cpu < sox_cpu)) sox_cpu = t.cpu;
        }
        std::error_code gone;
        fs::remove(looped, gone);
        if (f.buffers == 0) continue;
        const size_t frames = f.buffers * kFramesPerBuffer;
        const double audio = static_cast<double>(frames) / kRate;
        const double road_rtf = f.wall > 0 ? audio / f.wall : 0.0;
        std::printf("%s: %.1f min of call, %zu buffers, %d subject and %d tester segments, %d scored (best of %d)\n",
                    fs::path(path).filename().c_str(), audio / 60, f.buffers, f.subject, f.tester, f.scored, rounds);
        std::printf("  road: wall %.3f s, real-time factor %.1f; processor %.3f s\n", f.wall, road_rtf, road_cpu);
        std::printf("  per buffer (499 ms of sound): median %.3f ms, max %.3f ms\n", f.median, f.worst);
        if (f.messages) std::printf("  capture control messages: %d\n", f.messages);
        if (!sox_ok) {
            std::printf("  sox: could not be run (is it installed?)\n");
            rc = 1;
            continue;
        }
        std::printf("  sox FILE -n stat: wall %.3f s, real-time factor %.1f; processor %.3f s\n", sox, audio / sox,
                    sox_cpu);
        std::printf("  the road costs %.2f sox passes (by processor time %.2f)\n", f.wall / sox,
                    sox_cpu > 0 ? road_cpu / sox_cpu : 0.0);
        // Without the simulated card and the recording write, which run outside the handler.
        std::printf("  buffer handling alone: %.3f s, real-time factor %.1f, %.2f sox passes\n", f.handling,
                    f.handling > 0 ? audio / f.handling : 0.0, f.handling / sox);
    }
    return rc;
}

// Replays each generated call, repeated, through the live road as fast as the virtual clock allows.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "controls/duowav/duo_wav_messages.h"
#include "live/duowav_capture.h"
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

struct Figures {
    size_t buffers = 0;
    int subject = 0, tester = 0, scored = 0, messages = 0;
    double wall = 0, median = 0, worst = 0;
};

// Plays one call, repeated for as long as the run lasts, into a test with recording.
bool run_call(const std::string& name, double minutes, const std::filesystem::path& dir, Figures& f) {
    platform::ui::FakeEventLoop loop;
    platform::ui::set_event_loop(&loop);
    platform::audio::sim::SimAudioSystem card(loop);
    auto source = std::make_shared<WaveFileSource>(std::string(QV_SOURCE_DIR) + "/live/fixtures/" + name, true);
    if (!source->ok()) {
        std::fprintf(stderr, "cannot read the call fixture %s\n", name.c_str());
        platform::ui::set_event_loop(nullptr);
        return false;
    }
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
        comp.StartOnline(size, rec);
        const int64_t total_ms = static_cast<int64_t>(minutes * 60000);
        for (int64_t t = 0; t < total_ms; t += 1000) loop.advance(1000);
        comp.CloseOnline();
        f.wall = std::chrono::duration<double>(Clock::now() - start).count();
    }
    auto times = capture.times;
    std::sort(times.begin(), times.end());
    f.buffers = times.size();
    f.median = times.empty() ? 0 : times[times.size() / 2];
    f.worst = times.empty() ? 0 : times.back();
    programstate::set_main_window(nullptr);
    controls::duowav::set_message_box(nullptr);
    platform::audio::set_audio_system(nullptr);
    platform::ui::set_event_loop(nullptr);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const double minutes = argc > 1 ? std::atof(argv[1]) : 60.0;

    std::string pattern = (fs::temp_directory_path() / "qv_bench_live_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    platform::basic::set_program_folder(dir);
    platform::component::class_registry().register_library(platform::component::executable_folder() /
                                                           "libduowav.so");
    int rc = 0;
    for (const char* name : kCalls) {
        Figures f;
        if (!run_call(name, minutes, dir, f)) {
            rc = 1;
            continue;
        }
        const double audio = static_cast<double>(f.buffers) * 5500.0 / 11025.0;
        std::printf("%s: %.1f min of call, %zu buffers, %d subject and %d tester segments, %d scored\n", name,
                    audio / 60, f.buffers, f.subject, f.tester, f.scored);
        std::printf("  wall %.2f s, real-time factor %.1f\n", f.wall, f.wall > 0 ? audio / f.wall : 0.0);
        std::printf("  per buffer (499 ms of sound): median %.3f ms, max %.3f ms\n", f.median, f.worst);
        if (f.messages) std::printf("  capture control messages: %d\n", f.messages);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}

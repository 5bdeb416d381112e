// Eight simulated hours of a recording test: does memory stay flat after the first hour,
// does every list the program keeps stay bounded, and is the last hour's buffer handled
// as fast as the first hour's?
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/live/bench_folder.h"
#include "bench/live/timed_wave_in.h"
#include "controls/duowav/duo_wav_messages.h"
#include "live/duowav_capture.h"
#include "live/vel_online_compb.h"
#include "mainwindow/main_window.h"
#include "localisation/fr_ezloc.h"
#include "mixer/mixer_window.h"
#include "mixer/no_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/basic/program_folder.h"
#include "platform/component/class_registry.h"
#include "platform/component/shared_library.h"
#include "platform/ui/draw_surface.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/fake_message_box.h"
#include "programstate/main_state.h"
#include "testrun/test_run_state.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

using bench::TimedWaveIn;  // the capture control with a stopwatch around each buffer's handling

// Resident memory in kB.
long resident_kb() {
    // The second field of statm is the resident page count, so the first is read just to step past
    // it. A failed open leaves the result at 0.
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    // The kernel counts pages, and the page size is in bytes: with 4096-byte pages, 300 resident
    // pages give 300 * 4 = 1200 kB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Drawing operations kept by every surface of the form: the graph points and marks live there.
size_t kept_draw_ops(const platform::ui::Control& c) {
    size_t n = 0;
    // A control that is no drawing surface adds nothing itself, but the walk still goes down into
    // its children, so surfaces nested at any depth are counted.
    if (const auto* s = dynamic_cast<const platform::ui::DrawSurface*>(&c)) n += s->display_list().size();
    for (const platform::ui::Control* child : c.children()) n += kept_draw_ops(*child);
    return n;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // With an even count this is the upper of the two middle values: four times give index 2, the
    // third smallest. The vector comes by value, so sorting leaves the caller's order alone.
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const double hours = argc > 1 ? std::atof(argv[1]) : 8.0;
    // An empty second argument also selects the default call, which lets "trace" be given third
    // without naming a file.
    const fs::path call = argc > 2 && argv[2][0] ? fs::path(argv[2])
                                                 : fs::path(QV_SOURCE_DIR) / "live/fixtures/call_long_turns.wav";
    // "trace": with the debug trace on, as a developer runs it.
    const bool trace = argc > 3 && std::string(argv[3]) == "trace";

    const bench::BenchProgramFolder folder("qv_bench_soak_");
    if (!folder.ok()) return 1;
    const fs::path dir = folder.path();
    const fs::path bin = platform::component::executable_folder();

    localisation::set_installed_table_folder(bin);
    mixer::NoMixer no_mixer;
    mixer::set_mixer_implementations(&no_mixer, &no_mixer);
    platform::ui::FakeEventLoop loop;
    // The installed loop and card are plain pointers to locals of main, so both are cleared again
    // before those locals end.
    platform::ui::set_event_loop(&loop);
    platform::ui::FakeMessageBox boxes;
    platform::audio::sim::SimAudioSystem card(loop);
    auto source = std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), true);
    if (!source->ok()) {
        std::fprintf(stderr, "cannot read %s\n", call.c_str());
        return 1;
    }
    card.set_source(source);
    platform::audio::set_audio_system(&card);
    int messages = 0;
    // Control messages are counted instead of shown, so nothing waits for an answer during the
    // run; the count is printed at the end.
    controls::duowav::set_message_box([&](const std::string&, const std::string&) { ++messages; });

    // A borrowed pointer: the online component owns the capture. It stays null until the window
    // calls make_online, so the hourly loop checks it before use.
    TimedWaveIn* capture = nullptr;
    mainwindow::MainWindowSetup setup;
    setup.install_folder = bin;
    setup.make_online = [&] {
        auto timed = std::make_unique<TimedWaveIn>(live::make_duowav_capture());
        // Taken before the move below, which leaves timed empty.
        capture = timed.get();
        return std::make_unique<live::VelOnlineCompb>(std::move(timed));
    };
    std::printf("%s, %.1f simulated hours of a recording test%s\n", call.filename().c_str(), hours,
                trace ? ", debug trace on" : "");
    std::printf("%5s %10s %9s %9s %9s %9s %9s %9s %9s %8s %8s\n", "hour", "rss kB", "buffers", "median ms", "max ms",
                "trace", "issue pos", "issue log", "draw ops", "reports", "scored");
    {
        // The window lives in this inner block so that it is destroyed while the loop and the card
        // are still installed.
        mainwindow::MainWindow window(setup);
        window.form.Hide();
        if (!window.FR_Tools()) {
            for (const auto& r : window.reports()) std::fprintf(stderr, "%s\n", r.c_str());
            return 1;
        }
        window.GUI1_FScommand("RECMODE", "");
        window.GUI1_FScommand("STARTTEST", "");
        window.GUI1_FScommand("DISP", "2");  // graphs and read-outs: the panel with the most to keep
        if (trace) programstate::state().DebugLog = -1;
        const auto start = Clock::now();
        long rss_after_first = 0;
        double first_median = 0, last_median = 0;
        const int64_t hour_ms = 3600 * 1000;
        const int64_t total_ms = static_cast<int64_t>(hours * hour_ms);
        for (int64_t t = 0; t < total_ms;) {
            // The last step is cut to what remains: 2.5 hours run as 3600000, 3600000 and 1800000
            // ms, and the last row is labelled 2.5.
            const int64_t step = std::min<int64_t>(hour_ms, total_ms - t);
            // The virtual clock moves a second at a time, so a step that is no whole number of
            // seconds is rounded up: 1500 ms takes two advances.
            for (int64_t s = 0; s < step; s += 1000) loop.advance(1000);
            t += step;
            const std::vector<double> times = capture ? capture->times : std::vector<double>{};
            // Emptied after the copy, so each row covers its own hour and the stopwatch's samples
            // don't pile up in the memory this bench measures.
            if (capture) capture->times.clear();
            const double m = median(times);
            const long rss = resident_kb();
            // True once, at the end of the first row. A run shorter than an hour takes its end as
            // the base: at 0.5 hours, t and the smaller limit are both 1800000.
            if (t == std::min(hour_ms, total_ms)) {
                rss_after_first = rss;
                first_median = m;
            }
            last_median = m;
            std::printf("%5.1f %10ld %9zu %9.3f %9.3f %9d %9zu %9d %9zu %8zu %8.0f\n", static_cast<double>(t) / hour_ms,
                        rss, times.size(), m, times.empty() ? 0 : *std::max_element(times.begin(), times.end()),
                        programstate::state().Fr_DBG.List1().ListCount(), testrun::state().IssuePos.size(),
                        window.form.List2.ListCount(), kept_draw_ops(window.form), window.reports().size(),
                        testrun::state().TestStats[0]);
            // A redirected output is buffered in blocks; flushing shows each hour's row as soon as
            // it is done.
            std::fflush(stdout);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        // Memory is read once more here and compared with the first row. The ratio is 0 when the
        // first hour's median is 0, which avoids a division by zero; medians of 0.40 and 0.42 ms
        // give 1.05.
        std::printf("wall %.1f s; memory after the first hour %+ld kB (goal: under 1024); median per buffer, "
                    "last hour / first hour %.2f (goal: about 1); %d control messages\n",
                    wall, resident_kb() - rss_after_first, first_median > 0 ? last_median / first_median : 0.0,
                    messages);
        window.form.Command5.Value = true;  // the end (the naming dialog is cancelled: no service)
        window.form.unload();
    }
    // Done after the window's block has ended, and before the audio system and the loop are taken
    // away.
    mixer::reset_fr_mmixer();
    platform::audio::set_audio_system(nullptr);
    platform::ui::set_event_loop(nullptr);
    return 0;
}

// Times each capture buffer of a running test with everything it drives on screen: the line
// monitor, the online component, the segment display (caption, lamps, rings, bars, read-outs,
// graph points) and the painting of the main window offscreen that follows it.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/duowav/duo_wav_messages.h"
#include "live/duowav_capture.h"
#include "bench/live/bench_folder.h"
#include "bench/live/timed_wave_in.h"
#include "live/vel_online_compb.h"
#include "mainwindow/main_window.h"
#include "mixer/mixer_window.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/basic/program_folder.h"
#include "platform/component/class_registry.h"
#include "platform/component/shared_library.h"
#include "platform/qt/offscreen.h"
#include "platform/ui/fake_event_loop.h"
#include "testrun/test_run_state.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

using bench::TimedWaveIn;

fs::path default_call() {
    const fs::path fixtures = fs::path(QV_SOURCE_DIR) / "live" / "fixtures";
    // The first name that exists wins. If neither does, the second is still returned, and main
    // then stops with a message naming that path.
    for (const char* name : {"call_long_turns.wav", "call.wav"})
        if (fs::exists(fixtures / name)) return fixtures / name;
    return fixtures / "call.wav";
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path call = argc > 1 && argv[1][0] ? fs::path(argv[1]) : default_call();
    const double minutes = argc > 2 ? std::atof(argv[2]) : 10.0;

    const bench::BenchProgramFolder folder("qv_bench_testrun_");
    if (!folder.ok()) return 1;
    const fs::path dir = folder.path();
    const fs::path bin = platform::component::executable_folder();

    // Qt needs its application object before any window is made or painted.
    platform::qt::ensure_application();
    platform::ui::FakeEventLoop loop;
    platform::ui::set_event_loop(&loop);
    platform::audio::sim::SimAudioSystem card(loop);
    auto source = std::make_shared<platform::audio::sim::WaveFileSource>(call.string(), true);
    if (!source->ok()) {
        std::fprintf(stderr, "cannot read %s\n", call.c_str());
        return 1;
    }
    card.set_source(source);
    platform::audio::set_audio_system(&card);
    controls::duowav::set_message_box([](const std::string&, const std::string&) {});

    TimedWaveIn* capture = nullptr;
    mainwindow::MainWindowSetup setup;
    setup.install_folder = bin;
    setup.make_online = [&] {
        // The callback lets Qt handle its waiting window events, so that the painting a buffer
        // causes counts towards that buffer's time.
        auto timed = std::make_unique<TimedWaveIn>(live::make_duowav_capture(), [] { platform::qt::process_window_events(); });
        // A borrowed pointer, taken before the move; the component owns the capture from then on.
        capture = timed.get();
        return std::make_unique<live::VelOnlineCompb>(std::move(timed));
    };
    {
        mainwindow::MainWindow window(setup);
        // Done before the test starts, so the cost of the first load and paint stays out of the
        // wall time.
        platform::qt::grab_form(window.form);  // loaded, shown and painted once
        window.GUI1_FScommand("RECMODE", "");
        window.GUI1_FScommand("STARTTEST", "");
        window.GUI1_FScommand("DISP", "2");  // graphs and read-outs: the panel with the most to draw
        const auto start = Clock::now();
        const int64_t total_ms = static_cast<int64_t>(minutes * 60000);
        // Time is virtual, so this runs as fast as the work allows: 0.5 minutes is 30 advances of
        // a second, whatever the wall clock says.
        for (int64_t t = 0; t < total_ms; t += 1000) loop.advance(1000);
        // Read before the test is ended, so the closing work isn't part of the figure.
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        window.form.Command5.Value = true;  // the end (the naming dialog is cancelled: no service)

        // Copied while the window still holds the component, since the pointer is no longer valid
        // once the capture goes with it. Without a capture the list is empty and the figures below
        // are 0.
        std::vector<double> times = capture ? capture->times : std::vector<double>{};
        std::sort(times.begin(), times.end());
        // For an even count this is the upper middle value: of 1202 sorted times, index 601. The
        // empty check also protects back() on the next line.
        const double median = times.empty() ? 0 : times[times.size() / 2];
        const double worst = times.empty() ? 0 : times.back();
        const testrun::TestRunState& st = testrun::state();
        // With 499 ms of sound in each buffer, the default 10 minutes should give about 600 /
        // 0.499, or 1202 buffers; far fewer means the capture stopped early.
        std::printf("%s, %.1f min: %zu buffers, %.0f scored segments shown, wall %.2f s\n", call.filename().c_str(),
                    minutes, times.size(), st.TestStats[0], wall);
        std::printf("per buffer with its display and paint (499 ms of sound): median %.2f ms, max %.2f ms "
                    "(goal: 5 and 20)\n",
                    median, worst);
        window.form.unload();
    }
    // The window is gone by now, so nothing of it still uses the mixer, the card or the loop when
    // they are reset.
    mixer::reset_fr_mmixer();
    platform::audio::set_audio_system(nullptr);
    platform::ui::set_event_loop(nullptr);
    return 0;
}

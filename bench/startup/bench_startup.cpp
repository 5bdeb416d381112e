// Times what the program's own work adds to the start: from the process start to the first
// splash frame on screen, and the main window's hidden load, against the splash's own
// length (frame 15 comes 1.25 s after the start, frame 56 4.67 s after).
// Run it from the build's bin folder (the default text table and pictures lie there).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "mainwindow/main_window.h"
#include "mainwindow/splash.h"
#include "mixer/mixer_window.h"
#include "localisation/ez2_mod.h"
#include "localisation/fr_ezloc.h"
#include "platform/basic/program_folder.h"
#include "platform/qt/offscreen.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/fake_event_loop.h"
#include "programstate/main_state.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Milliseconds since the process started, from the kernel's own start time.
double ms_since_process_start() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    FILE* f = std::fopen("/proc/self/stat", "r");
    unsigned long long start_ticks = 0;
    if (f) {
        char buf[1024];
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = 0;
        const char* p = std::strrchr(buf, ')');
        int field = 2;
        for (; p && *p; ++p)
            if (*p == ' ' && ++field == 22) {
                start_ticks = std::strtoull(p + 1, nullptr, 10);
                break;
            }
    }
    const double start_ms = 1000.0 * double(start_ticks) / double(sysconf(_SC_CLK_TCK));
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - start_ms;
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "qv_bench_startup";
    fs::remove_all(folder);
    fs::create_directories(folder);
    platform::basic::set_program_folder(folder);
    std::error_code ec;
    const fs::path install = fs::read_symlink("/proc/self/exe", ec).parent_path();

    platform::qt::ensure_application();
    // The program's own loop is Qt's; the timings here need only what the load posts and pumps.
    platform::ui::FakeEventLoop loop;
    platform::ui::set_event_loop(&loop);
    mainwindow::MainWindowSetup setup;
    setup.install_folder = install;
    setup.version = {1, 0, 0};
    mainwindow::MainWindow window(setup);
    mainwindow::Splash splash([] {}, [] {});
    platform::qt::grab_form(splash);  // shown in its window and painted
    const double first_frame = ms_since_process_start();
    std::printf("first splash frame on screen: %.0f ms after the process started (goal: under 500)\n", first_frame);

    // The hidden load, B1-B20, the first time (the text table is read then) and again.
    const auto t0 = Clock::now();
    window.form.Hide();
    const auto t1 = Clock::now();
    std::printf("main window's hidden load, first: %.1f ms (frame 15 to 56 leaves 3400)\n", ms_between(t0, t1));
    std::vector<double> again;
    for (int i = 0; i < 20; ++i) {
        window.form.unload();
        mixer::reset_fr_mmixer();
        const auto a = Clock::now();
        window.form.Hide();
        again.push_back(ms_between(a, Clock::now()));
    }
    std::sort(again.begin(), again.end());
    std::printf("main window's hidden load, again: median %.1f ms, slowest %.1f ms (20 runs)\n", again[again.size() / 2],
                again.back());
    // Frame 56: the main window shows, which makes its views.
    const auto s0 = Clock::now();
    const platform::qt::GrabbedImage shot = platform::qt::grab_form(window.form);
    std::printf("main window shown with its views and painted: %.1f ms (%dx%d)\n", ms_between(s0, Clock::now()),
                shot.width(), shot.height());
    fs::remove_all(folder, ec);
    return 0;
}

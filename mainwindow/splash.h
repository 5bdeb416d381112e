// Form2, the splash: plays the drawn intro (60 frames at 12 a second, once, resting on its
// last frame). At frame 15 it loads the main window hidden, at frame 56 it closes and the
// main window shows. Both steps follow the movie's frame notices; a watchdog goes on when
// the movie stops moving for a few seconds, so a stalled movie never holds start-up. The
// splash is disabled and takes no input, the window manager's close included; one closed
// before its time all the same leaves start-up going on, and the main window shows when it
// is done. A main window whose load fails ends start-up: the caller is told why, and
// nothing shows.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/form.h"
#include "platform/ui/movie.h"
#include "platform/ui/timer.h"

namespace mainwindow {

class Splash : public platform::ui::Form {
public:
    static constexpr int32_t kLoadFrame = 15;
    static constexpr int32_t kShowFrame = 56;
    static constexpr int32_t kWatchdogMs = 3000;

    // load_main loads the main window hidden; show_main shows it; start_failed hears why the
    // main window's load failed.
    Splash(std::function<void()> load_main, std::function<void()> show_main,
           std::function<void(const std::string&)> start_failed = {});

    platform::ui::Movie& ShockwaveFlash1;
    platform::ui::Timer& Watchdog;

    enum class Stage { Playing, Waiting, Done };
    Stage stage() const { return stage_; }

private:
    void Form_Load();
    void frame_reached(int32_t frame);
    void go_on();
    // Loads the main window; false, with start-up ended, when its load fails.
    bool load_main();

    std::function<void()> load_main_;
    std::function<void()> show_main_;
    std::function<void(const std::string&)> start_failed_;
    bool failed_ = false;
    Stage stage_ = Stage::Playing;
    bool stepping_ = false;  // the main window's load runs nested inside a step
};

// The intro's frames: the program's name gathering over a voice trace.
std::vector<platform::ui::DrawOp> intro_frame(const platform::ui::Movie& movie, float width, float height);

}  // namespace mainwindow

// FR_UNLOADER, the small closing window: it shows text 301 and, on the second tick of its
// 1000 ms timer, unloads the main window, whose unload ends the program.
#pragma once

#include <functional>

#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/timer.h"

namespace mainwindow {

class ClosingWindow : public platform::ui::Form {
public:
    // unload_main unloads the main window; end_process ends the program.
    ClosingWindow(std::function<void()> unload_main, std::function<void()> end_process);

    platform::ui::Label& Label1;
    platform::ui::Timer& Timer1;

    bool first_tick_passed() const { return first_tick_passed_; }

private:
    void Form_Load();
    void Timer1_Timer();

    std::function<void()> unload_main_;
    std::function<void()> end_process_;
    bool first_tick_passed_ = false;
};

}  // namespace mainwindow

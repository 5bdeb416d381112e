// No exception leaves an event handler: what the loop or a view dispatches runs through
// run_guarded, and a failure goes to the program's reporter (status line or debug trace).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

// where: "Timer1.Timer", "Command1.Click", ...; message: "Error 380: Invalid property value".
using ErrorReporter = std::function<void(const std::string& where, const std::string& message)>;

// Installs the reporter; an empty function restores the default, which writes to stderr.
void set_error_reporter(ErrorReporter reporter);

// Reports the exception being handled. Call only inside a catch block.
void report_current_exception(std::string_view where) noexcept;

template <class F>
void run_guarded(std::string_view where, F&& f) noexcept {
    try {
        f();
    } catch (...) {
        report_current_exception(where);
    }
}

}  // namespace platform::ui

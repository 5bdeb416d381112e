/*
 * Turns an exception caught around a handler into a line of text and passes it to the installed
 * reporter, or to stderr without one.
 */
#include "platform/ui/handler_guard.h"

#include <cstdio>
#include <exception>
#include <mutex>

#include "platform/basic/error.h"

namespace platform::ui {

namespace {
std::mutex reporter_mutex;
ErrorReporter& reporter() {
    static ErrorReporter r;
    return r;
}
}  // namespace

void set_error_reporter(ErrorReporter r) {
    std::lock_guard lock(reporter_mutex);
    reporter() = std::move(r);
}

void report_current_exception(std::string_view where) noexcept {
    std::string message;
    try {
        // Rethrows the exception being handled to sort it by type; with none in flight this would
        // end the program.
        throw;
    } catch (const platform::basic::Error& e) {
        message = "Error " + std::to_string(e.number()) + ": " + e.what();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    try {
        ErrorReporter r;
        {
            // The reporter is copied under the lock and called outside it, so it may itself
            // install another without deadlock.
            std::lock_guard lock(reporter_mutex);
            r = reporter();
        }
        const std::string w(where);
        if (r) {
            r(w, message);
            return;
        }
        std::fprintf(stderr, "%s: %s\n", w.c_str(), message.c_str());
    } catch (...) {
        std::fprintf(stderr, "error reporter failed\n");
    }
}

}  // namespace platform::ui

// Skipping a failing step and going on, written as explicit steps:
//
//     ResumeNext rn;
//     rn.step([&] { total = compute(); });   // on error: total keeps its value
//     rn.step([&] { show(total); });
//     if (rn.last_error() != 0) ...
//
// Each step that raises is abandoned and the next one runs. The helper remembers the number
// and text of the last error (like the system's error object) until clear().
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "platform/basic/error.h"

namespace platform::basic {

class ResumeNext {
public:
    // Runs one step. Returns true when it finished without error. An Error keeps its number;
    // any other standard exception counts as error 7 (out of memory) or 51 (internal error).
    template <class F>
    bool step(F&& f) {
        try {
            std::forward<F>(f)();
            return true;
        } catch (const Error& e) {
            record(e.number(), e.what());
        } catch (const std::bad_alloc&) {
            record(err::OutOfMemory, standard_error_text(err::OutOfMemory).c_str());
        } catch (const std::exception& e) {
            record(err::InternalError, e.what());
        }
        return false;
    }

    // Number of the last error, 0 when none has happened since construction or clear().
    int32_t last_error() const noexcept { return last_error_; }
    const std::string& last_error_text() const noexcept { return last_text_; }
    // Number of steps that failed.
    int failures() const noexcept { return failures_; }
    void clear() noexcept {
        last_error_ = 0;
        last_text_.clear();
        failures_ = 0;
    }

private:
    void record(int32_t number, const char* text);

    int32_t last_error_ = 0;
    std::string last_text_;
    int failures_ = 0;
};

}  // namespace platform::basic

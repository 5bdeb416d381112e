// A note of the program's own for the user: a short line that the main window's caption
// strip shows whole, the whole account (paths, reasons) for the debug trace and the error
// stream, and whether the user must also see it in a message box because a path must be
// known or something must be done. Every such note goes one way: tell_user, or the main
// window's tell, which is the same.
#pragma once

#include <string>
#include <utility>

namespace programstate {

struct UserNote {
    enum class Box { None, Information, Problem };

    UserNote() = default;
    UserNote(std::string strip_line, std::string whole = {}, Box shown_in = Box::None)
        : strip(std::move(strip_line)), detail(std::move(whole)), box(shown_in) {}

    std::string strip;   // short enough for the caption strip (the text table's notes are measured)
    std::string detail;  // the whole account; empty: the strip's line says it all
    Box box = Box::None;

    const std::string& full() const { return detail.empty() ? strip : detail; }
};

// Writes the note's whole text to the error stream and as a timed line to the debug trace
// (whether the trace window is on or not), so that it can be read again.
void log_note(const UserNote& note);

// Tells the user through the installed main window (strip, box, trace); without one the
// note is only logged.
void tell_user(const UserNote& note);

}  // namespace programstate

// A note of the program's own for the user: a short line that the main window's caption
// strip shows whole, the whole account (paths, reasons) for the debug trace and the error
// stream, and whether the user must also see it in a message box because a path must be
// known or something must be done. Every such note goes one way: tell_user, or the main
// window's tell, which is the same.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace programstate {

struct UserNote {
    enum class Box { None, Information, Problem };

    // The box a subsystem has always shown for its note, kept as it stands: its buttons and
    // icon (message-box style) and its title (empty: the program's title). Once the main
    // window is up such a box comes at once, and its caller goes on after the answer as
    // before; until then it waits for the window as every box does.
    struct OwnBox {
        int32_t style = 0;
        std::string title;
    };

    UserNote() = default;
    UserNote(std::string strip_line, std::string whole = {}, Box shown_in = Box::None)
        : strip(std::move(strip_line)), detail(std::move(whole)), box(shown_in) {}
    // A note that is only its own box: nothing on the strip, the box's text in the trace.
    static UserNote in_own_box(std::string text, int32_t style, std::string title = {}) {
        UserNote n({}, std::move(text), Box::Problem);
        n.own_box = OwnBox{style, std::move(title)};
        return n;
    }

    std::string strip;   // short enough for the caption strip (the text table's notes are measured)
    std::string detail;  // the whole account; empty: the strip's line says it all
    Box box = Box::None;
    std::optional<OwnBox> own_box;
    // Runs once the user has answered the note's box (a note kept until it has been read).
    std::function<void()> answered;

    const std::string& full() const { return detail.empty() ? strip : detail; }
    // The box's buttons and icon: the note's own box's, else OK with the icon of its kind.
    int32_t box_style() const;
};

// Writes the note's whole text to the error stream and as a timed line to the debug trace
// (whether the trace window is on or not), so that it can be read again.
void log_note(const UserNote& note);

// Tells the user through the installed main window (strip, box, trace). Without one the note
// is logged, and a box it asks for is shown at once, over whichever window is active.
void tell_user(const UserNote& note);

}  // namespace programstate

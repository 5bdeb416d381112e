/*
 * Brings a note to the user by one of two routes. With a main window installed, the window handles
 * the whole note; without one, the note is logged and its box, if it wants one, is shown directly.
 */
#include "programstate/user_note.h"

#include <cstdio>

#include "platform/basic/date_time.h"
#include "platform/ui/message_box.h"
#include "programstate/escaped_text.h"
#include "programstate/main_state.h"
#include "programstate/main_window_controls.h"

namespace programstate {

int32_t UserNote::box_style() const {
    namespace mb = platform::ui::msgbox;
    if (own_box) return own_box->style;
    return mb::OKOnly | (box == Box::Problem ? mb::Critical : mb::Information);
}

void log_note(const UserNote& note) {
    const std::string& text = note.full();
    // Whole, whatever bytes it holds: a NUL would end a C string's line there.
    const std::string line = "TavrixPro: " + escaped_controls(text, true) + "\n";
    // Written by length, in one call, not as a C string.
    std::fwrite(line.data(), 1, line.size(), stderr);
    state().Fr_DBG.List1().AddItem(platform::basic::timed_text(text));
}

void tell_user(const UserNote& note) {
    if (has_main_window()) return FR_K4Vmain().tell(note);
    log_note(note);
    // A note made by in_own_box has the kind Problem, so it passes this test too.
    if (note.box != UserNote::Box::None)
        platform::ui::MsgBox(note.full(), note.box_style(), note.own_box ? note.own_box->title : std::string());
}

}  // namespace programstate

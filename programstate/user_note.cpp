#include "programstate/user_note.h"

#include <cstdio>

#include "platform/basic/date_time.h"
#include "programstate/main_state.h"
#include "programstate/main_window_controls.h"

namespace programstate {

void log_note(const UserNote& note) {
    const std::string& text = note.full();
    std::fprintf(stderr, "TavrixPro: %s\n", text.c_str());
    state().Fr_DBG.List1().AddItem(platform::basic::timed_text(text));
}

void tell_user(const UserNote& note) {
    if (has_main_window())
        FR_K4Vmain().tell(note);
    else
        log_note(note);
}

}  // namespace programstate

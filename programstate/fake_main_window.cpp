/*
 * Records what callers do to the main window, so tests can inspect it afterwards; notes still go
 * through log_note first.
 */
#include "programstate/fake_main_window.h"

#include "programstate/main_state.h"
#include "platform/basic/error.h"

namespace programstate {

int32_t FakeMainWindow::LBL_MSGx_ForeColor(int32_t index) const {
    auto it = msgx_fore_color.find(index);
    return it == msgx_fore_color.end() ? 0 : it->second;
}

void FakeMainWindow::SaveSysSet() {
    // Raising before the push keeps failed saves out of saved.
    if (save_error != 0) platform::basic::raise(save_error);
    saved.push_back(state().SysSet);
}

void FakeMainWindow::tell(const UserNote& note) {
    log_note(note);
    told.push_back(note);
}

}  // namespace programstate

/*
 * Turns a user's choice of a menu item into its Click event, run under a guard that is given the
 * item's name.
 */
#include "platform/ui/menu.h"

#include "platform/ui/handler_guard.h"

namespace platform::ui {

Menu::Menu(std::string name, std::string caption, int16_t index)
    : Control(std::move(name), index),
      Caption(*this, "Caption", std::move(caption)),
      Checked(*this, "Checked", false),
      Visible(*this, "Visible", true),
      Shortcut(*this, "Shortcut", std::string()) {}

void Menu::user_click() {
    // Separators are passed over even when enabled.
    if (!Enabled() || is_separator()) return;
    std::string w = Name();
    // Members of a control array are told apart by index, so item 2 of mnuFile is reported as
    // "mnuFile(2).Click".
    if (in_array()) w += "(" + std::to_string(Index()) + ")";
    run_guarded(w + ".Click", [this] { Click(); });
}

}  // namespace platform::ui

/*
 * Joins a visual control to the shared item list and lets the user's choice take the same path as
 * an assignment to ListIndex, so range check and Click are the same for both.
 */
#include "platform/ui/list_box.h"

#include "platform/ui/handler_guard.h"

namespace platform::ui {

// The cast picks the VisualControl base. A plain *this would also match the copy constructor of
// ListItems, and the call would be ambiguous.
ListBox::ListBox(std::string name, int16_t index)
    : VisualControl(std::move(name), index), ListItems(static_cast<VisualControl&>(*this)), TopIndex(*this, "TopIndex", 0) {
    BackColor.store(syscolour::WindowBackground);
    ForeColor.store(syscolour::WindowText);
}

void ListBox::user_select(int32_t index) {
    if (!accepts_input()) return;
    run_guarded(where("Click"), [&] { ListIndex = index; });
}

}  // namespace platform::ui

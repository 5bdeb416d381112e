/*
 * Funnels every change of Value into a single Click: user_click only flips Value, and the hook set
 * in the constructor raises the event.
 */
#include "platform/ui/check_box.h"

#include "platform/ui/handler_guard.h"

namespace platform::ui {

CheckBox::CheckBox(std::string name, int16_t index)
    : VisualControl(name, index),
      Caption(*this, "Caption", name),
      Value(*this, "Value", checkvalue::Unchecked),
      Alignment(*this, "Alignment", 0),
      Style(*this, "Style", 0) {
    Value.on_check(range_check(0, 2));
    int16_t last = Value();
    Value.on_after([this, last]() mutable {
        if (Value() == last) return;
        // Updated before Click, so a handler that sets Value again is compared with the new value.
        last = Value();
        Click();
    });
}

void CheckBox::user_click() {
    if (!accepts_input()) return;
    run_guarded(where("Click"),
                [this] { Value = Value() == checkvalue::Checked ? checkvalue::Unchecked : checkvalue::Checked; });
}

}  // namespace platform::ui

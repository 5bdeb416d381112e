/*
 * Keeps at most one option on among those directly in the same container when one is switched on,
 * and raises Click for that one. User clicks and assignments in code both go through the handler
 * on Value.
 */
#include "platform/ui/option_button.h"

#include "platform/ui/handler_guard.h"

namespace platform::ui {

OptionButton::OptionButton(std::string name, int16_t index)
    : VisualControl(name, index), Caption(*this, "Caption", name), Value(*this, "Value", false), Alignment(*this, "Alignment", 0) {
    bool last = false;
    // The lambda keeps its own copy of last between calls, so only a change from off to on goes
    // further.
    Value.on_after([this, last]() mutable {
        const bool was = last;
        last = Value();
        if (!Value() || was) return;
        if (Container()) {
            for (Control* c : Container()->children()) {
                auto* other = dynamic_cast<OptionButton*>(c);
                // This runs the other option's handler, which returns early on false, so it raises
                // no Click. The others are off before this option's own Click.
                if (other && other != this && other->Value()) other->Value = false;
            }
        }
        Click();
    });
}

void OptionButton::user_click() {
    if (!accepts_input()) return;
    run_guarded(where("Click"), [this] { Value = true; });
}

}  // namespace platform::ui

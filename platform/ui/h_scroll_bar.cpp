/*
 * Brings moves by code and by the user together in Value, whose after-hook raises Scroll during a
 * drag and Change otherwise. User positions are clamped into the range first, while a position set
 * by code is checked and refused.
 */
#include "platform/ui/h_scroll_bar.h"

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

HScrollBar::HScrollBar(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      Min(*this, "Min", 0),
      Max(*this, "Max", 32767),
      Value(*this, "Value", 0),
      SmallChange(*this, "SmallChange", 1),
      LargeChange(*this, "LargeChange", 1) {
    Height = 255;
    Value.on_check([this](int16_t& v) {
        if (v < low() || v > high()) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    });
    Value.on_after([this] {
        // Setting the same position again raises nothing; last_ holds the one last reported.
        if (Value() == last_) return;
        last_ = Value();
        if (dragging_)
            Scroll();
        else
            Change();
    });
    Min.on_after([this] { clamp_value(); });
    Max.on_after([this] { clamp_value(); });
}

int16_t HScrollBar::clamped(int16_t position) const {
    // With Min 100 and Max 0, low() is 0 and high() is 100, so 120 becomes 100.
    return position < low() ? low() : position > high() ? high() : position;
}

void HScrollBar::clamp_value() {
    if (Value() != clamped(Value())) Value = clamped(Value());
}

void HScrollBar::user_drag(int16_t position) {
    if (!accepts_input()) return;
    run_guarded(where("Scroll"), [&] {
        dragging_ = true;
        // Clears the flag even when a Scroll handler raises; otherwise later changes would be
        // reported as Scroll.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{dragging_};
        Value = clamped(position);
    });
}

void HScrollBar::user_release(int16_t position) {
    if (!accepts_input()) return;
    run_guarded(where("Change"), [&] {
        const int16_t v = clamped(position);
        if (v == last_) {
            Change();  // the drag already moved it there: letting go still reports it
            return;
        }
        Value = v;
    });
}

void HScrollBar::user_step(int16_t position) {
    if (!accepts_input()) return;
    run_guarded(where("Change"), [&] { Value = clamped(position); });
}

}  // namespace platform::ui

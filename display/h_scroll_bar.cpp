/*
 * Keeps a position within its range and decides which event a change raises. An assignment to
 * Value is checked against the range and then compared with last_; a real change raises Scroll
 * while user_drag holds dragging_, and Change otherwise.
 */
#include "display/h_scroll_bar.h"

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace display {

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
        // Setting the same position again raises nothing. last_ is updated before the event, so a
        // handler that sets Value compares with the new position.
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

// Goes through Value, so narrowing the range can raise Change: at 50, a Max of 30 moves it to 30.
void HScrollBar::clamp_value() {
    if (Value() < low())
        Value = low();
    else if (Value() > high())
        Value = high();
}

void HScrollBar::user_drag(int16_t position) {
    if (!accepts_input()) return;
    platform::ui::run_guarded(where("Scroll"), [&] {
        dragging_ = true;
        // Resets the flag even when a Scroll handler throws; otherwise later changes would still
        // raise Scroll.
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{dragging_};
        Value = position < low() ? low() : position > high() ? high() : position;
    });
}

void HScrollBar::user_release(int16_t position) {
    if (!accepts_input()) return;
    platform::ui::run_guarded(where("Change"), [&] {
        const int16_t v = position < low() ? low() : position > high() ? high() : position;
        if (v == last_) {
            Change();  // the drag already moved it there: letting go still reports it
            return;
        }
        Value = v;
    });
}

}  // namespace display

/*
 * Keeps a number within a movable range and tells listeners when it moves. Assignments from code
 * go through the hooks set up in the constructor, while the user_ methods write with store and
 * raise the notifications and events themselves. Both paths share last_, which the hooks compare
 * with Value to decide whether Change is due.
 */
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

using platform::basic::raise;
constexpr int32_t kBadValue = platform::basic::err::InvalidPropertyValue;

Slider::Slider(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      Min(*this, "Min", 0),
      Max(*this, "Max", 10),
      Value(*this, "Value", 0),
      SmallChange(*this, "SmallChange", 1),
      LargeChange(*this, "LargeChange", 5),
      Orientation(*this, "Orientation", sldorientation::Horizontal),
      TickFrequency(*this, "TickFrequency", 1) {
    Width = 2400.0f;
    Height = 630.0f;
    Value.on_check([this](int32_t& v) {
        if (v < Min() || v > Max()) raise(kBadValue);
    });
    Value.on_after([this] {
        if (Value() == last_) return;
        // Updated before Change, so a handler that assigns the same value again does not raise it
        // twice.
        last_ = Value();
        Change();
    });
    Min.on_after([this] {
        // With 0..10 and Value 0, Min = 20 lifts Max to 20 and then Value to 20. The ends are put
        // in order first because std::clamp needs its low bound not above its high one.
        if (Max() < Min()) {
            Max.store(Min());
            property_changed("Max");
        }
        pull_value_in();
    });
    Max.on_after([this] {
        if (Min() > Max()) {
            Min.store(Max());
            property_changed("Min");
        }
        pull_value_in();
    });
    auto not_negative = [](int32_t& v) {
        if (v < 0) raise(kBadValue);
    };
    SmallChange.on_check(not_negative);
    LargeChange.on_check(not_negative);
    TickFrequency.on_check(not_negative);
    Orientation.on_check([](int16_t& v) {
        if (v != sldorientation::Horizontal && v != sldorientation::Vertical) raise(kBadValue);
    });
}

void Slider::pull_value_in() {
    const int32_t v = std::clamp(Value(), Min(), Max());
    // An assignment rather than a store, so the hook raises Change.
    if (v != Value()) Value = v;
}

void Slider::user_scroll(int32_t value) {
    if (!accepts_input()) return;
    if (!dragging_) {
        dragging_ = true;
        drag_start_ = Value();
    }
    const int32_t v = std::clamp(value, Min(), Max());
    run_guarded(where("Scroll"), [&] {
        // The value follows the knob without Change until the knob is let go.
        Value.store(v);
        // Keeps a later assignment of this same value from raising Change.
        last_ = v;
        property_changed("Value");
        Scroll();
    });
}

void Slider::user_end_scroll() {
    if (!dragging_) return;
    // Cleared before the input check, so a slider disabled during a drag records a fresh start
    // next time.
    dragging_ = false;
    if (!accepts_input()) return;
    if (Value() != drag_start_) run_guarded(where("Change"), [&] { Change(); });
    run_guarded(where("Click"), [&] { Click(); });
}

void Slider::user_step(int32_t value) {
    if (!accepts_input()) return;
    const int32_t v = std::clamp(value, Min(), Max());
    // The knob moves as a drag moves it, so Scroll comes as for a drag, then Change at once.
    run_guarded(where("Scroll"), [&] {
        Value.store(v);
        property_changed("Value");
        Scroll();
    });
    // A step from 3 to 4 finds last_ still at 3, so Change follows; a step held at an end finds
    // them equal.
    if (Value() != last_) {
        last_ = Value();
        run_guarded(where("Change"), [&] { Change(); });
    }
    run_guarded(where("Click"), [&] { Click(); });
}

}  // namespace platform::ui

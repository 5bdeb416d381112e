// Horizontal scroll bar: a 16-bit position between Min and Max (Max may lie below Min: the
// left end is then Min, the larger number). Change comes when the position changes by code,
// by a step of the arrows or the track, or when the dragged thumb is let go; Scroll while the
// user drags the thumb. A position outside the range is refused with 380; moving an end past
// the position pulls the position in (with Change).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/visual_control.h"

namespace platform::ui {

class HScrollBar : public VisualControl {
public:
    explicit HScrollBar(std::string name = "HScroll1", int16_t index = kNoIndex);
    const char* kind() const override { return "HScrollBar"; }

    Prop<int16_t> Min;
    Prop<int16_t> Max;
    Prop<int16_t> Value;
    Prop<int16_t> SmallChange;  // an arrow's step
    Prop<int16_t> LargeChange;  // a step of a click in the track

    Event<> Change;
    Event<> Scroll;

    // Real input: the thumb is dragged to a position (Scroll), or let go there (Change).
    void user_drag(int16_t position);
    void user_release(int16_t position);
    // An arrow or the track moves the position at once (Change when it moved).
    void user_step(int16_t position);
    bool dragging() const { return dragging_; }

    int16_t low() const { return Min() < Max() ? Min() : Max(); }
    int16_t high() const { return Min() < Max() ? Max() : Min(); }

private:
    int16_t clamped(int16_t position) const;
    void clamp_value();

    int16_t last_ = 0;
    bool dragging_ = false;
};

}  // namespace platform::ui

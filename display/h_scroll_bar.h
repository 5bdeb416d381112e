// Horizontal scroll bar: a 16-bit position between Min and Max (Max may lie below Min).
// Change comes when the position changes, Scroll while the user drags the thumb.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/visual_control.h"

namespace display {

class HScrollBar : public platform::ui::VisualControl {
public:
    explicit HScrollBar(std::string name = "HScroll1", int16_t index = platform::ui::kNoIndex);
    const char* kind() const override { return "HScrollBar"; }

    platform::ui::Prop<int16_t> Min;
    platform::ui::Prop<int16_t> Max;
    // Outside the range between Min and Max: error 380, nothing changes.
    platform::ui::Prop<int16_t> Value;
    platform::ui::Prop<int16_t> SmallChange;
    platform::ui::Prop<int16_t> LargeChange;

    platform::ui::Event<> Change;
    platform::ui::Event<> Scroll;

    // Real input: the thumb is dragged to a position (Scroll), or let go there (Change).
    void user_drag(int16_t position);
    void user_release(int16_t position);
    bool dragging() const { return dragging_; }

private:
    int16_t low() const { return Min() < Max() ? Min() : Max(); }
    int16_t high() const { return Min() < Max() ? Max() : Min(); }
    void clamp_value();

    int16_t last_ = 0;
    bool dragging_ = false;
};

}  // namespace display

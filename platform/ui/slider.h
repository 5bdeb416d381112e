// Slider: Value between Min and Max. Change is raised whenever Value really changes, by code
// or by the user; Scroll whenever the user moves the knob, and only then: at each step of a
// drag (the value follows the knob, and Change comes when the knob is let go), and at a key
// or a click in the track (Change follows at once). A value outside Min..Max is refused with 380.
// Min above Max is not refused: the other end moves with it, and Value is pulled into the
// new range (raising Change when that moves it).
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

namespace sldorientation {
constexpr int16_t Horizontal = 0;
constexpr int16_t Vertical = 1;
}  // namespace sldorientation

class Slider : public VisualControl {
public:
    explicit Slider(std::string name = "Slider1", int16_t index = kNoIndex);
    const char* kind() const override { return "Slider"; }

    Prop<int32_t> Min;
    Prop<int32_t> Max;
    Prop<int32_t> Value;
    Prop<int32_t> SmallChange;
    Prop<int32_t> LargeChange;
    Prop<int16_t> Orientation;
    Prop<int32_t> TickFrequency;

    Event<> Change;
    Event<> Scroll;

    // The user drags the knob to value (clamped into the range): Scroll at each step.
    void user_scroll(int32_t value);
    // The knob is let go: Change if the drag moved the value, then Click.
    void user_end_scroll();
    // A key or a click in the track moves the value at once: Scroll, Change, then Click.
    void user_step(int32_t value);

private:
    void pull_value_in();
    bool dragging_ = false;
    int32_t drag_start_ = 0;
    int32_t last_ = 0;
};

}  // namespace platform::ui

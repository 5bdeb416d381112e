// Progress bar: Value between Min and Max, Min below Max; anything else is refused with 380.
// A new range pulls the value into it.
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

class ProgressBar : public VisualControl {
public:
    explicit ProgressBar(std::string name = "ProgressBar1", int16_t index = kNoIndex);
    const char* kind() const override { return "ProgressBar"; }

    Prop<float> Min;
    Prop<float> Max;
    Prop<float> Value;
    Prop<int16_t> Orientation;  // 0 horizontal, 1 vertical

    // The filled share, 0..1.
    float fraction() const { return (Value() - Min()) / (Max() - Min()); }
};

}  // namespace platform::ui

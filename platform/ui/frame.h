// Frame: a captioned border that holds other controls (and groups option buttons).
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

class Frame : public VisualControl {
public:
    explicit Frame(std::string name = "Frame1", int16_t index = kNoIndex);
    const char* kind() const override { return "Frame"; }

    Prop<std::string> Caption;
    Prop<int16_t> BorderStyle;  // 0 none, 1 fixed single
};

}  // namespace platform::ui

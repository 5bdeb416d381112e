// Command button. Setting Value to true runs Click at once and to its end, even while the
// button is disabled; Value reads false again afterwards.
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

class CommandButton : public VisualControl {
public:
    explicit CommandButton(std::string name = "Command1", int16_t index = kNoIndex);
    const char* kind() const override { return "CommandButton"; }

    Prop<std::string> Caption;
    Prop<bool> Value;
    Prop<bool> Default;
    Prop<bool> Cancel;
    Prop<int16_t> Style;  // 0 standard, 1 graphical
    Prop<std::string> Picture;
};

}  // namespace platform::ui

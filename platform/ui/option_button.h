// Option button: one of a group, the option buttons of one container. Setting Value true
// clears the others of the group and raises Click when it was not set before.
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

class OptionButton : public VisualControl {
public:
    explicit OptionButton(std::string name = "Option1", int16_t index = kNoIndex);
    const char* kind() const override { return "OptionButton"; }

    Prop<std::string> Caption;
    Prop<bool> Value;
    Prop<int16_t> Alignment;

    void user_click() override;
};

}  // namespace platform::ui

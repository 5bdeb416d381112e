// Check box: Value 0 unchecked, 1 checked, 2 grey; anything else is refused with 380.
// A change of Value, by code or by the user, raises Click. In the graphical Style it shows
// as a button that stays down while checked.
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

namespace checkvalue {
constexpr int16_t Unchecked = 0;
constexpr int16_t Checked = 1;
constexpr int16_t Grayed = 2;
}  // namespace checkvalue

class CheckBox : public VisualControl {
public:
    explicit CheckBox(std::string name = "Check1", int16_t index = kNoIndex);
    const char* kind() const override { return "CheckBox"; }

    Prop<std::string> Caption;
    Prop<int16_t> Value;
    Prop<int16_t> Alignment;  // 0 box on the left, 1 on the right
    Prop<int16_t> Style;      // 0 standard, 1 graphical

    // A click checks an unchecked or grey box and unchecks a checked one.
    void user_click() override;
};

}  // namespace platform::ui

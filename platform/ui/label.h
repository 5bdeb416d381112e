// Label: a caption that the user cannot edit. Change is raised whenever the caption changes.
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

namespace alignment {
constexpr int16_t Left = 0;
constexpr int16_t Right = 1;
constexpr int16_t Center = 2;
}  // namespace alignment

namespace backstyle {
constexpr int16_t Transparent = 0;
constexpr int16_t Opaque = 1;
}  // namespace backstyle

class Label : public VisualControl {
public:
    explicit Label(std::string name = "Label1", int16_t index = kNoIndex);
    const char* kind() const override { return "Label"; }

    Prop<std::string> Caption;
    Prop<int16_t> Alignment;    // 0 left, 1 right, 2 centre
    Prop<bool> AutoSize;        // the label takes the size of its caption
    Prop<int16_t> BackStyle;    // 0 transparent, 1 opaque
    Prop<int16_t> BorderStyle;  // 0 none, 1 fixed single
    Prop<bool> WordWrap;
    Event<> Change;

private:
    void fit_caption();
};

}  // namespace platform::ui

// Shape: a rectangle, square, oval, circle or rounded figure drawn on its container.
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

namespace shapekind {
constexpr int16_t Rectangle = 0;
constexpr int16_t Square = 1;
constexpr int16_t Oval = 2;
constexpr int16_t Circle = 3;
constexpr int16_t RoundedRectangle = 4;
constexpr int16_t RoundedSquare = 5;
}  // namespace shapekind

class Shape : public VisualControl {
public:
    explicit Shape(std::string name = "Shape1", int16_t index = kNoIndex);
    const char* kind() const override { return "Shape"; }

    Prop<int16_t> Shape_;        // the system's Shape property: 0..5
    Prop<int16_t> BackStyle;     // 0 transparent, 1 opaque
    Prop<Colour> BorderColor;
    Prop<int16_t> BorderStyle;   // 0 transparent, 1 solid, 2..6 dashes, 6 inside solid
    Prop<int16_t> BorderWidth;   // pixels
    Prop<Colour> FillColor;
    Prop<int16_t> FillStyle;     // 0 solid, 1 transparent, 2..7 hatches
    Prop<int16_t> DrawMode;      // 13 copy pen, 7 exclusive or
};

}  // namespace platform::ui

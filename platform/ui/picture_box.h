// Picture box: a drawing surface that can also hold other controls.
#pragma once

#include "platform/ui/draw_surface.h"

namespace platform::ui {

namespace borderstyle {
constexpr int16_t None = 0;
constexpr int16_t FixedSingle = 1;
}  // namespace borderstyle

class PictureBox : public VisualControl, public DrawSurface {
public:
    explicit PictureBox(std::string name = "Picture1", int16_t index = kNoIndex);
    const char* kind() const override { return "PictureBox"; }

    Prop<int16_t> BorderStyle;  // 0 none, 1 fixed single (2 pixels each side)
    Prop<std::string> Picture;  // file of the picture shown behind the drawing; "" none
    Prop<bool> AutoSize;
    Event<> Resize;
    Event<> Paint;

    float client_width() const override;
    float client_height() const override;
    float to_scale_x(float twips) const override { return scale_x_of(twips); }
    float to_scale_y(float twips) const override { return scale_y_of(twips); }

private:
    float border() const { return BorderStyle() == borderstyle::FixedSingle ? 2 * kTwipsPerPixel : 0.0f; }
};

}  // namespace platform::ui

/*
 * Joins a control's outline to a drawing surface: each assigned Width or Height has the surface
 * recompute itself before Resize is raised.
 */
#include "platform/ui/picture_box.h"

#include <algorithm>

namespace platform::ui {

PictureBox::PictureBox(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      DrawSurface(static_cast<VisualControl&>(*this)),
      BorderStyle(*this, "BorderStyle", borderstyle::FixedSingle),
      Picture(*this, "Picture", std::string()),
      AutoSize(*this, "AutoSize", false) {
    BorderStyle.on_check(range_check(0, 1));
    auto resized = [this] {
        surface_resized();
        Resize();
    };
    Width.on_after(resized);
    Height.on_after(resized);
    // The border changes the client area and not the outer size, so the surface is told but Resize
    // stays silent.
    BorderStyle.on_after([this] { surface_resized(); });
    BackColor.on_after([this] { back_colour_set(); });
    surface_resized();
}

float PictureBox::client_width() const { return std::max(0.0f, Width() - 2 * border()); }
float PictureBox::client_height() const { return std::max(0.0f, Height() - 2 * border()); }

}  // namespace platform::ui

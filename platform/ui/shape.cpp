/*
 * Gives a drawn figure its properties and starting values, then puts a range check on each numeric
 * setting that is a code or a width; the two colours in the list get none here.
 */
#include "platform/ui/shape.h"

namespace platform::ui {

Shape::Shape(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      Shape_(*this, "Shape", shapekind::Rectangle),
      BackStyle(*this, "BackStyle", 0),
      BorderColor(*this, "BorderColor", syscolour::WindowText),
      BorderStyle(*this, "BorderStyle", 1),
      BorderWidth(*this, "BorderWidth", 1),
      FillColor(*this, "FillColor", 0),
      FillStyle(*this, "FillStyle", 1),
      DrawMode(*this, "DrawMode", 13) {
    Shape_.on_check(range_check(0, 5));
    BackStyle.on_check(range_check(0, 1));
    BorderStyle.on_check(range_check(0, 6));
    BorderWidth.on_check(range_check(1, 8192));
    FillStyle.on_check(range_check(0, 7));
    DrawMode.on_check(range_check(1, 16));
    // BackColor is not initialised in the list above, so its starting value is written here.
    BackColor.store(syscolour::WindowBackground);
}

}  // namespace platform::ui

#include "platform/ui/line.h"

#include "platform/basic/error.h"

namespace platform::ui {

Line::Line(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      X1(*this, "X1", 0.0f),
      Y1(*this, "Y1", 0.0f),
      X2(*this, "X2", 0.0f),
      Y2(*this, "Y2", 0.0f),
      BorderColor(*this, "BorderColor", syscolour::WindowText),
      BorderWidth(*this, "BorderWidth", 1),
      BorderStyle(*this, "BorderStyle", 1),
      DrawMode(*this, "DrawMode", 13) {
    BorderWidth.on_check([](int16_t& v) {
        if (v < 1) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    });
}

}  // namespace platform::ui

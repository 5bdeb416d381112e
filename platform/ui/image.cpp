/*
 * Starts an image with no picture, unstretched and with border style 0.
 */
#include "platform/ui/image.h"

namespace platform::ui {

Image::Image(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      Picture(*this, "Picture", std::string()),
      Stretch(*this, "Stretch", false),
      BorderStyle(*this, "BorderStyle", 0) {}

}  // namespace platform::ui

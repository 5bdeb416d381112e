/*
 * Starts a frame with its name as caption and a single border.
 */
#include "platform/ui/frame.h"

namespace platform::ui {

Frame::Frame(std::string name, int16_t index)
    : VisualControl(name, index), Caption(*this, "Caption", name), BorderStyle(*this, "BorderStyle", 1) {}

}  // namespace platform::ui

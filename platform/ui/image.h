// Image: a picture from a file, at its own size or stretched to the control.
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

class Image : public VisualControl {
public:
    explicit Image(std::string name = "Image1", int16_t index = kNoIndex);
    const char* kind() const override { return "Image"; }

    Prop<std::string> Picture;  // file name; "" shows nothing
    Prop<bool> Stretch;
    Prop<int16_t> BorderStyle;
};

}  // namespace platform::ui

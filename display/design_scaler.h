// Keeps the design place and size of a user control's parts and scales them with the
// control's size, as the window-resize control does for the program's panels. Switched off,
// it leaves the parts where they are.
#pragma once

#include <vector>

#include "platform/ui/visual_control.h"

namespace display {

class DesignScaler {
public:
    DesignScaler(float design_width, float design_height) : design_w_(design_width), design_h_(design_height) {}

    // Records the part's present place and size as its design.
    void add(platform::ui::VisualControl& part);
    // Places every part for a control of this size.
    void scale_to(float width, float height);

    bool enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }

private:
    struct Entry {
        platform::ui::VisualControl* part;
        float left, top, width, height;
    };
    float design_w_, design_h_;
    bool enabled_ = true;
    std::vector<Entry> parts_;
};

}  // namespace display

// Window-resize control: keeps the design rectangle and font size of every control inside
// its container and, whenever the container's inside changes size, places each control at
// its design rectangle scaled by the container's size against its design size, and sizes
// its font by the smaller of the two factors, so that text still fits its control. Enabled
// false stops the scaling; switching it on again scales to the present size. A control
// added later is taken in, where it stands at the next scaling, as placed at the scale then
// in force. A place, size or font size that code sets on a control counts likewise, as set
// at the scale in force, so the control scales from there and not from its design. A control
// made of other controls ("UserControl") is placed and sized; its inside is its own to lay out.
// A line's two ends scale as a place does: (X1, Y1) as its left and top, (X2, Y2) as the rest.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "platform/ui/visual_control.h"

namespace platform::ui {

class ReSize : public Control {
public:
    // Takes the container's present layout as its design.
    explicit ReSize(VisualControl& container, std::string name = "ReSize1", int16_t index = kNoIndex);
    ~ReSize() override;
    const char* kind() const override { return "ReSize"; }

    // Takes the present layout as the design again (after building a window in code).
    void capture();
    // Scales every control to the container's present size.
    void rescale();

    float scale_x() const;
    float scale_y() const;
    // The factor of the font sizes: the smaller of the two.
    float font_scale() const;

private:
    struct Entry {
        VisualControl* control;
        VisualControl::Place design;  // twips in its container
        float font;                   // design font size in points
    };
    void link(VisualControl& c);
    void watch(VisualControl& c);
    void take(VisualControl& c);
    void forget(VisualControl* c);
    void font_set(VisualControl* c);
    void place_set(VisualControl* c, std::string_view what);

    VisualControl& container_;
    float design_w_ = 0, design_h_ = 0;
    std::vector<Entry> design_;  // containers before their contents
    std::map<VisualControl*, std::vector<ScopedConnection>> links_;
    std::vector<VisualControl*> pending_;  // added since the last scaling
    float last_sx_ = 1, last_sy_ = 1;       // the scale last applied
    float last_font_ = 1;                   // the font scale last applied
    ScopedConnection container_changed_;
    ScopedConnection container_added_;
    bool busy_ = false;
};

}  // namespace platform::ui

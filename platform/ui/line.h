// Line control: a straight line on its container, from (X1, Y1) to (X2, Y2) in the
// container's scale. Its Place holds the two ends in twips: (left, top) and (width, height).
#pragma once

#include "platform/ui/visual_control.h"

namespace platform::ui {

class Line : public VisualControl {
public:
    explicit Line(std::string name = "Line1", int16_t index = kNoIndex);
    const char* kind() const override { return "Line"; }

    Prop<float> X1;
    Prop<float> Y1;
    Prop<float> X2;
    Prop<float> Y2;
    Prop<Colour> BorderColor;
    Prop<int16_t> BorderWidth;
    Prop<int16_t> BorderStyle;
    Prop<int16_t> DrawMode;

    Place place_twips() const override;
    void store_place_twips(const Place& p) override;
    // Sets the two ends (X1, Y1 and X2, Y2, the place's left, top and width, height).
    void move_twips(const Place& p) override;
    float Place::*place_part(std::string_view property) const override;

private:
    // Both ends given in twips, in the container's own scale.
    Place in_container_units(const Place& p) const;
};

}  // namespace platform::ui

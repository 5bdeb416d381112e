/*
 * Multiplies the recorded design, not the parts' present places, by the size ratio, so repeated
 * resizes don't compound.
 */
#include "display/design_scaler.h"

namespace display {

// Only a pointer is kept, so the part must outlive later scaling.
void DesignScaler::add(platform::ui::VisualControl& part) {
    parts_.push_back(Entry{&part, part.Left(), part.Top(), part.Width(), part.Height()});
}

void DesignScaler::scale_to(float width, float height) {
    if (!enabled_ || design_w_ <= 0 || design_h_ <= 0) return;
    const float fx = width / design_w_, fy = height / design_h_;
    for (const Entry& e : parts_) e.part->Move(e.left * fx, e.top * fy, e.width * fx, e.height * fy);
}

}  // namespace display

// Vertical scroll bar: the horizontal bar's behaviour standing on end. Min is at the top
// (Max may lie above it); Change comes on every real change of the position, by code, an
// arrow or the track, or when the dragged thumb is let go; Scroll while it is dragged. A
// position outside the range is refused with 380.
#pragma once

#include "platform/ui/h_scroll_bar.h"

namespace platform::ui {

class VScrollBar : public HScrollBar {
public:
    explicit VScrollBar(std::string name = "VScroll1", int16_t index = kNoIndex);
    const char* kind() const override { return "VScrollBar"; }
};

}  // namespace platform::ui

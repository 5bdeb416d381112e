/*
 * Gives the inherited scroll bar an upright default size.
 */
#include "platform/ui/v_scroll_bar.h"

namespace platform::ui {

VScrollBar::VScrollBar(std::string name, int16_t index) : HScrollBar(std::move(name), index) {
    Width = 255;
    Height = 1215;
}

}  // namespace platform::ui

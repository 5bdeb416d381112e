// View of a vertical scroll bar: the horizontal bar's view turned upright, Min at the top.
#pragma once

#include "platform/qt/h_scroll_bar_view.h"
#include "platform/ui/v_scroll_bar.h"

namespace platform::qt {

class VScrollBarView : public HScrollBarView {
public:
    VScrollBarView(platform::ui::VScrollBar& model, QWidget* parent);
};

}  // namespace platform::qt

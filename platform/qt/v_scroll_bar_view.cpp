/*
 * Builds the horizontal bar's view first, then turns its Qt scroll bar upright.
 */
#include "platform/qt/v_scroll_bar_view.h"

#include <QScrollBar>

namespace platform::qt {

VScrollBarView::VScrollBarView(platform::ui::VScrollBar& model, QWidget* parent) : HScrollBarView(model, parent) {
    scroll_bar()->setOrientation(Qt::Vertical);
}

}  // namespace platform::qt

/*
 * Shows a frame as a group box. Caption and BorderStyle are applied together, with BorderStyle 0
 * giving the flat look, and a change to any other property goes to the base class.
 */
#include "platform/qt/frame_view.h"

#include <QGroupBox>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

FrameView::FrameView(platform::ui::Frame& model, QWidget* parent)
    : ControlView(model, new QGroupBox(parent)), frame_(model), q_(static_cast<QGroupBox*>(widget())) {}

void FrameView::apply() {
    q_->setTitle(with_access_mark(frame_.Caption()));
    q_->setFlat(frame_.BorderStyle() == 0);
    q_->setAutoFillBackground(true);
}

void FrameView::changed(const std::string& name) {
    if (name == "Caption" || name == "BorderStyle")
        apply();
    else
        ControlView::changed(name);
}

}  // namespace platform::qt

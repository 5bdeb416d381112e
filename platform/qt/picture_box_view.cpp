/*
 * Lets a surface widget paint a picture box by asking for its current state through a callback,
 * while model changes merely request a repaint.
 */
#include "platform/qt/picture_box_view.h"

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {
int border_px(const platform::ui::PictureBox& b) { return b.BorderStyle() == platform::ui::borderstyle::FixedSingle ? 2 : 0; }
}  // namespace

PictureBoxView::PictureBoxView(platform::ui::PictureBox& model, QWidget* parent)
    : ControlView(model, new SurfaceWidget(parent)), box_(model), q_(static_cast<SurfaceWidget*>(widget())) {
    q_->set_source([this] {
        SurfaceWidget::Source s;
        // A paint may come after the model has ended; it then gets an empty source.
        if (model_gone()) return s;
        s.surface = &box_;
        s.back = box_.BackColor();
        s.picture = qstr(box_.Picture());
        s.border = border_px(box_);
        return s;
    });
}

QPoint PictureBoxView::child_origin() const {
    // Children start inside the border: at 2, 2 with a fixed single one, otherwise 0, 0.
    const int b = border_px(box_);
    return {b, b};
}

void PictureBoxView::changed(const std::string& name) {
    ControlView::changed(name);
    if (name == "DisplayList" || name == "BackColor" || name == "Picture" || name == "BorderStyle" || name == "Width" ||
        name == "Height")
        q_->update();
}

}  // namespace platform::qt

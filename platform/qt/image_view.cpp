/*
 * Draws an image control from a pixmap kept between paints. apply() loads the file named by
 * Picture, and paint() only draws the result.
 */
#include "platform/qt/image_view.h"

#include <QPainter>

#include "platform/qt/painted_widget.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

ImageView::ImageView(platform::ui::Image& model, QWidget* parent)
    : ControlView(model, new PaintedWidget<ImageView>(parent, false)), image_(model) {
    static_cast<PaintedWidget<ImageView>*>(widget())->view = this;
}

void ImageView::paint(QPainter& p) {
    if (model_gone() || pixmap_.isNull()) return;
    if (image_.Stretch())
        p.drawPixmap(widget()->rect(), pixmap_);
    else
        p.drawPixmap(0, 0, pixmap_);
}

void ImageView::apply() {
    pixmap_ = image_.Picture().empty() ? QPixmap() : QPixmap(qstr(image_.Picture()));
    widget()->update();
}

void ImageView::changed(const std::string& name) {
    if (name == "Picture")
        apply();
    else {
        // Stretch is read during painting, so a repaint is enough here and the file is not loaded
        // again.
        ControlView::changed(name);
        widget()->update();
    }
}

}  // namespace platform::qt

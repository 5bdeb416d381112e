/*
 * Paints a line control on a widget just large enough for the line and its pen. apply_geometry()
 * places the widget from the two ends, and paint() converts the same ends into the widget's own
 * coordinates. Both subtract or add parent_origin(), so the two must stay in step.
 */
#include "platform/qt/line_view.h"

#include <QPainter>

#include "platform/qt/painted_widget.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

LineView::LineView(platform::ui::Line& model, QWidget* parent)
    : ControlView(model, new PaintedWidget<LineView>(parent, true)), line_(model) {
    static_cast<PaintedWidget<LineView>*>(widget())->view = this;
}

void LineView::apply_geometry() {
    // The widget spans the line's ends, with room for the pen.
    const int m = line_.BorderWidth();
    const QPoint o = parent_origin();
    // The width and height fields are used here as the coordinates of the second end, not as a
    // size.
    const auto e = line_.place_twips();
    const int x1 = to_px(e.left), y1 = to_px(e.top), x2 = to_px(e.width), y2 = to_px(e.height);
    // Ends at x 10 and 40 with a border width of 2 give a left of 8 and a width of 35, covering
    // pixels 8 to 42. The extra pixel lets a level or upright line keep its end pixel.
    widget()->setGeometry(o.x() + std::min(x1, x2) - m, o.y() + std::min(y1, y2) - m, std::abs(x2 - x1) + 2 * m + 1,
                          std::abs(y2 - y1) + 2 * m + 1);
}

void LineView::apply() {
    apply_geometry();
    widget()->update();
}

void LineView::paint(QPainter& p) {
    if (model_gone()) return;
    const QPoint origin = widget()->pos() - parent_origin();
    const auto e = line_.place_twips();
    const QPointF a(to_px(e.left) - origin.x(), to_px(e.top) - origin.y());
    const QPointF b(to_px(e.width) - origin.x(), to_px(e.height) - origin.y());
    if (line_.DrawMode() == platform::ui::drawmode::XorPen) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    Qt::PenStyle style = line_.BorderStyle() == 0 ? Qt::NoPen : line_.BorderStyle() == 2 ? Qt::DashLine : line_.BorderStyle() == 3 ? Qt::DotLine : Qt::SolidLine;
    p.setPen(QPen(to_qcolor(line_.BorderColor()), line_.BorderWidth(), style));
    p.drawLine(a, b);
}

void LineView::changed(const std::string& name) {
    // Place properties come here too, because the widget's box has to be worked out from the ends.
    if (name == "X1" || name == "Y1" || name == "X2" || name == "Y2" || name == "BorderWidth" || name == "Left" || name == "Top" ||
        name == "Width" || name == "Height")
        apply();
    else {
        ControlView::changed(name);
        widget()->update();
    }
}

}  // namespace platform::qt

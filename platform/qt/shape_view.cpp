/*
 * Draws a rectangle, square, oval, circle or rounded box from the model's current properties. Each
 * paint reads them afresh and keeps nothing between calls, so a property change needs only a
 * repaint request. The figure goes down in layers, back colour, then fill pattern, then border,
 * all through one outline.
 */
#include "platform/qt/shape_view.h"

#include <QPainter>

#include "platform/qt/painted_widget.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/surface_painter.h"

namespace platform::qt {

ShapeView::ShapeView(platform::ui::Shape& model, QWidget* parent)
    : ControlView(model, new PaintedWidget<ShapeView>(parent, true)), shape_(model) {
    static_cast<PaintedWidget<ShapeView>*>(widget())->view = this;
}

void ShapeView::paint(QPainter& p) {
    if (model_gone()) return;
    namespace sk = platform::ui::shapekind;
    // Border style 0 counts as width 0, so the inset below vanishes and no outline is drawn.
    const int bw = shape_.BorderStyle() == 0 ? 0 : shape_.BorderWidth();
    QRectF r = QRectF(widget()->rect());
    const int16_t kind = shape_.Shape_();
    // The equal-sided kinds take the shorter side and centre it: a 100 by 60 widget gives a 60 by
    // 60 figure starting at x 20.
    if (kind == sk::Square || kind == sk::Circle || kind == sk::RoundedSquare) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    // The border lies inside the shape's box.
    r.adjust(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
    if (shape_.DrawMode() == platform::ui::drawmode::XorPen) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    auto draw = [&](QPainter& painter) {
        const double round = std::min(r.width(), r.height()) / 6;
        if (kind == sk::Oval || kind == sk::Circle)
            painter.drawEllipse(r);
        else if (kind == sk::RoundedRectangle || kind == sk::RoundedSquare)
            painter.drawRoundedRect(r, round, round);
        else
            painter.drawRect(r);
    };
    p.setPen(Qt::NoPen);
    // The back colour goes first so that it shows through the gaps of a hatched fill.
    if (shape_.BackStyle() == 1) {
        p.setBrush(to_qcolor(shape_.BackColor()));
        draw(p);
    }
    if (shape_.FillStyle() != 1) {
        p.setBrush(fill_brush(shape_.FillStyle(), shape_.FillColor()));
        draw(p);
    }
    if (bw > 0) {
        Qt::PenStyle style = Qt::SolidLine;
        switch (shape_.BorderStyle()) {
        case 2: style = Qt::DashLine; break;
        case 3: style = Qt::DotLine; break;
        case 4: style = Qt::DashDotLine; break;
        case 5: style = Qt::DashDotDotLine; break;
        default: break;
        }
        p.setPen(QPen(to_qcolor(shape_.BorderColor()), bw, style, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        draw(p);
    }
}

void ShapeView::apply() { widget()->update(); }

void ShapeView::changed(const std::string& name) {
    ControlView::changed(name);
    widget()->update();
}

}  // namespace platform::qt

/*
 * Asks its source for the surface at each paint, lets the painter bring the cached image up to
 * date, and copies that image inside the border.
 */
#include "platform/qt/surface_widget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform::qt {

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
    // Qt then skips erasing the background, so paintEvent has to cover the pixels itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    if (!source_) return;
    const Source s = source_();
    if (!s.surface) return;
    const int b = s.border;
    // A width of 100 with a border of 2 leaves 96; a widget smaller than its border still gets 1.
    const QSize inside(std::max(1, width() - 2 * b), std::max(1, height() - 2 * b));
    const QImage& img = painter_.update(*s.surface, inside, s.back, s.picture);
    QPainter p(this);
    p.drawImage(QPoint(b, b), img);
    if (b > 0) {
        // Sunken border: dark above and left, light below and right.
        const QRect r = rect();
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor(64, 64, 64));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
        // The light lines come after the dark ones and so take the two corners they share.
        p.setPen(QColor(255, 255, 255));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(QColor(212, 208, 200));
        p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
        p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
    }
}

}  // namespace platform::qt

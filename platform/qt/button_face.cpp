/*
 * Draws the parts of a button separately for a caller to combine: the face goes first, since it
 * fills the whole rectangle, then the caption and the focus frame on top.
 */
#include "platform/qt/button_face.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace platform::qt {

void paint_flat_face(QPainter& p, const QRect& r, const QColor& face, bool sunken) {
    p.fillRect(r, face);
    const QColor light(255, 255, 255), shadow(128, 128, 128), dark(64, 64, 64);
    // Draws a one-pixel ring; the bottom right colour comes second and so takes the two corners
    // that both pairs of lines share.
    auto edge = [&](int inset, const QColor& top_left, const QColor& bottom_right) {
        const QRect e = r.adjusted(inset, inset, -inset, -inset);
        p.setPen(top_left);
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(bottom_right);
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
    };
    if (sunken) {
        edge(0, dark, light);
        edge(1, shadow, face);
    } else {
        edge(0, light, dark);
        edge(1, face, shadow);
    }
}

QRect caption_area(const QRect& r, bool pressed) {
    // A 100 by 30 button leaves 92 by 24 for the caption, starting at (4, 3), or at (5, 4) when
    // pressed.
    QRect inside = r.adjusted(4, 3, -4, -3);
    if (pressed) inside.translate(1, 1);
    return inside;
}

void paint_caption(QPainter& p, const QWidget& w, const QRect& area, const QString& caption) {
    w.style()->drawItemText(&p, area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, w.palette(),
                            w.isEnabled(), caption, QPalette::ButtonText);
}

void paint_focus_frame(QPainter& p, const QWidget& w) {
    QStyleOptionFocusRect focus;
    focus.initFrom(&w);
    focus.rect = w.rect().adjusted(4, 4, -4, -4);
    w.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, &w);
}

}  // namespace platform::qt

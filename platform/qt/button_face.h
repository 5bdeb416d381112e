// What a graphical button looks like, shared by command buttons and graphical check boxes:
// a flat face in the control's back colour with a plain raised or sunken edge (never shaded
// by the style), its caption in centred lines wrapped on words, and the focus frame.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace platform::qt {

void paint_flat_face(QPainter& p, const QRect& r, const QColor& face, bool sunken);
// The caption keeps clear of the edge by the same margin in every style; pressed, it moves
// down and right by a pixel.
QRect caption_area(const QRect& r, bool pressed);
void paint_caption(QPainter& p, const QWidget& w, const QRect& area, const QString& caption);
void paint_focus_frame(QPainter& p, const QWidget& w);

}  // namespace platform::qt

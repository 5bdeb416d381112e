// Paints a drawing surface's display list into a persistent image: only the operations
// added since the last paint, from the start after a Cls, a new back colour or a resize.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPointF>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "platform/ui/draw_surface.h"

namespace platform::qt {

// The brush of a fill style (0 solid, 1 transparent, 2..7 hatches).
QBrush fill_brush(int16_t fill_style, platform::ui::Colour colour);

// Draws a line, box or circle with the pen already set: a and b are the op's points and
// radius its radius in device pixels. False for the kinds each painter draws its own way.
bool paint_figure(QPainter& p, const platform::ui::DrawOp& op, QPointF a, QPointF b, double radius);

class SurfacePainter {
public:
    // Brings the image up to date with the surface: size in pixels, back colour, the
    // picture file shown under the drawing ("" none).
    const QImage& update(const platform::ui::DrawSurface& surface, QSize size, platform::ui::Colour back,
                         const QString& picture);
    const QImage& image() const { return image_; }

    static void paint_op(QPainter& p, const platform::ui::DrawOp& op);

private:
    QImage image_;
    uint64_t generation_ = UINT64_MAX;
    std::size_t painted_ = 0;
    platform::ui::Colour back_ = 0;
    QString picture_;
};

}  // namespace platform::qt

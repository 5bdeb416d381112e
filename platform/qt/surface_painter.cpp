/*
 * Replays a surface's drawing operations into an image that is kept between paints. The update
 * step compares size, generation, back colour and picture with those of its last call, clears the
 * image if one differs, then paints the operations not yet drawn. Each operation sets up its own
 * pen and mode; lines, boxes and circles go through a shared helper, points and text are drawn
 * here.
 */
#include "platform/qt/surface_painter.h"

#include <QPainter>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace ui = platform::ui;

namespace {

QPointF px(float tx, float ty) { return QPointF(tx / ui::kTwipsPerPixel, ty / ui::kTwipsPerPixel); }

// Numbered one below the border styles of a shape: a dash is 1 here and 2 there. Style 5 draws no
// outline, so a box keeps just its fill.
Qt::PenStyle pen_style(int16_t draw_style) {
    switch (draw_style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Drawing the same XOR operation twice restores the pixels beneath. Invert flips what is there and
// ignores the pen's colour.
QPainter::CompositionMode mode_of(int16_t draw_mode) {
    switch (draw_mode) {
    case ui::drawmode::XorPen: return QPainter::RasterOp_SourceXorDestination;
    case ui::drawmode::Invert: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

}  // namespace

QBrush fill_brush(int16_t fill_style, ui::Colour colour) {
    const QColor c = to_qcolor(colour);
    switch (fill_style) {
    case 0: return QBrush(c, Qt::SolidPattern);
    case 2: return QBrush(c, Qt::HorPattern);
    case 3: return QBrush(c, Qt::VerPattern);
    case 4: return QBrush(c, Qt::BDiagPattern);
    case 5: return QBrush(c, Qt::FDiagPattern);
    case 6: return QBrush(c, Qt::CrossPattern);
    case 7: return QBrush(c, Qt::DiagCrossPattern);
    default: return QBrush(Qt::NoBrush);
    }
}

bool paint_figure(QPainter& p, const ui::DrawOp& op, QPointF a, QPointF b, double radius) {
    switch (op.kind) {
    case ui::DrawKind::Line: p.drawLine(a, b); return true;
    case ui::DrawKind::Box:
        p.setBrush(fill_brush(op.fill_style, op.fill_colour));
        // The two corners may come in any order: (50,40) and (10,20) become a 40 by 20 box at
        // (10,20).
        p.drawRect(QRectF(a, b).normalized());
        return true;
    case ui::DrawKind::FilledBox:
        p.setBrush(QBrush(to_qcolor(op.colour)));
        p.drawRect(QRectF(a, b).normalized());
        return true;
    case ui::DrawKind::Circle:
        p.setBrush(fill_brush(op.fill_style, op.fill_colour));
        p.drawEllipse(a, radius, radius);
        return true;
    case ui::DrawKind::PSet:
    case ui::DrawKind::Text: break;
    }
    return false;
}

void SurfacePainter::paint_op(QPainter& p, const ui::DrawOp& op) {
    const QColor colour = to_qcolor(op.colour);
    QPen pen(colour, op.width, pen_style(op.draw_style), Qt::SquareCap, Qt::MiterJoin);
    // One painter serves a whole run of operations, so mode, pen and brush are set anew each time;
    // otherwise an XOR would carry over into the next operation.
    p.setCompositionMode(mode_of(op.draw_mode));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF a = px(op.tx1, op.ty1), b = px(op.tx2, op.ty2);
    if (paint_figure(p, op, a, b, op.tradius / ui::kTwipsPerPixel)) return;
    switch (op.kind) {
    case ui::DrawKind::Line:
    case ui::DrawKind::Box:
    case ui::DrawKind::FilledBox:
    case ui::DrawKind::Circle: break;
    case ui::DrawKind::PSet:
        if (op.width <= 1) {
            p.drawPoint(a);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QBrush(colour));
            // A thick point is a filled disc as wide as the pen: width 4 gives radius 2.
            p.drawEllipse(a, op.width / 2.0, op.width / 2.0);
        }
        break;
    case ui::DrawKind::Text: {
        const QFont f = to_qfont(op.font);
        p.setFont(f);
        const QFontMetricsF fm(f);
        const QString text = qstr(op.text);
        if (!op.font_transparent)
            p.fillRect(QRectF(a, QSizeF(fm.horizontalAdvance(text), fm.height())), to_qcolor(op.back_colour));
        // The operation gives the top of the text, but Qt wants the baseline, hence the added
        // ascent.
        p.drawText(QPointF(a.x(), a.y() + fm.ascent()), text);
        break;
    }
    }
}

const QImage& SurfacePainter::update(const ui::DrawSurface& surface, QSize size, ui::Colour back, const QString& picture) {
    // A surface larger than this keeps its drawing only within it.
    size = size.expandedTo(QSize(1, 1)).boundedTo(QSize(16384, 16384));
    const auto& ops = surface.display_list();
    // The first call always restarts, as the empty image is smaller than the 1 by 1 minimum.
    // Within a generation the list may only grow: an operation altered in place after painting
    // would not show.
    const bool restart = image_.size() != size || generation_ != surface.generation() || back_ != back ||
                         picture_ != picture || painted_ > ops.size();
    if (restart) {
        image_ = QImage(size, QImage::Format_RGB32);
        image_.fill(to_qcolor(back));
        if (!picture.isEmpty()) {
            // This painter must end with its block, before another opens on the same image below.
            QPainter p(&image_);
            p.drawImage(QPointF(0, 0), QImage(picture));
        }
        generation_ = surface.generation();
        back_ = back;
        picture_ = picture;
        painted_ = 0;
    }
    if (painted_ < ops.size()) {
        QPainter p(&image_);
        // With 10 painted and 13 in the list, operations 10 to 12 are drawn; after a restart, all
        // of them.
        for (std::size_t i = painted_; i < ops.size(); ++i) paint_op(p, ops[i]);
        painted_ = ops.size();
    }
    return image_;
}

}  // namespace platform::qt

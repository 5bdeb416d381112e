/*
 * Makes icons from picture files and draws a substitute when the file is unnamed or cannot be
 * loaded.
 */
#include "platform/qt/picture_source.h"

#include <QPainter>
#include <QPixmap>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

QIcon icon_of(const platform::ui::ListImage* image, int width, int height) {
    if (!image) return {};
    if (!image->Picture.empty()) {
        QPixmap pm(qstr(image->Picture));
        // Proportions are kept: 64 x 32 asked for at 16 x 16 gives 16 x 8.
        if (!pm.isNull()) return QIcon(pm.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(to_qcolor(image->Tile));
    // The outline adds a pixel, so at width 16 it covers columns 1 to 14, leaving a clear edge.
    p.drawRect(1, 1, width - 3, height - 3);
    return QIcon(pm);
}

QIcon icon_or_mark(const std::string& file, QColor colour, int size) {
    if (!file.empty()) {
        QPixmap pm(qstr(file));
        // Unlike icon_of, keeps the file's own size.
        if (!pm.isNull()) return QIcon(pm);
    }
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setPen(Qt::white);
    p.drawLine(QPointF(size * 0.2, size * 0.5), QPointF(size * 0.8, size * 0.5));
    return QIcon(pm);
}

}  // namespace platform::qt

// A widget that shows a drawing surface: its back colour, its picture and its display
// list, inside an optional sunken border of 2 pixels.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/qt/surface_painter.h"

namespace platform::qt {

class SurfaceWidget : public QWidget {
public:
    struct Source {
        const platform::ui::DrawSurface* surface = nullptr;
        platform::ui::Colour back = 0;
        QString picture;
        int border = 0;  // pixels each side
    };
    explicit SurfaceWidget(QWidget* parent);
    // source() is asked at every paint; a null surface paints nothing (the model is gone).
    void set_source(std::function<Source()> source) { source_ = std::move(source); }

    const SurfacePainter& painter() const { return painter_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<Source()> source_;
    SurfacePainter painter_;
};

}  // namespace platform::qt

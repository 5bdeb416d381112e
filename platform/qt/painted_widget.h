// The widget of a lightweight view: it holds no state and leaves its painting to the view.
#pragma once

#include <QPainter>
#include <QWidget>

namespace platform::qt {

template <class View>
class PaintedWidget : public QWidget {
public:
    // A figure (line, shape) lets the mouse through to what lies under it.
    PaintedWidget(QWidget* parent, bool mouse_through) : QWidget(parent) {
        if (mouse_through) setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    View* view = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!view) return;
        QPainter p(this);
        view->paint(p);
    }
};

}  // namespace platform::qt

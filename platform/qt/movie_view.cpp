/*
 * Paints the current picture of a movie on a plain widget. A change of Frame or StageColour only
 * asks for a repaint; the drawing operations are fetched from the model during each paint.
 */
#include "platform/qt/movie_view.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "platform/qt/qt_convert.h"
#include "platform/qt/surface_painter.h"

namespace platform::qt {

namespace ui = platform::ui;

namespace {
class Stage : public QWidget {
public:
    Stage(QWidget* parent, ui::Movie& movie) : QWidget(parent), movie_(&movie) {
        // The widget can outlive the model, so the pointer is cleared when the movie goes and
        // later paints do nothing.
        alive_ = movie.Destroying.connect_scoped([this] { movie_ = nullptr; });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!movie_) return;
        QPainter p(this);
        p.fillRect(rect(), to_qcolor(movie_->StageColour()));
        p.setRenderHint(QPainter::Antialiasing);
        // The model draws in twips, so the pixel size is converted first. Operations are painted
        // in the order given, later ones over earlier ones.
        for (const auto& op : movie_->draw(to_twips(width()), to_twips(height()))) SurfacePainter::paint_op(p, op);
    }

private:
    ui::Movie* movie_;
    ui::ScopedConnection alive_;
};
}  // namespace

MovieView::MovieView(ui::Movie& model, QWidget* parent) : ControlView(model, new Stage(parent, model)) {}

void MovieView::apply() { widget()->update(); }

void MovieView::changed(const std::string& name) {
    if (name == "Frame" || name == "StageColour")
        widget()->update();
    else
        ControlView::changed(name);
}

}  // namespace platform::qt

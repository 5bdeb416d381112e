/*
 * Shows a control through a SurfaceWidget, which takes what to paint from a callback: the model's
 * own drawing surface, or an empty one if it has none, with the current back colour.
 */
#include "platform/qt/user_control_view.h"

#include "platform/ui/draw_surface.h"

namespace platform::qt {

UserControlView::UserControlView(platform::ui::VisualControl& model, QWidget* parent)
    : ControlView(model, new SurfaceWidget(parent)) {
    // Null when the model is not a DrawSurface as well; the callback then falls back to blank.
    auto* surface = dynamic_cast<platform::ui::DrawSurface*>(&model);
    static_cast<SurfaceWidget*>(widget())->set_source([this, surface] {
        SurfaceWidget::Source s;
        if (model_gone()) return s;
        // A part-only control still paints its back colour: an empty surface does that.
        static const struct Blank : platform::ui::VisualControl, platform::ui::DrawSurface {
            // One static object serves all views and outlives each Source that points to it. The
            // VisualControl base is constructed first, so DrawSurface can be given a reference to
            // it.
            Blank() : VisualControl("Blank"), DrawSurface(static_cast<platform::ui::VisualControl&>(*this)) {}
            const char* kind() const override { return "Blank"; }
        } blank;
        s.surface = surface ? static_cast<const platform::ui::DrawSurface*>(surface) : &blank;
        s.back = this->model().BackColor();
        return s;
    });
}

void UserControlView::changed(const std::string& name) {
    ControlView::changed(name);
    if (name == "DisplayList" || name == "BackColor") widget()->update();
}

}  // namespace platform::qt

// View of a picture box: its drawing painted into a persistent image, and the views of
// the controls it holds.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/qt/surface_widget.h"
#include "platform/ui/picture_box.h"

namespace platform::qt {

class PictureBoxView : public ControlView {
public:
    PictureBoxView(platform::ui::PictureBox& model, QWidget* parent);

    QPoint child_origin() const override;
    SurfaceWidget* surface_widget() const { return q_; }

protected:
    void changed(const std::string& name) override;
    void apply() override { q_->update(); }

private:
    platform::ui::PictureBox& box_;
    SurfaceWidget* q_;
};

}  // namespace platform::qt

// View of a shape: a widget that paints the figure and lets the mouse through.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/shape.h"

namespace platform::qt {

class ShapeView : public ControlView {
public:
    ShapeView(platform::ui::Shape& model, QWidget* parent);
    bool lightweight() const override { return true; }
    void paint(QPainter& p);

protected:
    void changed(const std::string& name) override;
    void apply() override;

private:
    platform::ui::Shape& shape_;
};

}  // namespace platform::qt

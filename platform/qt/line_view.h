// View of a line control: a widget over the line's extent that paints it.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/line.h"

namespace platform::qt {

class LineView : public ControlView {
public:
    LineView(platform::ui::Line& model, QWidget* parent);
    bool lightweight() const override { return true; }
    void paint(QPainter& p);

protected:
    void changed(const std::string& name) override;
    void apply() override;
    void apply_geometry() override;

private:
    platform::ui::Line& line_;
};

}  // namespace platform::qt

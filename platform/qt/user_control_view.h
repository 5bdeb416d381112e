// View of a control made of other controls (kind "UserControl") and of any control kind
// with no view of its own: a widget in the control's back colour, with its drawing when it
// is a drawing surface, that holds the views of its parts.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/qt/surface_widget.h"

namespace platform::qt {

class UserControlView : public ControlView {
public:
    UserControlView(platform::ui::VisualControl& model, QWidget* parent);

protected:
    void changed(const std::string& name) override;
    void apply() override { widget()->update(); }
};

}  // namespace platform::qt

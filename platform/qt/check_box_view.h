// View of a check box: a QCheckBox whose state always mirrors the model's Value; in the
// graphical Style it is drawn as a button that stays down while checked.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/check_box.h"

class QCheckBox;

namespace platform::qt {

class CheckBoxView : public ControlView {
public:
    CheckBoxView(platform::ui::CheckBox& model, QWidget* parent);

protected:
    bool consumes_mouse() const override { return false; }
    void changed(const std::string& name) override;
    void apply() override;
    bool own_click() const override { return true; }

private:
    platform::ui::CheckBox& box_;
    QCheckBox* q_;
};

}  // namespace platform::qt

// View of a combo box: a QComboBox, editable unless it is a drop-down list.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/combo_box.h"

class QComboBox;

namespace platform::qt {

class ComboBoxView : public ControlView {
public:
    ComboBoxView(platform::ui::ComboBox& model, QWidget* parent);

protected:
    bool consumes_mouse() const override { return false; }
    void changed(const std::string& name) override;
    void apply() override;
    bool own_click() const override { return true; }

private:
    void apply_items();
    void apply_choice();
    platform::ui::ComboBox& combo_;
    QComboBox* q_;
};

}  // namespace platform::qt

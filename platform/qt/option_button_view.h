// View of an option button: a QRadioButton; the model keeps the group, not Qt.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/option_button.h"

class QRadioButton;

namespace platform::qt {

class OptionButtonView : public ControlView {
public:
    OptionButtonView(platform::ui::OptionButton& model, QWidget* parent);

protected:
    bool consumes_mouse() const override { return false; }
    void changed(const std::string& name) override;
    void apply() override;
    bool own_click() const override { return true; }

private:
    platform::ui::OptionButton& option_;
    QRadioButton* q_;
};

}  // namespace platform::qt

// View of a command button: a push button whose click presses the model. It paints itself:
// the caption wraps on words, and a graphical button shows its back colour flat.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/command_button.h"

class QPushButton;

namespace platform::qt {

class CommandButtonView : public ControlView {
public:
    CommandButtonView(platform::ui::CommandButton& model, QWidget* parent);

protected:
    bool consumes_mouse() const override { return false; }
    void changed(const std::string& name) override;
    void apply() override;
    bool own_click() const override { return true; }

private:
    platform::ui::CommandButton& button_;
    QPushButton* q_;
};

}  // namespace platform::qt

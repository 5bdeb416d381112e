// View of a text box: a QLineEdit, or a QPlainTextEdit for a multi-line box. Lines are
// "\r\n" in the model and "\n" in the widget.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/text_box.h"

class QLineEdit;
class QPlainTextEdit;

namespace platform::qt {

class TextBoxView : public ControlView {
public:
    TextBoxView(platform::ui::TextBox& model, QWidget* parent);

protected:
    bool consumes_mouse() const override { return false; }
    void changed(const std::string& name) override;
    void apply() override;

private:
    void apply_text();
    void apply_selection();
    platform::ui::TextBox& box_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
};

}  // namespace platform::qt

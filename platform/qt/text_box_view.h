// View of a text box: a QLineEdit, or a QPlainTextEdit for a multi-line box. Lines are
// "\r\n" in the model and "\n" in the widget; positions count characters in the model, a
// line break two, and the user's caret and selection go back to it.
#pragma once

#include <utility>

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
    // The user moved the caret or changed the selection: the model takes what the box shows.
    void user_selected();
    // The widget's selection in the model's characters: start and length.
    std::pair<int32_t, int32_t> shown_selection() const;
    QString widget_text() const;
    platform::ui::TextBox& box_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
};

}  // namespace platform::qt

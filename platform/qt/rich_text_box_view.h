// View of a rich-text box: a QTextEdit that shows the model's document (fonts, sizes,
// colours, bold, italic, underline, paragraph alignment) and hands the user's edits and
// selection back. Positions map between Qt's one-character paragraph breaks and the
// model's CR LF. The selection shows only while the box has the focus.
#pragma once

#include <utility>

#include "platform/qt/control_view.h"
#include "platform/ui/rich_text_box.h"

class QTextEdit;
class QTextDocument;

namespace platform::qt {

class RichTextBoxView : public ControlView {
public:
    RichTextBoxView(platform::ui::RichTextBox& model, QWidget* parent);
    QTextEdit* editor() const { return q_; }

    // The model's document in Qt's form and back.
    static void fill(QTextDocument& doc, const platform::ui::RichDocument& rich);
    static platform::ui::RichDocument read(const QTextDocument& doc);

protected:
    bool consumes_mouse() const override { return false; }
    void changed(const std::string& name) override;
    void apply() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The user moved the caret or changed the selection: the model takes what the box shows.
    void user_selected();
    void apply_text();
    void apply_selection();
    void apply_selection(bool focused);
    // Qt types in the cursor's own format: the model's format for what is typed next goes there.
    void apply_typing_format();
    // The widget's selection in the model's positions: start and length.
    std::pair<int32_t, int32_t> shown_selection() const;
    int to_qt(int32_t model_pos) const;
    static int32_t to_model(const platform::ui::RichDocument& doc, int qt_pos);
    platform::ui::RichTextBox& box_;
    QTextEdit* q_;
};

}  // namespace platform::qt

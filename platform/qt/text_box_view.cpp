/*
 * Keeps a text box model and one Qt edit widget in step, with line_ or multi_ set and the other
 * null. The user's edits and caret moves go through report to user_edit and user_select on the
 * model; the model's changes come back through changed into apply_text, apply_selection or the
 * whole of apply. Both directions convert line breaks and positions, since the widget counts
 * UTF-16 units and one per break. Text has to match before a selection means anything, so
 * user_selected stays silent while the two texts differ.
 */
#include "platform/qt/text_box_view.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {
// Runs while the base class is being constructed, so it can use the model but none of this view's
// own fields.
QWidget* new_edit(platform::ui::TextBox& model, QWidget* parent) {
    if (model.MultiLine()) return new QPlainTextEdit(parent);
    return new QLineEdit(parent);
}
// "a\r\nb", four characters in the model, becomes "a\nb", three in the widget. A lone "\r" or "\n"
// is left as it is.
QString to_widget(const std::string& s) {
    QString t = qstr(s);
    t.replace("\r\n", "\n");
    return t;
}
// Expects bare "\n" breaks, as toPlainText gives them: a "\r\n" passed in with multi set would
// come out as "\r\r\n".
std::string to_model(QString t, bool multi) {
    if (multi) t.replace("\n", "\r\n");
    return sstr(t);
}
// The first n characters of t, a character outside the 16-bit range counted once.
QString first_chars(const QString& t, int32_t n) {
    // For "a", a surrogate pair and "b", n = 2 steps i to 1 and then 3, so the pair is not split.
    // An n past the end gives the whole text, zero or less an empty one.
    qsizetype i = 0;
    for (int32_t k = 0; k < n && i < t.size(); ++k)
        i += t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
    return t.left(i);
}
}  // namespace

TextBoxView::TextBoxView(platform::ui::TextBox& model, QWidget* parent) : ControlView(model, new_edit(model, parent)), box_(model) {
    line_ = qobject_cast<QLineEdit*>(widget());
    multi_ = qobject_cast<QPlainTextEdit*>(widget());
    if (line_) {
        // textEdited is not emitted for setText, so this handler needs no applying_ test, unlike
        // textChanged below, which fires for the program's writes too.
        QObject::connect(line_, &QLineEdit::textEdited, this, [this](const QString& t) {
            // A text the model refused changes nothing there and raises no notice.
            if (report({"Text"}, [&] { box_.user_edit(to_model(t, false)); })) apply_text();
            user_selected();
        });
        // A click or key can end a selection without moving the caret, and only
        // selectionChanged tells of it; the model's selection follows both.
        QObject::connect(line_, &QLineEdit::cursorPositionChanged, this, [this] { user_selected(); });
        QObject::connect(line_, &QLineEdit::selectionChanged, this, [this] { user_selected(); });
    } else {
        QObject::connect(multi_, &QPlainTextEdit::textChanged, this, [this] {
            if (applying_) return;
            report({"Text"}, [&] { box_.user_edit(to_model(multi_->toPlainText(), true)); });
            user_selected();
        });
        QObject::connect(multi_, &QPlainTextEdit::cursorPositionChanged, this, [this] { user_selected(); });
        QObject::connect(multi_, &QPlainTextEdit::selectionChanged, this, [this] { user_selected(); });
        // The mouse events of a scrolling edit arrive at its viewport, not at the edit itself.
        watch_input(multi_->viewport());
    }
}

QString TextBoxView::widget_text() const { return line_ ? line_->text() : multi_->toPlainText(); }

std::pair<int32_t, int32_t> TextBoxView::shown_selection() const {
    int a = 0, b = 0;
    if (line_) {
        // Without a selection selectionStart is -1, so the caret stands for an empty range.
        a = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
        b = line_->hasSelectedText() ? line_->selectionEnd() : a;
    } else {
        const QTextCursor c = multi_->textCursor();
        a = c.selectionStart();
        b = c.selectionEnd();
    }
    const QString t = widget_text();
    // With "b" selected in a multi-line "a\nb", the widget has 2 to 3; the prefixes become "a\r\n"
    // and "a\r\nb", giving 3 and 4, so the result is {3, 1}. UCS-4 counts a surrogate pair once.
    auto model_pos = [&](int q) {
        QString p = t.left(q);
        if (multi_) p.replace("\n", "\r\n");
        return int32_t(p.toUcs4().size());
    };
    const int32_t start = model_pos(a);
    return {start, model_pos(b) - start};
}

void TextBoxView::user_selected() {
    // While an edit's text is still to reach the model, the edit reports the selection.
    if (model_gone() || applying_ || widget_text() != to_widget(box_.Text())) return;
    const auto [a, length] = shown_selection();
    // One gesture can fire both the caret and the selection signal; the second finds the model up
    // to date and ends here.
    if (a == box_.SelStart() && length == box_.SelLength()) return;
    report({"SelStart", "SelLength"}, [&] { box_.user_select(a, length); });
}

void TextBoxView::apply_text() {
    const QString t = to_widget(box_.Text());
    const Writing writing(*this);
    // Writing an equal text would still move the caret and drop the selection and undo history, so
    // it is skipped while the user types.
    if (line_ && line_->text() != t) line_->setText(t);
    if (multi_ && multi_->toPlainText() != t) multi_->setPlainText(t);
}

void TextBoxView::apply_selection() {
    // Leaves a matching selection alone, which also keeps the caret at the start of one the user
    // dragged backwards.
    if (shown_selection() == std::pair(box_.SelStart(), box_.SelLength())) return;
    const Writing writing(*this);
    const QString t = qstr(box_.Text());
    // Cuts the prefix in the model's text first and collapses its breaks after: in "a\r\nb",
    // position 3 gives "a\n", so 2. Position 2, between "\r" and "\n", gives 2 as well.
    auto widget_pos = [&](int32_t m) { return int(to_widget(sstr(first_chars(t, m))).size()); };
    const int a = widget_pos(box_.SelStart()), b = widget_pos(box_.SelStart() + box_.SelLength());
    if (line_) {
        if (b > a)
            line_->setSelection(a, b - a);
        else
            line_->setCursorPosition(a);
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(a);
        c.setPosition(b, QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

void TextBoxView::apply() {
    apply_text();
    set_field_colour(*widget(), box_.BackColor());
    Qt::Alignment h = box_.Alignment() == 1 ? Qt::AlignRight : box_.Alignment() == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (line_) {
        line_->setReadOnly(box_.Locked());
        // A MaxLength of zero or less means no limit of the model's own; 32767 is QLineEdit's
        // default.
        line_->setMaxLength(box_.MaxLength() > 0 ? box_.MaxLength() : 32767);
        line_->setEchoMode(box_.PasswordChar().empty() ? QLineEdit::Normal : QLineEdit::Password);
        line_->setAlignment(h | Qt::AlignVCenter);
        line_->setFrame(box_.BorderStyle() != 0);
    } else {
        multi_->setReadOnly(box_.Locked());
        multi_->setFrameStyle(box_.BorderStyle() != 0 ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
        // Bit 1 asks for the horizontal bar and bit 2 for the vertical, so 3 shows both. Without
        // bit 1 lines wrap at the widget's width and need no sideways scrolling; with it they run
        // on.
        const int16_t sb = box_.ScrollBars();
        multi_->setHorizontalScrollBarPolicy(sb & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        multi_->setVerticalScrollBarPolicy(sb & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        multi_->setLineWrapMode(sb & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    }
}

void TextBoxView::changed(const std::string& name) {
    if (name == "Text")
        apply_text();
    else if (name == "SelStart" || name == "SelLength")
        apply_selection();
    else if (name == "Locked" || name == "MaxLength" || name == "PasswordChar" || name == "Alignment" ||
             name == "BorderStyle" || name == "ScrollBars" || name == "BackColor") {
        // The base class goes first, so that the field colour set in apply comes last.
        if (name == "BackColor") ControlView::changed(name);
        apply();
    } else
        ControlView::changed(name);
}

}  // namespace platform::qt

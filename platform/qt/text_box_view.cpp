#include "platform/qt/text_box_view.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {
QWidget* new_edit(platform::ui::TextBox& model, QWidget* parent) {
    if (model.MultiLine()) return new QPlainTextEdit(parent);
    return new QLineEdit(parent);
}
QString to_widget(const std::string& s) {
    QString t = qstr(s);
    t.replace("\r\n", "\n");
    return t;
}
std::string to_model(QString t, bool multi) {
    if (multi) t.replace("\n", "\r\n");
    return sstr(t);
}
}  // namespace

TextBoxView::TextBoxView(platform::ui::TextBox& model, QWidget* parent) : ControlView(model, new_edit(model, parent)), box_(model) {
    line_ = qobject_cast<QLineEdit*>(widget());
    multi_ = qobject_cast<QPlainTextEdit*>(widget());
    if (line_) {
        QObject::connect(line_, &QLineEdit::textEdited, this, [this](const QString& t) {
            // A text the model refused changes nothing there and raises no notice.
            if (report({"Text"}, [&] { box_.user_edit(to_model(t, false)); })) apply_text();
        });
    } else {
        QObject::connect(multi_, &QPlainTextEdit::textChanged, this, [this] {
            if (applying_) return;
            report({"Text"}, [&] { box_.user_edit(to_model(multi_->toPlainText(), true)); });
        });
        watch_input(multi_->viewport());
    }
}

void TextBoxView::apply_text() {
    const QString t = to_widget(box_.Text());
    const Writing writing(*this);
    if (line_ && line_->text() != t) line_->setText(t);
    if (multi_ && multi_->toPlainText() != t) multi_->setPlainText(t);
}

void TextBoxView::apply_selection() {
    if (line_) {
        if (box_.SelLength() > 0)
            line_->setSelection(box_.SelStart(), box_.SelLength());
        else
            line_->setCursorPosition(box_.SelStart());
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(box_.SelStart());
        c.setPosition(box_.SelStart() + box_.SelLength(), QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

void TextBoxView::apply() {
    apply_text();
    set_field_colour(*widget(), box_.BackColor());
    Qt::Alignment h = box_.Alignment() == 1 ? Qt::AlignRight : box_.Alignment() == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (line_) {
        line_->setReadOnly(box_.Locked());
        line_->setMaxLength(box_.MaxLength() > 0 ? box_.MaxLength() : 32767);
        line_->setEchoMode(box_.PasswordChar().empty() ? QLineEdit::Normal : QLineEdit::Password);
        line_->setAlignment(h | Qt::AlignVCenter);
        line_->setFrame(box_.BorderStyle() != 0);
    } else {
        multi_->setReadOnly(box_.Locked());
        multi_->setFrameStyle(box_.BorderStyle() != 0 ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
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
        if (name == "BackColor") ControlView::changed(name);
        apply();
    } else
        ControlView::changed(name);
}

}  // namespace platform::qt

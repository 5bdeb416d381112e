/*
 * Keeps a combo box and its model in step: a user's choice or typing goes to the model through
 * report, and a named change in the model rewrites the items, or just the choice and text.
 */
#include "platform/qt/combo_box_view.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

ComboBoxView::ComboBoxView(platform::ui::ComboBox& model, QWidget* parent)
    : ControlView(model, new QComboBox(parent)), combo_(model), q_(static_cast<QComboBox*>(widget())) {
    q_->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(q_, &QComboBox::activated, this, [this](int index) {
        if (applying_) return;
        report({"ListIndex", "Text"}, [&] { combo_.user_select(index); });
    });
}

void ComboBoxView::apply_items() {
    const Writing writing(*this);
    q_->clear();
    for (const auto& item : combo_.items()) q_->addItem(qstr(item));
    // Set after the filling, because Qt by itself selects the first item added to an empty box.
    // The text follows, as a new index overwrites it.
    q_->setCurrentIndex(combo_.ListIndex());
    if (q_->isEditable()) q_->setEditText(qstr(combo_.Text()));
}

void ComboBoxView::apply_choice() {
    const Writing writing(*this);
    if (q_->currentIndex() != combo_.ListIndex()) q_->setCurrentIndex(combo_.ListIndex());
    // Writing the text that the box shows already would put the caret at its end.
    if (q_->isEditable() && q_->currentText() != qstr(combo_.Text())) q_->setEditText(qstr(combo_.Text()));
}

void ComboBoxView::apply() {
    const bool editable = combo_.Style() != platform::ui::combostyle::DropdownList;
    // Qt makes a new line edit on becoming editable and deletes it on the way back, so the
    // connection is made just at that change. Connecting again on each apply would report one
    // keystroke several times.
    if (q_->isEditable() != editable) {
        q_->setEditable(editable);
        if (editable) {
            QObject::connect(q_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
                if (applying_) return;
                report({"Text"}, [&] { combo_.user_edit(sstr(t)); });
            });
        }
    }
    apply_items();
}

void ComboBoxView::changed(const std::string& name) {
    if (name == "List")
        apply_items();
    else if (name == "ListIndex" || name == "Text")
        apply_choice();
    else if (name == "Style")
        apply();
    else
        ControlView::changed(name);
}

}  // namespace platform::qt

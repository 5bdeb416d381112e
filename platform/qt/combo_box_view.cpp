#include "platform/qt/combo_box_view.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

ComboBoxView::ComboBoxView(platform::ui::ComboBox& model, QWidget* parent)
    : ControlView(model, new QComboBox(parent)), combo_(model), q_(static_cast<QComboBox*>(widget())) {
    q_->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(q_, &QComboBox::activated, this, [this](int index) {
        if (model_gone() || applying_) return;
        applying_ = true;
        combo_.user_select(index);
        applying_ = false;
        if (!model_gone()) apply_items();
    });
}

void ComboBoxView::apply_items() {
    applying_ = true;
    q_->clear();
    for (const auto& item : combo_.items()) q_->addItem(qstr(item));
    q_->setCurrentIndex(combo_.ListIndex());
    if (q_->isEditable()) q_->setEditText(qstr(combo_.Text()));
    applying_ = false;
}

void ComboBoxView::apply() {
    const bool editable = combo_.Style() != platform::ui::combostyle::DropdownList;
    if (q_->isEditable() != editable) {
        q_->setEditable(editable);
        if (editable) {
            QObject::connect(q_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
                if (model_gone() || applying_) return;
                applying_ = true;
                combo_.user_edit(sstr(t));
                applying_ = false;
            });
        }
    }
    apply_items();
}

void ComboBoxView::changed(const std::string& name) {
    if (name == "List" || name == "ListIndex" || name == "Text")
        apply_items();
    else if (name == "Style")
        apply();
    else
        ControlView::changed(name);
}

}  // namespace platform::qt

#include "platform/qt/check_box_view.h"

#include <QCheckBox>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

CheckBoxView::CheckBoxView(platform::ui::CheckBox& model, QWidget* parent)
    : ControlView(model, new QCheckBox(parent)), box_(model), q_(static_cast<QCheckBox*>(widget())) {
    q_->setTristate(false);
    QObject::connect(q_, &QCheckBox::clicked, this, [this] {
        if (model_gone()) return;
        box_.user_click();
        if (!model_gone()) apply();  // the model decides the state
    });
}

void CheckBoxView::apply() {
    set_mark_colours(*q_);
    q_->setText(with_access_mark(box_.Caption()));
    q_->setLayoutDirection(box_.Alignment() == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    const int16_t v = box_.Value();
    q_->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckBoxView::changed(const std::string& name) {
    if (name == "Caption" || name == "Value" || name == "Alignment")
        apply();
    else
        ControlView::changed(name);
    if (name == "ForeColor" || name == "BackColor") set_mark_colours(*q_);
}

}  // namespace platform::qt

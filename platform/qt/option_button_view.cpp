/*
 * Ties a radio button to its model: clicks go to the model, and its state is written back through
 * apply().
 */
#include "platform/qt/option_button_view.h"

#include <QRadioButton>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

OptionButtonView::OptionButtonView(platform::ui::OptionButton& model, QWidget* parent)
    : ControlView(model, new QRadioButton(parent)), option_(model), q_(static_cast<QRadioButton*>(widget())) {
    // Otherwise Qt would itself uncheck sibling buttons.
    q_->setAutoExclusive(false);
    QObject::connect(q_, &QRadioButton::clicked, this, [this] {
        if (model_gone()) return;
        option_.user_click();
        // The click may end the model, hence the second test; apply() then sets the mark to the
        // model's Value.
        if (!model_gone()) apply();
    });
}

void OptionButtonView::apply() {
    set_mark_colours(*q_);
    q_->setText(with_access_mark(option_.Caption()));
    q_->setChecked(option_.Value());
}

void OptionButtonView::changed(const std::string& name) {
    if (name == "Caption" || name == "Value")
        apply();
    else
        ControlView::changed(name);
    if (name == "ForeColor" || name == "BackColor") set_mark_colours(*q_);
}

}  // namespace platform::qt

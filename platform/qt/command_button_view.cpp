#include "platform/qt/command_button_view.h"

#include <QIcon>
#include <QPushButton>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

CommandButtonView::CommandButtonView(platform::ui::CommandButton& model, QWidget* parent)
    : ControlView(model, new QPushButton(parent)), button_(model), q_(static_cast<QPushButton*>(widget())) {
    QObject::connect(q_, &QPushButton::clicked, this, [this] {
        if (!model_gone()) button_.user_click();
    });
}

void CommandButtonView::apply() {
    q_->setText(with_access_mark(button_.Caption()));
    q_->setDefault(button_.Default());
    q_->setIcon(button_.Picture().empty() ? QIcon() : QIcon(qstr(button_.Picture())));
    // Only a graphical button shows its own back colour.
    q_->setAutoFillBackground(button_.Style() == 1);
    if (button_.Style() == 1) {
        QPalette pal = q_->palette();
        pal.setColor(QPalette::Button, to_qcolor(button_.BackColor()));
        q_->setPalette(pal);
    }
}

void CommandButtonView::changed(const std::string& name) {
    if (name == "Caption" || name == "Default" || name == "Picture" || name == "Style" || name == "BackColor") {
        if (name == "BackColor") ControlView::changed(name);
        apply();
    } else if (name != "Value") {
        ControlView::changed(name);
    }
}

}  // namespace platform::qt

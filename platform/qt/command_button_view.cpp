#include "platform/qt/command_button_view.h"

#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "platform/qt/button_face.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {

// A push button whose caption wraps on word boundaries in centred lines, as desktop
// buttons do (a word wider than the button is not broken); a graphical one is painted
// flat in its back colour with a plain raised or sunken edge, never shaded by the style.
class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(QWidget* parent) : QPushButton(parent) {}
    bool graphical = false;
    QColor face;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        const QIcon picture = opt.icon;
        opt.text.clear();
        opt.icon = QIcon();
        if (graphical)
            paint_flat_face(p, rect(), face, isDown() || isChecked());
        else
            style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
        QRect inside = caption_area(rect(), isDown() && graphical);
        if (!picture.isNull()) {
            // The picture above the caption, both centred.
            const QSize size = iconSize();
            const int text_h = caption.isEmpty() ? 0 : fontMetrics().height();
            const int top = inside.top() + std::max(0, (inside.height() - size.height() - text_h) / 2);
            const QRect at(inside.left() + (inside.width() - size.width()) / 2, top, size.width(), size.height());
            picture.paint(&p, at, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
            if (!caption.isEmpty()) inside.setTop(at.bottom() + 1);
        }
        if (!caption.isEmpty()) paint_caption(p, *this, inside, caption);
        if (hasFocus()) paint_focus_frame(p, *this);
    }
};

}  // namespace

CommandButtonView::CommandButtonView(platform::ui::CommandButton& model, QWidget* parent)
    : ControlView(model, new ButtonWidget(parent)), button_(model), q_(static_cast<QPushButton*>(widget())) {
    QObject::connect(q_, &QPushButton::clicked, this, [this] {
        if (!model_gone()) button_.user_click();
    });
}

void CommandButtonView::apply() {
    auto* b = static_cast<ButtonWidget*>(q_);
    q_->setText(with_access_mark(button_.Caption()));
    q_->setDefault(button_.Default());
    q_->setIcon(button_.Picture().empty() ? QIcon() : QIcon(qstr(button_.Picture())));
    // Only a graphical button shows its own back colour.
    b->graphical = button_.Style() == 1;
    b->face = to_qcolor(button_.BackColor());
    q_->update();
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

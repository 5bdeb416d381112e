/*
 * Shows a check box model in a Qt widget, either in the style's own look or painted as a button.
 * Changes in the model reach the widget through changed and apply; a click goes to the model
 * first, and the widget then takes whatever state the model has. Painting reads the two fields
 * that apply sets on the widget.
 */
#include "platform/qt/check_box_view.h"

#include <QBrush>
#include <QCheckBox>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/qt/button_face.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {

// A check box that, graphical, is a button: all of it takes the click, and while checked
// it stays down, its face a light chequer of its back colour.
class CheckWidget : public QCheckBox {
public:
    explicit CheckWidget(QWidget* parent) : QCheckBox(parent) {}
    bool graphical = false;
    QColor face;

protected:
    bool hitButton(const QPoint& pos) const override {
        return graphical ? rect().contains(pos) : QCheckBox::hitButton(pos);
    }
    void paintEvent(QPaintEvent*) override {
        if (!graphical) {
            QStylePainter p(this);
            QStyleOptionButton opt;
            initStyleOption(&opt);
            const QFont f = fitted_caption_font(*this);
            p.setFont(f);
            // The painter and the option get the same font, so that measuring and drawing agree.
            opt.fontMetrics = QFontMetrics(f);
            p.drawControl(QStyle::CE_CheckBox, opt);
            return;
        }
        QPainter p(this);
        const bool checked = checkState() == Qt::Checked;
        paint_flat_face(p, rect(), face, checked || isDown());
        // The chequer stays inside the two-pixel edge and is left out while the button is held
        // down.
        if (checked && !isDown()) p.fillRect(rect().adjusted(2, 2, -2, -2), QBrush(Qt::white, Qt::Dense4Pattern));
        paint_caption(p, *this, caption_area(rect(), checked || isDown()), text());
        if (hasFocus()) paint_focus_frame(p, *this);
    }
};

}  // namespace

// Steps down one pixel at a time until the text is no wider than the style's contents area. If 13
// and 12 pixels are too wide and 11 fits, the result is 11; at 6 it stops even if the caption is
// still too wide.
QFont fitted_caption_font(const QCheckBox& box) {
    QStyleOptionButton opt;
    opt.initFrom(&box);
    opt.text = box.text();
    const int room = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, &box).width();
    QFont f = box.font();
    const auto width = [&](const QFont& font) {
        return QFontMetrics(font).boundingRect(QRect(), int(Qt::TextShowMnemonic), box.text()).width();
    };
    // pixelSize is -1 for a font set in points; such a font is returned unchanged, as the loop
    // steps in pixels.
    if (f.pixelSize() <= 0 || room <= 0) return f;
    while (width(f) > room && f.pixelSize() > 6) f.setPixelSize(f.pixelSize() - 1);
    return f;
}

CheckBoxView::CheckBoxView(platform::ui::CheckBox& model, QWidget* parent)
    : ControlView(model, new CheckWidget(parent)), box_(model), q_(static_cast<QCheckBox*>(widget())) {
    q_->setTristate(false);
    // Qt has already toggled the box when clicked arrives, so apply puts the model's state back
    // where it differs. Setting the state in code does not send clicked, so apply does not lead
    // back here.
    QObject::connect(q_, &QCheckBox::clicked, this, [this] {
        if (model_gone()) return;
        box_.user_click();
        if (!model_gone()) apply();  // the model decides the state
    });
}

void CheckBoxView::apply() {
    auto* w = static_cast<CheckWidget*>(q_);
    set_mark_colours(*q_);
    q_->setText(with_access_mark(box_.Caption()));
    q_->setLayoutDirection(box_.Alignment() == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    const int16_t v = box_.Value();
    q_->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    w->graphical = box_.Style() == 1;
    w->face = to_qcolor(box_.BackColor());
    // The graphical and face fields are plain members, so setting them causes no repaint by
    // itself.
    q_->update();
}

void CheckBoxView::changed(const std::string& name) {
    if (name == "Caption" || name == "Value" || name == "Alignment" || name == "Style") {
        apply();
    } else {
        ControlView::changed(name);
        // The mark keeps its own colours; a graphical face is the back colour.
        if (name == "ForeColor" || name == "BackColor") apply();
    }
}

}  // namespace platform::qt

#include "platform/qt/label_view.h"

#include <QLabel>
#include <QPalette>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {
QLabel* new_label(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}
QString caption_text(const std::string& caption) {
    QString t = without_access_mark(caption);
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    return t;
}
}  // namespace

LabelView::LabelView(platform::ui::Label& model, QWidget* parent)
    : ControlView(model, new_label(parent)), label_(model), q_(static_cast<QLabel*>(widget())) {}

void LabelView::apply_disabled_text() {
    // A disabled label shows its text greyed, whatever its fore colour, as desktop labels do.
    QPalette pal = q_->palette();
    pal.setColor(QPalette::Disabled, QPalette::WindowText,
                 to_qcolor(platform::ui::syscolour::GrayText));
    q_->setPalette(pal);
}

void LabelView::apply() {
    apply_disabled_text();
    q_->setText(caption_text(label_.Caption()));
    Qt::Alignment h = Qt::AlignLeft;
    if (label_.Alignment() == platform::ui::alignment::Right) h = Qt::AlignRight;
    if (label_.Alignment() == platform::ui::alignment::Center) h = Qt::AlignHCenter;
    q_->setAlignment(h | Qt::AlignTop);
    q_->setAutoFillBackground(label_.BackStyle() == platform::ui::backstyle::Opaque);
    if (label_.BorderStyle() == 1) {
        q_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        q_->setLineWidth(1);
    } else {
        q_->setFrameStyle(QFrame::NoFrame);
    }
}

void LabelView::changed(const std::string& name) {
    if (name == "Caption" || name == "Alignment" || name == "BackStyle" || name == "BorderStyle" || name == "WordWrap" ||
        name == "AutoSize")
        apply();
    else
        ControlView::changed(name);
    if (name == "ForeColor" || name == "BackColor") apply_disabled_text();
}

}  // namespace platform::qt

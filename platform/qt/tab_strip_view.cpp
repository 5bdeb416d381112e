#include "platform/qt/tab_strip_view.h"

#include <QFrame>
#include <QTabBar>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace ui = platform::ui;

TabStripView::TabStripView(ui::TabStrip& model, QWidget* parent)
    : ControlView(model, new QFrame(parent)), strip_(model), bar_(new QTabBar(widget())) {
    static_cast<QFrame*>(widget())->setFrameShape(QFrame::StyledPanel);
    bar_->setExpanding(false);
    QObject::connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
        if (model_gone() || applying_ || i < 0) return;
        applying_ = true;
        strip_.user_select(i + 1);
        applying_ = false;
    });
}

void TabStripView::apply_geometry() {
    ControlView::apply_geometry();
    bar_->setGeometry(0, 0, widget()->width(), bar_->sizeHint().height());
}

void TabStripView::rebuild() {
    const bool was = applying_;
    applying_ = true;
    while (bar_->count() > 0) bar_->removeTab(0);
    for (const auto& t : strip_.tabs()) {
        const int i = bar_->addTab(with_access_mark(t->Caption));
        bar_->setTabToolTip(i, qstr(t->ToolTipText));
    }
    if (strip_.SelectedItem()) bar_->setCurrentIndex(strip_.SelectedItem()->Index - 1);
    applying_ = was;
    apply_geometry();
}

void TabStripView::apply() { rebuild(); }

void TabStripView::changed(const std::string& name) {
    if (name == "Tabs" || name == "SelectedItem") {
        rebuild();
    } else {
        ControlView::changed(name);
        if (name.rfind("Font", 0) == 0) bar_->setFont(widget()->font());
    }
}

}  // namespace platform::qt

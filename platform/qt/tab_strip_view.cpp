/*
 * Mirrors the model's tabs in a tab bar and passes the user's choice back. The bar signals a
 * change of tab whoever caused it, so the view's own changes are made under a Writing guard and
 * the handler ignores them.
 */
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
        if (applying_ || i < 0) return;
        // The bar counts from 0 and the model from 1: its third tab is 2 here and 3 there.
        report({"SelectedItem"}, [&] { strip_.user_select(i + 1); });
    });
}

void TabStripView::apply_geometry() {
    ControlView::apply_geometry();
    bar_->setGeometry(0, 0, widget()->width(), bar_->sizeHint().height());
}

void TabStripView::rebuild() {
    {
        // Adding the first tab makes it current, which without the guard would reach the model as
        // a user's choice.
        const Writing writing(*this);
        while (bar_->count() > 0) bar_->removeTab(0);
        for (const auto& t : strip_.tabs()) {
            const int i = bar_->addTab(with_access_mark(t->Caption));
            bar_->setTabToolTip(i, qstr(t->ToolTipText));
        }
    }
    // Refilling lost the current tab, and the new captions may change the bar's height.
    apply_selection();
    apply_geometry();
}

void TabStripView::apply_selection() {
    const Writing writing(*this);
    const int chosen = strip_.SelectedItem() ? strip_.SelectedItem()->Index - 1 : -1;
    if (chosen >= 0 && bar_->currentIndex() != chosen) bar_->setCurrentIndex(chosen);
}

void TabStripView::apply() { rebuild(); }

void TabStripView::changed(const std::string& name) {
    if (name == "Tabs") {
        rebuild();
    } else if (name == "SelectedItem") {
        apply_selection();
    } else {
        ControlView::changed(name);
        if (name.rfind("Font", 0) == 0) bar_->setFont(widget()->font());
    }
}

}  // namespace platform::qt

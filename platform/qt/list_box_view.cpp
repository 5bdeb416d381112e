/*
 * Keeps a list widget and its model in step. User selections and double clicks go to the model
 * through report(), while model changes refill the list, move the selection or scroll.
 */
#include "platform/qt/list_box_view.h"

#include <QListWidget>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

ListBoxView::ListBoxView(platform::ui::ListBox& model, QWidget* parent)
    : ControlView(model, new QListWidget(parent)), list_(model), q_(static_cast<QListWidget*>(widget())) {
    q_->setSelectionMode(QAbstractItemView::SingleSelection);
    // In a Qt item view the mouse events arrive at the viewport, not at the list widget itself.
    watch_input(q_->viewport());
    QObject::connect(q_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (applying_) return;
        report({"ListIndex"}, [&] { list_.user_select(row); });
    });
    QObject::connect(q_, &QListWidget::itemDoubleClicked, this, [this] {
        report({}, [&] { list_.user_dbl_click(); });
    });
}

void ListBoxView::apply_items() {
    // Clearing and filling the list can make Qt emit currentRowChanged, whose handler must not
    // take that for a choice by the user. The selection is set last, once the rows exist.
    const Writing writing(*this);
    q_->clear();
    for (const auto& item : list_.items()) q_->addItem(qstr(item));
    q_->setCurrentRow(list_.ListIndex());
}

void ListBoxView::apply_selection() {
    const Writing writing(*this);
    if (q_->currentRow() != list_.ListIndex()) q_->setCurrentRow(list_.ListIndex());
}

void ListBoxView::apply() {
    set_field_colour(*q_, list_.BackColor());
    apply_items();
}

void ListBoxView::changed(const std::string& name) {
    if (name == "List")
        apply_items();
    else if (name == "ListIndex")
        apply_selection();
    else if (name == "TopIndex") {
        // item() returns null for a row outside the list, and then nothing scrolls.
        if (auto* item = q_->item(list_.TopIndex())) q_->scrollToItem(item, QAbstractItemView::PositionAtTop);
    } else {
        ControlView::changed(name);
        if (name == "BackColor") apply();
    }
}

}  // namespace platform::qt

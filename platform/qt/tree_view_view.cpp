#include "platform/qt/tree_view_view.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/qt/picture_source.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace ui = platform::ui;

TreeViewView::TreeViewView(ui::TreeView& model, QWidget* parent)
    : ControlView(model, new QTreeWidget(parent)), tree_(model), q_(static_cast<QTreeWidget*>(widget())) {
    q_->setHeaderHidden(true);
    q_->setColumnCount(1);
    watch_input(q_->viewport());
    QObject::connect(q_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (model_gone() || !item) return;
        const std::string key = sstr(item->data(0, Qt::UserRole).toString());
        applying_ = true;
        tree_.user_click_node(key);
        applying_ = false;
        // The handler may have changed the tree; the item must live until Qt is done with it.
        schedule_rebuild();
    });
    auto expand = [this](QTreeWidgetItem* item, bool on) {
        if (model_gone() || applying_ || !item) return;
        applying_ = true;
        tree_.user_expand(sstr(item->data(0, Qt::UserRole).toString()), on);
        applying_ = false;
    };
    QObject::connect(q_, &QTreeWidget::itemExpanded, this, [expand](QTreeWidgetItem* i) { expand(i, true); });
    QObject::connect(q_, &QTreeWidget::itemCollapsed, this, [expand](QTreeWidgetItem* i) { expand(i, false); });
}

void TreeViewView::add_items(QTreeWidgetItem* parent, const std::vector<ui::Node*>& nodes) {
    ui::ImageList* images = tree_.image_list();
    for (ui::Node* n : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(q_);
        item->setText(0, qstr(n->Text()));
        item->setData(0, Qt::UserRole, qstr(n->Key()));
        if (images) {
            const int w = images->ImageWidth(), h = images->ImageHeight();
            const bool sel = tree_.SelectedItem() == n && n->SelectedImage() != 0;
            item->setIcon(0, icon_of(images->find(sel ? n->SelectedImage() : n->Image()), w, h));
        }
        add_items(item, n->children());
        item->setExpanded(n->Expanded());
        if (tree_.SelectedItem() == n) q_->setCurrentItem(item);
    }
}

void TreeViewView::rebuild() {
    if (model_gone()) return;
    const bool was = applying_;
    applying_ = true;
    q_->clear();
    add_items(nullptr, tree_.roots());
    applying_ = was;
}

void TreeViewView::apply() {
    set_field_colour(*q_, tree_.BackColor());
    rebuild();
}

void TreeViewView::schedule_rebuild() {
    // A database load adds a thousand nodes in one go: one rebuild after them.
    if (rebuild_pending_) return;
    rebuild_pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            rebuild_pending_ = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

void TreeViewView::changed(const std::string& name) {
    if (name == "Nodes" || name == "ImageList" || name == "SelectedItem") {
        schedule_rebuild();
    } else {
        ControlView::changed(name);
        if (name == "BackColor") apply();
    }
}

}  // namespace platform::qt

/*
 * Shows the model's nodes as tree items and passes clicks and expansions back by node key. Changes
 * of nodes, selection or image list do not touch the items at once: changed calls
 * schedule_rebuild, which queues one check for the event loop, and that check calls rebuild if the
 * items no longer match. rebuild clears the tree and add_items fills it recursively. The applying_
 * flag keeps the signals of such a fill from reaching the model as the user's doing.
 */
#include "platform/qt/tree_view_view.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <utility>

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
        if (!item) return;
        // Items are deleted at each rebuild, so the key stored in the item, not its address, names
        // the node to the model.
        const std::string key = sstr(item->data(0, Qt::UserRole).toString());
        report({"SelectedItem", "Nodes"}, [&] { tree_.user_click_node(key); });
    });
    auto expand = [this](QTreeWidgetItem* item, bool on) {
        // setExpanded in add_items emits these same signals.
        if (applying_ || !item) return;
        const std::string key = sstr(item->data(0, Qt::UserRole).toString());
        report({"Nodes"}, [&] { tree_.user_expand(key, on); });
    };
    QObject::connect(q_, &QTreeWidget::itemExpanded, this, [expand](QTreeWidgetItem* i) { expand(i, true); });
    QObject::connect(q_, &QTreeWidget::itemCollapsed, this, [expand](QTreeWidgetItem* i) { expand(i, false); });
}

void TreeViewView::add_items(QTreeWidgetItem* parent, const std::vector<ui::Node*>& nodes) {
    ui::ImageList* images = tree_.image_list();
    for (ui::Node* n : nodes) {
        // The parent item or the tree owns the new item, and clear deletes it.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(q_);
        item->setText(0, qstr(n->Text()));
        item->setData(0, Qt::UserRole, qstr(n->Key()));
        if (images) {
            const int w = images->ImageWidth(), h = images->ImageHeight();
            // With Image 2 and SelectedImage 5 the selected node shows 5 and the others 2; a
            // SelectedImage of 0 keeps 2 throughout.
            const bool sel = tree_.SelectedItem() == n && n->SelectedImage() != 0;
            item->setIcon(0, icon_of(images->find(sel ? n->SelectedImage() : n->Image()), w, h));
        }
        // Children go in first, so the node's own expansion is set last: making a child the
        // current item can open its parents.
        add_items(item, n->children());
        item->setExpanded(n->Expanded());
        if (tree_.SelectedItem() == n) q_->setCurrentItem(item);
    }
}

namespace {
// True when the items show the nodes' keys, texts and expansion, level by level.
bool shows(const QTreeWidget& q, const QTreeWidgetItem* parent, const std::vector<ui::Node*>& nodes) {
    // Equal counts are checked before the loop, which makes every index valid on both sides.
    // Pictures are not compared; schedule_rebuild covers a new image list with its whole flag and
    // a new selection with built_selection_.
    const int count = parent ? parent->childCount() : q.topLevelItemCount();
    if (count != int(nodes.size())) return false;
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem* item = parent ? parent->child(i) : q.topLevelItem(i);
        const ui::Node& n = *nodes[std::size_t(i)];
        if (item->data(0, Qt::UserRole).toString() != qstr(n.Key()) || item->text(0) != qstr(n.Text()) ||
            item->isExpanded() != n.Expanded() || !shows(q, item, n.children()))
            return false;
    }
    return true;
}
}  // namespace

void TreeViewView::rebuild() {
    if (model_gone()) return;
    const Writing writing(*this);
    q_->clear();
    // Kept for comparing addresses and not dereferenced, so it may outlast its node.
    built_selection_ = tree_.SelectedItem();
    add_items(nullptr, tree_.roots());
}

void TreeViewView::apply() {
    set_field_colour(*q_, tree_.BackColor());
    rebuild();
}

void TreeViewView::schedule_rebuild(bool whole) {
    // Merged before the early return below: if "Nodes" and then "ImageList" come in one turn, the
    // second call queues nothing, yet the pending one still builds the whole tree.
    rebuild_whole_ = rebuild_whole_ || whole;
    // A database load adds a thousand nodes in one go: one rebuild after them. The items
    // that Qt is handling a click or an expansion of must live until it is done with them.
    if (rebuild_pending_) return;
    rebuild_pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Both flags are reset before any work, so a change announced during the rebuild can
            // queue another.
            rebuild_pending_ = false;
            const bool whole = std::exchange(rebuild_whole_, false);
            // A tree built anew scrolls to its selected item: one that shows the model already
            // stays where the user has it.
            if (model_gone() ||
                (!whole && built_selection_ == tree_.SelectedItem() && shows(*q_, nullptr, tree_.roots())))
                return;
            rebuild();
        },
        Qt::QueuedConnection);
}

void TreeViewView::changed(const std::string& name) {
    if (name == "ImageList") {
        schedule_rebuild(true);
    } else if (name == "Nodes" || name == "SelectedItem") {
        // After the user's own expansion the items usually agree with the model already, and the
        // queued check then leaves them alone.
        schedule_rebuild();
    } else {
        ControlView::changed(name);
        if (name == "BackColor") apply();
    }
}

}  // namespace platform::qt

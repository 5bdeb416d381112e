// View of a tree view: a QTreeWidget rebuilt from the model's nodes (once per turn of the
// event loop), with the pictures of its image list. A click on an item goes to the model as a click on its node.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/tree_view.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace platform::qt {

class TreeViewView : public ControlView {
public:
    TreeViewView(platform::ui::TreeView& model, QWidget* parent);
    QTreeWidget* tree() const { return q_; }

protected:
    bool consumes_mouse() const override { return false; }
    bool own_click() const override { return true; }
    void changed(const std::string& name) override;
    void apply() override;

private:
    void rebuild();
    // `whole` builds the items anew even where they show the nodes already (new pictures).
    void schedule_rebuild(bool whole = false);
    void add_items(QTreeWidgetItem* parent, const std::vector<platform::ui::Node*>& nodes);
    platform::ui::TreeView& tree_;
    QTreeWidget* q_;
    bool rebuild_pending_ = false;
    bool rebuild_whole_ = false;
    const platform::ui::Node* built_selection_ = nullptr;  // the selected node the items were built with
};

}  // namespace platform::qt

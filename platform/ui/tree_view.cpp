/*
 * Keeps one set of nodes in two arrangements: nodes_ owns them in the order they were added, while
 * roots_ and each node's children_ hold plain pointers in display order. Add() and Remove() must
 * keep both in step, or a sibling list would point at a dead node. Key lookups scan the collection
 * from the front. Changes are announced as property notices, and user input runs its handlers
 * guarded.
 */
#include "platform/ui/tree_view.h"

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

using platform::basic::raise;

void Node::SetText(const std::string& text) {
    text_ = text;
    if (tree_) tree_->node_changed();
}

void Node::SetExpanded(bool expanded) {
    expanded_ = expanded;
    if (tree_) tree_->node_changed();
}

// Worked out by a scan on each call, so it drops by one when an earlier node is removed. A node
// outside a tree gives 0.
int32_t Node::Index() const { return tree_ ? tree_->index_of(*this) : 0; }

std::string Node::FullPath() const {
    std::string path = text_;
    // For A under Docs under Root, path grows from "A" to "Docs\A" to "Root\Docs\A".
    for (const Node* p = parent_; p; p = p->parent_) path = p->text_ + "\\" + path;
    return path;
}

TreeView::TreeView(std::string name, int16_t index) : VisualControl(std::move(name), index) {
    BackColor.store(syscolour::WindowBackground);
    ForeColor.store(syscolour::WindowText);
    Width = 2400.0f;
    Height = 1800.0f;
}

TreeView::~TreeView() = default;

Node* TreeView::find(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (const auto& n : nodes_)
        if (n->key_ == key) return n.get();
    return nullptr;
}

Node& TreeView::Add(const std::string& relative, int16_t relationship, const std::string& key,
                    const std::string& text, int16_t image, int16_t selected_image) {
    if (relationship < tvw::First || relationship > tvw::Child) raise(platform::basic::err::InvalidProcedureCall);
    Node* rel = nullptr;
    if (!relative.empty()) {
        rel = find(relative);
        if (!rel) raise(err::ElementNotFound, "Element not found");
    }
    // An empty key finds nothing, so several nodes can have none. All refusals come before the
    // first change, so a failed Add() leaves the tree as it was.
    if (find(key)) raise(platform::basic::err::KeyNotUnique, "Key is not unique in collection");

    auto node = std::make_unique<Node>();
    node->tree_ = this;
    node->key_ = key;
    node->text_ = text;
    node->image_ = image;
    node->selected_image_ = selected_image;
    Node* n = node.get();

    // Where the new node goes: a sibling list and a place in it.
    std::vector<Node*>* siblings = &roots_;
    // Without a relative the node goes to the end of the top level; only First changes that, and
    // even Child ends up here.
    std::size_t at = roots_.size();
    if (rel && relationship == tvw::Child) {
        n->parent_ = rel;
        siblings = &rel->children_;
        at = siblings->size();
    } else if (rel) {
        // The other relationships place the node beside the relative, under the same parent. With
        // siblings A, B, C and relative B, pos is 1: Next inserts at 2, before C, and Previous at
        // 1, before B.
        n->parent_ = rel->parent_;
        siblings = rel->parent_ ? &rel->parent_->children_ : &roots_;
        const std::size_t pos = std::size_t(std::find(siblings->begin(), siblings->end(), rel) - siblings->begin());
        switch (relationship) {
        case tvw::First: at = 0; break;
        case tvw::Last: at = siblings->size(); break;
        case tvw::Next: at = pos + 1; break;
        case tvw::Previous: at = pos; break;
        default: break;
        }
    } else if (relationship == tvw::First) {
        at = 0;
    }
    siblings->insert(siblings->begin() + std::ptrdiff_t(at), n);
    // Moving the unique_ptr does not move the node, so n and the pointer in the sibling list stay
    // valid.
    nodes_.push_back(std::move(node));
    property_changed("Nodes");
    return *n;
}

// Only unlinks the node from its siblings. It must run before erase_subtree(), while the node and
// its parent_ can still be read.
void TreeView::detach(Node* node) {
    auto& siblings = node->parent_ ? node->parent_->children_ : roots_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
}

void TreeView::erase_subtree(Node* node) {
    // Children go before their parent, whose destruction would take the list that names them.
    for (Node* c : std::vector<Node*>(node->children_)) erase_subtree(c);
    // The recursion brings each removed node here, so a selection deep in the branch is cleared
    // too.
    if (selected_ == node) selected_ = nullptr;
    nodes_.erase(std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& p) { return p.get() == node; }));
}

void TreeView::Remove(const std::string& key) {
    Node& n = Item(key);
    detach(&n);
    erase_subtree(&n);
    property_changed("Nodes");
}

void TreeView::Clear() {
    roots_.clear();
    nodes_.clear();
    selected_ = nullptr;
    property_changed("Nodes");
}

Node& TreeView::Item(const std::string& key) const {
    Node* n = find(key);
    if (!n) raise(err::ElementNotFound, "Element not found");
    return *n;
}

Node& TreeView::Item(int32_t index) const {
    if (index < 1 || index > Count()) raise(err::IndexOutOfBounds, "Index out of bounds");
    return *nodes_[std::size_t(index - 1)];
}

int32_t TreeView::index_of(const Node& node) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].get() == &node) return int32_t(i + 1);
    return 0;
}

void TreeView::SetImageList(ImageList* images) {
    // Disconnects first, so that a list no longer in use cannot clear images_ when it is
    // destroyed.
    images_gone_.reset();
    images_ = images;
    if (images_) images_gone_ = images_->Destroying.connect_scoped([this] { images_ = nullptr; });
    property_changed("ImageList");
}

// Pass a node of this tree, or null for no selection: selected_ is cleared only when this tree
// removes the node.
void TreeView::SetSelectedItem(Node* node) {
    selected_ = node;
    property_changed("SelectedItem");
}

void TreeView::user_click_node(const std::string& key) {
    if (!accepts_input()) return;
    Node* n = find(key);
    if (!n) return;
    // Selecting first lets NodeClick handlers see the clicked node as SelectedItem().
    run_guarded(where("NodeClick"), [&] {
        SetSelectedItem(n);
        NodeClick(*n);
    });
    // The node may be gone after the handler (it can clear the tree).
    run_guarded(where("Click"), [&] { Click(); });
}

void TreeView::user_expand(const std::string& key, bool expanded) {
    if (!accepts_input()) return;
    Node* n = find(key);
    // A node already in the asked state gives no notice and no event. Otherwise the state changes
    // first, so handlers read the new Expanded().
    if (!n || n->expanded_ == expanded) return;
    n->expanded_ = expanded;
    property_changed("Nodes");
    run_guarded(where(expanded ? "Expand" : "Collapse"), [&] { expanded ? Expand(*n) : Collapse(*n); });
}

}  // namespace platform::ui

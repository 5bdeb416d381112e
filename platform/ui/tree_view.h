// Tree view: nodes with a unique key, text and pictures from an image list, added at the top
// level or relative to another node. Adding a key that is already in the tree raises 35602,
// which callers use to tell a new key; an unknown relative raises 35601. A user click on a
// node selects it and raises NodeClick with it, then Click.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image_list.h"
#include "platform/ui/visual_control.h"

namespace platform::ui {

namespace tvw {
constexpr int16_t First = 0;
constexpr int16_t Last = 1;
constexpr int16_t Next = 2;
constexpr int16_t Previous = 3;
constexpr int16_t Child = 4;
}  // namespace tvw

class TreeView;

class Node {
public:
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    int16_t Image() const { return image_; }
    int16_t SelectedImage() const { return selected_image_; }
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded);
    std::string Tag;
    // 1-based place in the tree's collection.
    int32_t Index() const;
    Node* Parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    int32_t Children() const { return int32_t(children_.size()); }
    // Texts from the top down, joined with "\".
    std::string FullPath() const;

private:
    friend class TreeView;
    TreeView* tree_ = nullptr;
    std::string key_;
    std::string text_;
    int16_t image_ = 0;
    int16_t selected_image_ = 0;
    bool expanded_ = false;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
};

class TreeView : public VisualControl {
public:
    explicit TreeView(std::string name = "TreeView1", int16_t index = kNoIndex);
    ~TreeView() override;
    const char* kind() const override { return "TreeView"; }

    // The Nodes collection.
    Node& Add(const std::string& relative = {}, int16_t relationship = tvw::Last, const std::string& key = {},
              const std::string& text = {}, int16_t image = 0, int16_t selected_image = 0);
    void Remove(const std::string& key);
    void Clear();
    int32_t Count() const { return int32_t(nodes_.size()); }
    Node& Item(const std::string& key) const;  // 35601 unknown
    Node& Item(int32_t index) const;           // 1-based; 35600 outside
    bool Exists(const std::string& key) const { return find(key) != nullptr; }
    Node* find(const std::string& key) const;

    // Top-level nodes in their order.
    const std::vector<Node*>& roots() const { return roots_; }

    // The pictures; the tree does not own the list.
    void SetImageList(ImageList* images);
    ImageList* image_list() const { return images_; }

    Node* SelectedItem() const { return selected_; }
    void SetSelectedItem(Node* node);

    Event<Node&> NodeClick;
    Event<Node&> Expand;
    Event<Node&> Collapse;

    void user_click_node(const std::string& key);
    void user_expand(const std::string& key, bool expanded);

    int32_t index_of(const Node& node) const;
    void node_changed() { property_changed("Nodes"); }

private:
    void detach(Node* node);
    void erase_subtree(Node* node);

    std::vector<std::unique_ptr<Node>> nodes_;  // collection order
    std::vector<Node*> roots_;
    Node* selected_ = nullptr;
    ImageList* images_ = nullptr;
    ScopedConnection images_gone_;
};

}  // namespace platform::ui

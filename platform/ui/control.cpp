/*
 * Maintains the tree of controls. Each parent keeps up to three lists: owned_ for children it
 * destroys, hosted_ for guests owned elsewhere, and child_order_ for both kinds, back to front.
 * Lookup and stacking use child_order_ alone, so adding or removing a child must update it
 * together with the list that holds the child.
 */
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/basic/error.h"

namespace platform::ui {

Control::Control(std::string name, int16_t index)
    : Tag(*this, "Tag", std::string()), Enabled(*this, "Enabled", true), name_(std::move(name)), index_(index) {}

Control::~Control() {
    // Raised while the parent link still stands, but the derived parts are already gone, so
    // listeners can rely only on what Control itself holds.
    Destroying();
    // A hosted control leaves its host; the controls hosted here stay with their owners.
    if (parent_) {
        auto& hosts = parent_->hosted_;
        auto it = std::find(hosts.begin(), hosts.end(), this);
        // An owned child is not found here; its parent takes it out of the lists.
        if (it != hosts.end()) {
            hosts.erase(it);
            parent_->ChildRemoved(*this);
            auto& order = parent_->child_order_;
            order.erase(std::remove(order.begin(), order.end(), this), order.end());
        }
    }
    for (Control* c : hosted_) c->parent_ = nullptr;
    hosted_.clear();
    // Children go first, front to back, while this control is still whole.
    while (!owned_.empty()) {
        // Emptied before each child dies, so that its handlers cannot reach destroyed siblings
        // through children().
        child_order_.clear();
        owned_.pop_back();
    }
}

int16_t Control::Index() const {
    if (index_ == kNoIndex) platform::basic::raise(err::ObjectNotAnArray, "Object not an array");
    return index_;
}

Control* Control::child(const std::string& name, int16_t index) const {
    for (Control* c : child_order_) {
        if (c->name_ == name && c->index_ == index) return c;
    }
    return nullptr;
}

Control* Control::find(const std::string& name, int16_t index) const {
    // A direct child wins over a deeper one of the same name; after that the search goes depth
    // first.
    if (Control* hit = child(name, index)) return hit;
    for (Control* c : child_order_) {
        if (Control* hit = c->find(name, index)) return hit;
    }
    return nullptr;
}

void Control::adopt(std::unique_ptr<Control> child) {
    Control& ref = *child;
    ref.parent_ = this;
    child_order_.push_back(&ref);
    owned_.push_back(std::move(child));
    ChildAdded(ref);
}

void Control::host(Control& child) {
    if (child.parent_ == this) return;
    if (child.parent_) platform::basic::raise(err::ObjectAlreadyLoaded, "Object already loaded");
    child.parent_ = this;
    child_order_.push_back(&child);
    hosted_.push_back(&child);
    ChildAdded(child);
}

void Control::remove(Control& child) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == &child; });
    // A hosted control is not in owned_, so this call leaves it alone.
    if (it == owned_.end()) return;
    ChildRemoved(child);
    child_order_.erase(std::find(child_order_.begin(), child_order_.end(), &child));
    // Held until the function returns: the child is destroyed only after both lists have forgotten
    // it.
    std::unique_ptr<Control> doomed = std::move(*it);
    owned_.erase(it);
}

void Control::ZOrder(int16_t position) {
    if (!parent_) {
        Changed("ZOrder");
        return;
    }
    auto& order = parent_->child_order_;
    order.erase(std::find(order.begin(), order.end(), this));
    // The end of the list is the front; any position other than 0 sends the control to the back.
    if (position == 0)
        order.push_back(this);
    else
        order.insert(order.begin(), this);
    Changed("ZOrder");
}

}  // namespace platform::ui

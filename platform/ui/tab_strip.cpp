/*
 * Keeps an ordered list of tabs and a pointer to the selected one. Each tab has its own
 * allocation, so that pointer survives insertions and shifts in the vector; Remove and Clear reset
 * it when its tab goes.
 */
#include "platform/ui/tab_strip.h"

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/image_list.h"

namespace platform::ui {

using platform::basic::raise;

TabStrip::TabStrip(std::string name, int16_t index) : VisualControl(std::move(name), index) {
    Width = 6000.0f;
    Height = 4000.0f;
}

Tab& TabStrip::Add(const std::string& key, const std::string& caption, int32_t index) {
    const bool taken = !key.empty() && std::any_of(tabs_.begin(), tabs_.end(), [&](const auto& t) { return t->Key == key; });
    // The result is used as a 1-based position: 1 inserts at the front, the old count plus 1 at
    // the end.
    index = add_position(taken, index, Count());
    auto t = std::make_unique<Tab>();
    t->Key = key;
    t->Caption = caption;
    Tab& ref = *t;
    tabs_.insert(tabs_.begin() + (index - 1), std::move(t));
    renumber();
    if (!selected_) selected_ = &ref;
    property_changed("Tabs");
    return ref;
}

void TabStrip::Remove(int32_t index) {
    // Item raises on a bad index before anything changes. The comparison has to come before erase,
    // which destroys the tab.
    Tab& t = Item(index);
    const bool was_selected = selected_ == &t;
    tabs_.erase(tabs_.begin() + (index - 1));
    renumber();
    // The first remaining tab takes over without a Click.
    if (was_selected) selected_ = tabs_.empty() ? nullptr : tabs_.front().get();
    property_changed("Tabs");
}

void TabStrip::Clear() {
    tabs_.clear();
    selected_ = nullptr;
    property_changed("Tabs");
}

Tab& TabStrip::Item(int32_t index) const {
    if (index < 1 || index > Count()) raise(err::IndexOutOfBounds, "Index out of bounds");
    return *tabs_[std::size_t(index - 1)];
}

Tab& TabStrip::Item(const std::string& key) const {
    // An empty key matches nothing, so tabs without a key cannot be found this way.
    for (const auto& t : tabs_)
        if (!key.empty() && t->Key == key) return *t;
    raise(err::ElementNotFound, "Element not found");
}

void TabStrip::renumber() {
    for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->Index = int32_t(i + 1);
}

void TabStrip::Select(int32_t index) {
    Tab& t = Item(index);
    if (selected_ == &t) return;
    selected_ = &t;
    property_changed("SelectedItem");
    Click();
}

void TabStrip::user_select(int32_t index) {
    // A bad index from the user is ignored, where Select would raise.
    if (!accepts_input() || index < 1 || index > Count()) return;
    run_guarded(where("Click"), [&] { Select(index); });
}

}  // namespace platform::ui

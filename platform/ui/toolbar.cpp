/*
 * Keeps an ordered list of owned buttons and turns user clicks into button state and events.
 * Adding and removing both finish with renumber(), which makes each stored Index the list position
 * plus one, and then announce "Buttons". The image list is only borrowed: the toolbar drops its
 * pointer when the list announces its destruction.
 */
#include "platform/ui/toolbar.h"

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

using platform::basic::raise;

Toolbar::Toolbar(std::string name, int16_t index) : VisualControl(std::move(name), index) {
    Width = 6000.0f;
    Height = 420.0f;
}

ToolButton& Toolbar::Add(const std::string& key, const std::string& caption, int16_t style, const std::string& image,
                         int32_t index) {
    if (style < tbrstyle::Default || style > tbrstyle::Placeholder) raise(platform::basic::err::InvalidPropertyValue);
    // An empty key never counts as taken, so several buttons can go without one.
    const bool taken =
        !key.empty() && std::any_of(buttons_.begin(), buttons_.end(), [&](const auto& b) { return b->Key == key; });
    index = add_position(taken, index, Count());
    auto b = std::make_unique<ToolButton>();
    b->Key = key;
    b->Caption = caption;
    b->Style = style;
    b->Image = image;
    ToolButton& ref = *b;
    // index is 1-based here: 1 puts the button in front, Count() + 1 puts it last. The vector
    // moves pointers, not buttons, so ref stays valid.
    buttons_.insert(buttons_.begin() + (index - 1), std::move(b));
    renumber();
    property_changed("Buttons");
    return ref;
}

void Toolbar::Remove(const std::string& key) {
    ToolButton& b = Item(key);
    buttons_.erase(std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& p) { return p.get() == &b; }));
    renumber();
    property_changed("Buttons");
}

ToolButton& Toolbar::Item(const std::string& key) const {
    for (const auto& b : buttons_)
        if (!key.empty() && b->Key == key) return *b;
    raise(err::ElementNotFound, "Element not found");
}

ToolButton& Toolbar::Item(int32_t index) const {
    if (index < 1 || index > Count()) raise(err::IndexOutOfBounds, "Index out of bounds");
    return *buttons_[std::size_t(index - 1)];
}

void Toolbar::renumber() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->Index = int32_t(i + 1);
}

void Toolbar::SetImageList(ImageList* images) {
    // The old connection goes first; otherwise the old list's destruction would clear the pointer
    // to the new one.
    images_gone_.reset();
    images_ = images;
    if (images_) images_gone_ = images_->Destroying.connect_scoped([this] { images_ = nullptr; });
    property_changed("ImageList");
}

void Toolbar::user_click_button(const std::string& key) {
    if (!accepts_input()) return;
    ToolButton* b = nullptr;
    for (const auto& p : buttons_)
        if (p->Key == key) b = p.get();
    if (!b || !b->Enabled || !b->Visible || b->Style == tbrstyle::Separator || b->Style == tbrstyle::Placeholder)
        return;
    if (b->Style == tbrstyle::Check) {
        b->Value = !b->Value;
    } else if (b->Style == tbrstyle::ButtonGroup) {
        // One pressed button in a run of group buttons.
        auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& p) { return p.get() == b; });
        // Clears to the right and then to the left of the clicked button, until another style ends
        // the run. With group, group, separator, group, a click on the first clears the first two
        // and leaves the fourth alone.
        for (auto l = it; l != buttons_.end() && (*l)->Style == tbrstyle::ButtonGroup; ++l) (*l)->Value = false;
        for (auto l = it; (*l)->Style == tbrstyle::ButtonGroup; --l) {
            (*l)->Value = false;
            // Tested before the step back, because an iterator must not move before begin().
            if (l == buttons_.begin()) break;
        }
        b->Value = true;
    }
    property_changed("Buttons");
    run_guarded(where("ButtonClick"), [&] { ButtonClick(*b); });
}

}  // namespace platform::ui

/*
 * Keeps the selected item and Text in step, whichever of the two is set first. A new ListIndex
 * ends in selection_changed, which copies the item into Text and raises Click. A new Text runs the
 * hooks set in the constructor, which raise Change or, in a drop-down list, select the matching
 * item instead.
 */
#include "platform/ui/combo_box.h"

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

ComboBox::ComboBox(std::string name, int16_t index)
    : VisualControl(name, index),
      ListItems(static_cast<VisualControl&>(*this)),
      Style(*this, "Style", combostyle::DropdownCombo),
      Text(*this, "Text", name) {
    BackColor.store(syscolour::WindowBackground);
    ForeColor.store(syscolour::WindowText);
    Style.on_check(range_check(0, 2));
    Style.on_after([this] {
        if (Style() == combostyle::DropdownList) Text.store(List(ListIndex()));
    });
    if (Style() == combostyle::DropdownList) Text.store(std::string());
    Text.on_check([this](std::string& v) {
        // Empty text passes even in a drop-down list; the hook below then selects -1 unless the
        // list holds an empty item.
        if (Style() != combostyle::DropdownList || v.empty()) return;
        const auto& it = items();
        if (std::find(it.begin(), it.end(), v) == it.end()) platform::basic::raise(383, "'Text' property is read-only");
    });
    last_text_ = Text();
    Text.on_after([this] {
        if (Text() == last_text_) return;
        last_text_ = Text();
        if (Style() == combostyle::DropdownList) {
            // Setting a listed text selects it.
            const auto& it = items();
            // The first match wins: with items A, B, B, setting "B" selects index 1.
            const auto pos = std::find(it.begin(), it.end(), Text());
            ListIndex = pos == it.end() ? -1 : int32_t(pos - it.begin());
            return;
        }
        Change();
    });
}

void ComboBox::selection_changed() {
    const std::string t = List(ListIndex());
    if (Text() != t) {
        // Choosing from the list sets the text without a Change.
        Text.store(t);
        // Without this, a later assignment of the same text would look like an edit and raise
        // Change.
        last_text_ = t;
        property_changed("Text");
    }
    Click();
}

void ComboBox::user_select(int32_t index) {
    if (!accepts_input()) return;
    run_guarded(where("Click"), [&] { ListIndex = index; });
}

void ComboBox::user_edit(const std::string& text) {
    if (!accepts_input() || Style() == combostyle::DropdownList) return;
    run_guarded(where("Change"), [&] { Text = text; });
}

}  // namespace platform::ui

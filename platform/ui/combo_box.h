// Combo box: a text with a drop-down list. Choosing an item (ListIndex) sets Text and
// raises Click; editing the text (styles 0 and 1) raises Change.
#pragma once

#include "platform/ui/list_items.h"

namespace platform::ui {

namespace combostyle {
constexpr int16_t DropdownCombo = 0;
constexpr int16_t SimpleCombo = 1;
constexpr int16_t DropdownList = 2;
}  // namespace combostyle

class ComboBox : public VisualControl, public ListItems {
public:
    explicit ComboBox(std::string name = "Combo1", int16_t index = kNoIndex);
    const char* kind() const override { return "ComboBox"; }

    Prop<int16_t> Style;
    // In a drop-down list only a text of the list may be set (else 383, read-only text).
    Prop<std::string> Text;
    Event<> Change;

    void user_select(int32_t index);
    void user_edit(const std::string& text);

protected:
    void selection_changed() override;

private:
    std::string last_text_;
};

}  // namespace platform::ui

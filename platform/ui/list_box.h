// List box: a list of texts, one selected (ListIndex). A change of the selection, by code
// or by the user, raises Click.
#pragma once

#include "platform/ui/list_items.h"

namespace platform::ui {

class ListBox : public VisualControl, public ListItems {
public:
    explicit ListBox(std::string name = "List1", int16_t index = kNoIndex);
    const char* kind() const override { return "ListBox"; }

    Prop<int32_t> TopIndex;
    // The selected item's text, "" with none.
    std::string Text() const { return List(ListIndex()); }

    void user_select(int32_t index);

protected:
    void selection_changed() override { Click(); }
};

}  // namespace platform::ui

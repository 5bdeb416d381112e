// Menu item. A top-level menu is a Menu on a form; its items are Menus added to it.
// Caption "-" is a separator; "&" marks the access key.
#pragma once

#include "platform/ui/control.h"

namespace platform::ui {

class Menu : public Control {
public:
    explicit Menu(std::string name, std::string caption = {}, int16_t index = kNoIndex);
    const char* kind() const override { return "Menu"; }

    Prop<std::string> Caption;
    Prop<bool> Checked;
    Prop<bool> Visible;
    Prop<std::string> Shortcut;  // "Ctrl+S", ...; "" none
    Event<> Click;

    bool is_separator() const { return Caption() == "-"; }
    // The user chose the item (or opened its sub-menu); a disabled item raises nothing.
    void user_click();
};

}  // namespace platform::ui

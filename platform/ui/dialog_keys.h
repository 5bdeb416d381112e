// Enter presses a form's Default button and Esc its Cancel button, on every form, as the
// toolkit does only for its dialogs. A button takes the key only while the user could click
// it: it and all its containers visible and enabled.
#pragma once

#include <cstdint>

#include "platform/ui/command_button.h"
#include "platform/ui/form.h"

namespace platform::ui {

namespace dialogkey {
constexpr int16_t Return = 13;  // key codes, as KeyDown gives them
constexpr int16_t Escape = 27;
}  // namespace dialogkey

// The button that the key would press now, or none.
CommandButton* button_for_key(Form& form, int16_t key_code);

// Presses that button (its Click runs at once); false when there is none.
bool press_for_key(Form& form, int16_t key_code);

}  // namespace platform::ui

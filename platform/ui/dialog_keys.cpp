/*
 * Finds the button that Enter or Esc stands for by a depth-first walk of the form, then clicks it
 * as the user would.
 */
#include "platform/ui/dialog_keys.h"

#include <cstring>

namespace platform::ui {

namespace {

bool clickable(const CommandButton& b) {
    if (!b.shown()) return false;
    for (const Control* c = &b; c; c = c->Container())
        if (!c->Enabled()) return false;
    return true;
}

// The first such button in the form's order, searched through every container.
CommandButton* find(Control& within, int16_t key) {
    // Children come back to front, so ZOrder can change which of two marked buttons is found.
    for (Control* c : within.children()) {
        if (std::strcmp(c->kind(), "CommandButton") == 0) {
            auto* b = static_cast<CommandButton*>(c);
            // Any key but Return is taken as Escape here; button_for_key filters out the others
            // first.
            const bool marked = key == dialogkey::Return ? b->Default() : b->Cancel();
            if (marked && clickable(*b)) return b;
        }
        if (CommandButton* b = find(*c, key)) return b;
    }
    return nullptr;
}

}  // namespace

CommandButton* button_for_key(Form& form, int16_t key_code) {
    if (key_code != dialogkey::Return && key_code != dialogkey::Escape) return nullptr;
    return find(form, key_code);
}

bool press_for_key(Form& form, int16_t key_code) {
    CommandButton* b = button_for_key(form, key_code);
    if (!b) return false;
    b->user_click();
    return true;
}

}  // namespace platform::ui

// Window placement: a window kept above all others, and moved to a place on the screen
// without changing its size. The form's view follows TopMost, Left and Top.
#pragma once

#include "platform/ui/form.h"

namespace platform::ui {

// Keeps the window on top of every other window (or lets it go).
void set_always_on_top(Form& form, bool on_top);
// Puts the window's top-left corner at (x, y) twips on the screen; the size stays.
void place_window(Form& form, float x_twips, float y_twips);

}  // namespace platform::ui

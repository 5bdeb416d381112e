#include "platform/ui/window_placement.h"

namespace platform::ui {

void set_always_on_top(Form& form, bool on_top) { form.TopMost = on_top; }

void place_window(Form& form, float x_twips, float y_twips) { form.Move(x_twips, y_twips); }

}  // namespace platform::ui

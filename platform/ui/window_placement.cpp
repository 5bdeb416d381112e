#include "platform/ui/window_placement.h"

#include <algorithm>

namespace platform::ui {

void set_always_on_top(Form& form, bool on_top) { form.TopMost = on_top; }

void place_window(Form& form, float x_twips, float y_twips) { form.Move(x_twips, y_twips); }

namespace {
ScreenSize& screen() {
    static ScreenSize size;
    return size;
}
}  // namespace

ScreenSize screen_size() { return screen(); }
void set_screen_size(ScreenSize size) { screen() = size; }

void centre_on_screen(Form& form) {
    const ScreenSize s = screen();
    form.Move(std::max(0.0f, (s.width - form.Width()) / 2), std::max(0.0f, (s.height - form.Height()) / 2));
}

}  // namespace platform::ui

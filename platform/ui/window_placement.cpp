#include "platform/ui/window_placement.h"

#include <algorithm>

namespace platform::ui {

void set_always_on_top(Form& form, bool on_top) { form.TopMost = on_top; }

void place_window(Form& form, float x_twips, float y_twips) {
    form.mark_placed_on_screen();
    form.Move(x_twips, y_twips);
}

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
    form.mark_placed_on_screen();
    form.Move(std::max(0.0f, (s.width - form.Width()) / 2), std::max(0.0f, (s.height - form.Height()) / 2));
}

std::pair<int, int> whole_inside(const ScreenRect& window, const ScreenRect& area) {
    // Right and bottom first, then left and top: a window that cannot fit keeps its top left
    // corner on the screen.
    int left = std::min(window.left, area.left + area.width - window.width);
    int top = std::min(window.top, area.top + area.height - window.height);
    left = std::max(left, area.left);
    top = std::max(top, area.top);
    return {left, top};
}

}  // namespace platform::ui

// Window placement: a window kept above all others, and moved to a place on the screen
// without changing its size, or centred on the screen. The form's view follows TopMost, Left and Top,
// sends a placed window's place to the window system before it first shows (also the
// screen's corner, 0, 0), and keeps every window whole on the screen, frame included.
#pragma once

#include <utility>

#include "platform/ui/form.h"

namespace platform::ui {

// Keeps the window on top of every other window (or lets it go).
void set_always_on_top(Form& form, bool on_top);
// Puts the window's top-left corner at (x, y) twips on the screen; the size stays.
void place_window(Form& form, float x_twips, float y_twips);

// The size of the screen's work area in twips. Until the toolkit says, 1024 x 768 pixels.
struct ScreenSize {
    float width = 1024 * kTwipsPerPixel;
    float height = 768 * kTwipsPerPixel;
};
ScreenSize screen_size();
void set_screen_size(ScreenSize size);
// Puts the window in the middle of the screen (a window larger than the screen at its
// top left).
void centre_on_screen(Form& form);

// A rectangle on the screen, in any one unit.
struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
};
// Where a window's outer rectangle (frame included) goes so that it is whole inside the
// area: where it is when it fits, else moved in no further than it must; one larger than the
// area at the area's top left, so that its title bar stays reachable. Returns the new top left.
std::pair<int, int> whole_inside(const ScreenRect& window, const ScreenRect& area);

}  // namespace platform::ui

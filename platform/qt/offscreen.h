// For tests of folders that must not see the toolkit: the one application object of the
// process, a form shown in its window, and the window's inside grabbed as a picture with
// pixel access or written to a PNG file. The grab is what a person would see on screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/ui/colour.h"

namespace platform::ui {
class Form;
}

namespace platform::qt {

// Makes the application object once (on the offscreen platform unless the caller chose
// another) and registers the views of every control kind. Calling it again does nothing.
void ensure_application();
// From now on text is measured (TextWidth, AutoSize, measure_text) with the toolkit's font
// metrics, as the program measures it on screen; false: the even-width estimate again.
void measure_text_as_on_screen(bool on);
// Runs the window events waiting now (paints, moves), without waiting for more.
void process_window_events();

// A grabbed picture: pixel colours as RGB(r, g, b), rows from the top.
class GrabbedImage {
public:
    GrabbedImage() = default;
    GrabbedImage(int width, int height, std::vector<platform::ui::Colour> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // The pixel at x, y; error 9 outside the picture.
    platform::ui::Colour at(int x, int y) const;
    // The pixel under a point given in twips from the picture's top left.
    platform::ui::Colour at_twips(float x, float y) const;
    // False when the file could not be written.
    bool save_png(const std::filesystem::path& file) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<platform::ui::Colour> pixels_;
};

// Shows the form (its window is made once), lets it paint and grabs the inside of the
// window: pixel 0, 0 is the top left of the form's client area.
GrabbedImage grab_form(platform::ui::Form& form);

// A left click (press and release) at a point of the form's inside, given in twips from
// its top left, delivered to the widget under it as a person's click would be. The form
// must have been shown. False when the point lies outside the form's inside.
bool click_form(platform::ui::Form& form, float x_twips, float y_twips);

}  // namespace platform::qt

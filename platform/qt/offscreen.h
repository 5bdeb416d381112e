// For tests of folders that must not see the toolkit: the one application object of the
// process, a form shown in its window, and the window's inside grabbed as a picture with
// pixel access or written to a PNG file. The grab is what a person would see on screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/colour.h"

namespace platform::ui {
class Control;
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
// its top left, delivered to the widget under it as a person's click would be: the window
// becomes the active one and the focus goes where a click gives it. The form must have
// been shown. False when the point lies outside the form's inside.
bool click_form(platform::ui::Form& form, float x_twips, float y_twips);
// A double-click there as a person's comes: press, release, the second press that the
// system reports as a double-click, release. As click_form otherwise.
bool double_click_form(platform::ui::Form& form, float x_twips, float y_twips);

// Types the text key by key, as a person's keyboard sends it, to the widget that has the
// keyboard focus in the form's window. False when nothing there has the focus.
bool type_form(platform::ui::Form& form, const std::string& text);

// Presses and lets go of one key, named as a keyboard shortcut names it ("End", "Left",
// "PgDown", "Home"), at the widget that has the keyboard focus in the form's window. False
// when nothing there has the focus or the name is no key.
bool press_key_form(platform::ui::Form& form, const std::string& key);

// How the caption of a label, button, check box or option button lies in its view on a
// shown form, in pixels of the control: the room in which the view draws it (the inside of
// its frame or face, less what its window's edges or its containers' hide) and the place
// that the text takes there as the control's font lays it out. Whole when the text lies
// within its room.
struct CaptionFit {
    std::string caption;
    int room_left = 0, room_top = 0, room_width = 0, room_height = 0;
    int need_left = 0, need_top = 0, need_width = 0, need_height = 0;
    int font_pixels = 0;   // the control's font
    int drawn_pixels = 0;  // the font the text is drawn in: smaller where it would not fit
    bool whole() const {
        return need_left >= room_left && need_top >= room_top && need_left + need_width <= room_left + room_width &&
               need_top + need_height <= room_top + room_height;
    }
};
// Error 5 when the control has no view on the form or is not of those kinds.
CaptionFit caption_fit(platform::ui::Form& form, const platform::ui::Control& control);
// Every shown label, button, check box and option button with a caption on the form, in
// and under its containers, in the order of their creation.
std::vector<const platform::ui::Control*> captioned_controls(platform::ui::Form& form);
// Those of them whose caption does not show whole, each as
// "Name(index) \"caption\": needs W x H px at x, y; has w x h at x, y".
std::vector<std::string> cut_captions(platform::ui::Form& form);
// Those drawn in a smaller font than their own, each as "Name(index) \"caption\": P px in p".
std::vector<std::string> shrunk_captions(platform::ui::Form& form);

}  // namespace platform::qt

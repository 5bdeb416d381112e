/*
 * Gives on-screen controls their shared properties, converts places between twips and the
 * container's scale, and delivers user input to handlers. A container that is a DrawSurface does
 * the conversions; with another kind, or none, the values are plain twips. The user_* members
 * follow one path: leave when disabled, build the event's name with where(), then raise the event
 * inside run_guarded().
 */
#include "platform/ui/visual_control.h"

#include <algorithm>
#include <cmath>

#include "platform/basic/error.h"
#include "platform/ui/draw_surface.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

namespace {
void non_negative(float& v) {
    if (v < 0) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
}
void positive_size(float& v) {
    // NaN compares false with everything, so the negated test refuses it along with zero and
    // negative sizes.
    if (!(v > 0)) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
}
}  // namespace

VisualControl::VisualControl(std::string name, int16_t index)
    : Control(std::move(name), index),
      Left(*this, "Left", 0.0f),
      Top(*this, "Top", 0.0f),
      Width(*this, "Width", 1215.0f),
      Height(*this, "Height", 495.0f),
      Visible(*this, "Visible", true),
      ForeColor(*this, "ForeColor", syscolour::ButtonText),
      BackColor(*this, "BackColor", syscolour::ButtonFace),
      ToolTipText(*this, "ToolTipText", std::string()),
      FontName(*this, "FontName", std::string("Arial")),
      FontSize(*this, "FontSize", 8.25f),
      FontBold(*this, "FontBold", false),
      FontItalic(*this, "FontItalic", false),
      FontUnderline(*this, "FontUnderline", false) {
    Width.on_check(non_negative);
    Height.on_check(non_negative);
    FontSize.on_check(positive_size);
}

FontSpec VisualControl::font() const {
    return FontSpec{FontName(), FontSize(), FontBold(), FontItalic(), FontUnderline()};
}

void VisualControl::set_font(const FontSpec& f) {
    FontName = f.name;
    FontSize = f.size;
    FontBold = f.bold;
    FontItalic = f.italic;
    FontUnderline = f.underline;
}

void VisualControl::Move(float left, float top, float width, float height) {
    // Tested before the first assignment, so a refused call moves nothing. Left to the check on
    // Width, the error would come after Left and Top had changed.
    if (width < 0 || height < 0) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

void VisualControl::Move(float left, float top) {
    Left = left;
    Top = top;
}

void VisualControl::SetFocus() { FocusRequested(); }

// Sends a change notice under the name "Refresh" without altering a property.
void VisualControl::Refresh() { Changed("Refresh"); }

namespace {
// A dynamic_cast of null gives null, so a control without a container takes the same branch as one
// whose container is no drawing surface.
const DrawSurface* surface_of(const Control* c) { return dynamic_cast<const DrawSurface*>(c); }
}  // namespace

VisualControl::Place VisualControl::place_twips() const {
    const DrawSurface* s = surface_of(Container());
    if (!s) return {Left(), Top(), Width(), Height()};
    // Positions and lengths have separate conversions, twips_x and twips_y against twips_w and
    // twips_h; keep them apart.
    return {s->twips_x(Left()), s->twips_y(Top()), s->twips_w(Width()), s->twips_h(Height())};
}

// The reverse of place_twips(). Around a scale change, read the place under the old scale and
// store it here under the new one: the twips stay while the property values change.
void VisualControl::store_place_twips(const Place& p) {
    const DrawSurface* s = surface_of(Container());
    if (!s) {
        Left.store(p.left);
        Top.store(p.top);
        Width.store(p.width);
        Height.store(p.height);
        return;
    }
    Left.store(s->scale_x_of(p.left));
    Top.store(s->scale_y_of(p.top));
    Width.store(s->scale_w_of(p.width));
    Height.store(s->scale_h_of(p.height));
}

void VisualControl::move_twips(const Place& p) {
    const DrawSurface* s = surface_of(Container());
    if (!s) {
        // Move() raises on a negative size, so a width of -30 goes in as 0.
        Move(p.left, p.top, std::max(0.0f, p.width), std::max(0.0f, p.height));
        return;
    }
    // Clamped after the conversion, since the converted size is what Move() tests.
    Move(s->scale_x_of(p.left), s->scale_y_of(p.top), std::max(0.0f, s->scale_w_of(p.width)),
         std::max(0.0f, s->scale_h_of(p.height)));
}

// Returns a pointer to member, so a caller can read or set the matching float of a Place with
// place.*part. The match is case-sensitive.
float VisualControl::Place::*VisualControl::place_part(std::string_view property) const {
    if (property == "Left") return &Place::left;
    if (property == "Top") return &Place::top;
    if (property == "Width") return &Place::width;
    if (property == "Height") return &Place::height;
    return nullptr;
}

float VisualControl::container_units_x(float twips) const {
    const DrawSurface* s = surface_of(Container());
    // The value is a length, so it takes the width conversion, not the one for positions.
    return s ? s->scale_w_of(twips) : twips;
}

float VisualControl::container_units_y(float twips) const {
    const DrawSurface* s = surface_of(Container());
    return s ? s->scale_h_of(twips) : twips;
}

// Climbs from container to container up to the top. One that is not a VisualControl has no Visible
// here and is passed over, not taken as hidden.
bool VisualControl::shown() const {
    if (!Visible()) return false;
    for (Control* c = Container(); c; c = c->Container()) {
        auto* v = dynamic_cast<VisualControl*>(c);
        if (v && !v->Visible()) return false;
    }
    return true;
}

// Names the handler for the guard: "Text1.Click", or "Text1(2).Click" for the element with index 2
// of a control array.
std::string VisualControl::where(const char* event) const {
    std::string w = Name();
    if (in_array()) w += "(" + std::to_string(Index()) + ")";
    return w + "." + event;
}

// Only the control's own Enabled counts; its visibility and its containers are not consulted.
bool VisualControl::accepts_input() const { return Enabled(); }

void VisualControl::user_click() {
    if (!accepts_input()) return;
    run_guarded(where("Click"), [this] { Click(); });
}

void VisualControl::user_dbl_click() {
    if (!accepts_input()) return;
    run_guarded(where("DblClick"), [this] { DblClick(); });
}

void VisualControl::user_mouse_down(int16_t button, int16_t sh, float x, float y) {
    if (!accepts_input()) return;
    run_guarded(where("MouseDown"), [&] {
        // The event takes references, so the converted position needs locals. Converting inside
        // the guard also covers an error raised by an overridden to_scale_x() or to_scale_y().
        float sx = to_scale_x(x), sy = to_scale_y(y);
        MouseDown(button, sh, sx, sy);
    });
}

void VisualControl::user_mouse_move(int16_t button, int16_t sh, float x, float y) {
    if (!accepts_input()) return;
    run_guarded(where("MouseMove"), [&] {
        float sx = to_scale_x(x), sy = to_scale_y(y);
        MouseMove(button, sh, sx, sy);
    });
}

void VisualControl::user_mouse_up(int16_t button, int16_t sh, float x, float y) {
    if (!accepts_input()) return;
    run_guarded(where("MouseUp"), [&] {
        float sx = to_scale_x(x), sy = to_scale_y(y);
        MouseUp(button, sh, sx, sy);
    });
}

int16_t VisualControl::user_key_press(int16_t key) {
    if (!accepts_input()) return 0;
    // Handlers get a reference to the parameter itself, so their change becomes the result: 97 set
    // to 65 returns 65. A disabled control returns 0, the same as a dropped key.
    run_guarded(where("KeyPress"), [&] { KeyPress(key); });
    return key;
}

void VisualControl::user_key_down(int16_t code, int16_t sh) {
    if (!accepts_input()) return;
    // Handlers can change code and sh for the handlers after them, but nothing goes back to the
    // caller, unlike user_key_press().
    run_guarded(where("KeyDown"), [&] { KeyDown(code, sh); });
}

void VisualControl::user_key_up(int16_t code, int16_t sh) {
    if (!accepts_input()) return;
    run_guarded(where("KeyUp"), [&] { KeyUp(code, sh); });
}

}  // namespace platform::ui

/*
 * Translates a line's two ends between its container's scale, in which X1 to Y2 are kept, and
 * twips, in which a Place carries them. Reading goes through place_twips; both ways of writing go
 * through in_container_units first.
 */
#include "platform/ui/line.h"

#include "platform/basic/error.h"
#include "platform/ui/draw_surface.h"

namespace platform::ui {

Line::Line(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      X1(*this, "X1", 0.0f),
      Y1(*this, "Y1", 0.0f),
      X2(*this, "X2", 0.0f),
      Y2(*this, "Y2", 0.0f),
      BorderColor(*this, "BorderColor", syscolour::WindowText),
      BorderWidth(*this, "BorderWidth", 1),
      BorderStyle(*this, "BorderStyle", 1),
      DrawMode(*this, "DrawMode", 13) {
    BorderWidth.on_check([](int16_t& v) {
        if (v < 1) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    });
}

Line::Place Line::place_twips() const {
    const auto* s = dynamic_cast<const DrawSurface*>(Container());
    // Without a drawing surface as container there is no scale, so the numbers pass unchanged.
    // in_container_units does the same, which keeps reading and writing back consistent.
    if (!s) return {X1(), Y1(), X2(), Y2()};
    return {s->twips_x(X1()), s->twips_y(Y1()), s->twips_x(X2()), s->twips_y(Y2())};
}

Line::Place Line::in_container_units(const Place& p) const {
    const auto* s = dynamic_cast<const DrawSurface*>(Container());
    if (!s) return p;
    // Width and height are converted as a position, not as a size, because they hold the second
    // end.
    return {s->scale_x_of(p.left), s->scale_y_of(p.top), s->scale_x_of(p.width), s->scale_y_of(p.height)};
}

void Line::store_place_twips(const Place& p) {
    const Place c = in_container_units(p);
    X1.store(c.left);
    Y1.store(c.top);
    X2.store(c.width);
    Y2.store(c.height);
}

void Line::move_twips(const Place& p) {
    const Place c = in_container_units(p);
    X1 = c.left;
    Y1 = c.top;
    X2 = c.width;
    Y2 = c.height;
}

float Line::Place::*Line::place_part(std::string_view property) const {
    // Maps a property name to the Place member that carries it, so "X2" gives width; other names
    // give nullptr.
    if (property == "X1") return &Place::left;
    if (property == "Y1") return &Place::top;
    if (property == "X2") return &Place::width;
    if (property == "Y2") return &Place::height;
    return nullptr;
}

}  // namespace platform::ui

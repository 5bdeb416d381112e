/*
 * Scales the controls of a container from a recorded design. capture notes their places and font
 * sizes with the container's client size, and rescale works from those figures each time, so
 * rounding does not build up over many resizes. Signal connections carry later changes by other
 * code back into the design, divided by the scale last applied. busy_ keeps the scaler's own
 * writes from being taken for such changes.
 */
#include "platform/ui/resize_control.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace platform::ui {

namespace {
// A control made of other controls lays out its own inside when it is resized.
bool lays_out_inside(const Control& c) { return std::string_view(c.kind()) == "UserControl"; }
}  // namespace

ReSize::ReSize(VisualControl& container, std::string name, int16_t index)
    : Control(std::move(name), index), container_(container) {
    container_changed_ = container_.Changed.connect_scoped([this](const char* what) {
        const std::string w = what;
        if (w == "Width" || w == "Height" || w == "BorderStyle") rescale();
    });
    container_added_ = container_.ChildAdded.connect_scoped([this](Control& c) {
        if (auto* v = dynamic_cast<VisualControl*>(&c)) watch(*v);
    });
    Enabled.on_after([this] {
        if (Enabled()) rescale();
    });
    capture();
}

ReSize::~ReSize() = default;

float ReSize::scale_x() const { return design_w_ > 0 ? container_.client_width() / design_w_ : 1.0f; }
float ReSize::scale_y() const { return design_h_ > 0 ? container_.client_height() / design_h_ : 1.0f; }
// A design of 6000 by 4000 shown at 9000 by 4000 gives factors 1.5 and 1, so fonts keep factor 1.
float ReSize::font_scale() const { return std::min(scale_x(), scale_y()); }

void ReSize::capture() {
    design_.clear();
    // Dropping the old connections first keeps a control from being watched twice after a second
    // capture.
    links_.clear();
    pending_.clear();
    last_sx_ = last_sy_ = last_font_ = 1;
    design_w_ = container_.client_width();
    design_h_ = container_.client_height();
    // Containers come before what they hold, so that scaling sizes a container first.
    std::function<void(Control&)> walk = [&](Control& parent) {
        for (Control* c : parent.children()) {
            if (auto* v = dynamic_cast<VisualControl*>(c)) {
                link(*v);
                design_.push_back({v, v->place_twips(), v->FontSize()});
            }
            if (!lays_out_inside(*c)) walk(*c);
        }
    };
    walk(container_);
}

void ReSize::link(VisualControl& c) {
    std::vector<ScopedConnection> l;
    l.push_back(c.Destroying.connect_scoped([this, p = &c] { forget(p); }));
    l.push_back(c.Changed.connect_scoped([this, p = &c](const char* what) {
        if (busy_) return;
        const std::string_view w = what;
        if (w == "FontSize")
            font_set(p);
        else
            place_set(p, w);
    }));
    if (!lays_out_inside(c))
        l.push_back(c.ChildAdded.connect_scoped([this](Control& added) {
            if (auto* av = dynamic_cast<VisualControl*>(&added)) watch(*av);
        }));
    links_[&c] = std::move(l);
}

// A pending control has no design entry yet, so place_set and font_set pass over it. Its place is
// read at the next rescale, when the code that added it has had time to set it.
void ReSize::watch(VisualControl& c) {
    link(c);
    pending_.push_back(&c);
}

void ReSize::take(VisualControl& c) {
    // A control added since the last scaling stands as placed at the scale then in force.
    VisualControl::Place p = c.place_twips();
    // At a scale of 2 a control standing at left 300 gets design left 150, which the same scale
    // puts back at 300.
    p.left /= last_sx_;
    p.width /= last_sx_;
    p.top /= last_sy_;
    p.height /= last_sy_;
    design_.push_back({&c, p, c.FontSize() / last_font_});
}

void ReSize::font_set(VisualControl* c) {
    for (Entry& e : design_)
        if (e.control == c) e.font = c->FontSize() / last_font_;
}

void ReSize::place_set(VisualControl* c, std::string_view what) {
    using P = VisualControl::Place;
    float P::*const field = c->place_part(what);
    // Null means the property is no part of a place. Otherwise only the one field is rewritten,
    // and the rest of the design stays exact.
    if (!field) return;
    const float scale = field == &P::left || field == &P::width ? last_sx_ : last_sy_;
    for (Entry& e : design_)
        if (e.control == c) e.design.*field = c->place_twips().*field / scale;
}

// Called while the control is being destroyed: only its address may be used.
void ReSize::forget(VisualControl* v) {
    design_.erase(std::remove_if(design_.begin(), design_.end(), [&](const Entry& e) { return e.control == v; }),
                  design_.end());
    pending_.erase(std::remove(pending_.begin(), pending_.end(), v), pending_.end());
    links_.erase(v);
}

void ReSize::rescale() {
    if (!Enabled() || busy_ || design_w_ <= 0 || design_h_ <= 0) return;
    busy_ = true;
    // Taken in before the last_ factors change below: these controls were placed under the
    // previous scale and must be divided by that one.
    for (VisualControl* c : pending_) take(*c);
    pending_.clear();
    const float sx = scale_x(), sy = scale_y(), sf = font_scale();
    for (const Entry& e : design_) {
        e.control->move_twips(VisualControl::Place{e.design.left * sx, e.design.top * sy, e.design.width * sx,
                                                   e.design.height * sy});
        const float size = e.font * sf;
        // An unchanged size is not assigned, which spares the control a notice and its after-set
        // action.
        if (size > 0 && e.control->FontSize() != size) e.control->FontSize = size;
    }
    // A container of no size leaves nothing to take a place back from.
    if (sx > 0) last_sx_ = sx;
    if (sy > 0) last_sy_ = sy;
    if (sf > 0) last_font_ = sf;
    busy_ = false;
}

}  // namespace platform::ui

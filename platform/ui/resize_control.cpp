#include "platform/ui/resize_control.h"

#include <algorithm>
#include <functional>

namespace platform::ui {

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

void ReSize::capture() {
    design_.clear();
    links_.clear();
    pending_.clear();
    last_sx_ = last_sy_ = 1;
    design_w_ = container_.client_width();
    design_h_ = container_.client_height();
    std::function<void(Control&)> walk = [&](Control& parent) {
        for (Control* c : parent.children()) {
            if (auto* v = dynamic_cast<VisualControl*>(c)) {
                design_[v] = Rect{v->Left(), v->Top(), v->Width(), v->Height()};
                std::vector<ScopedConnection> l;
                l.push_back(v->Destroying.connect_scoped([this, v] { forget(v); }));
                l.push_back(v->ChildAdded.connect_scoped([this](Control& added) {
                    if (auto* av = dynamic_cast<VisualControl*>(&added)) watch(*av);
                }));
                links_[v] = std::move(l);
            }
            walk(*c);
        }
    };
    walk(container_);
}

void ReSize::watch(VisualControl& c) {
    pending_.push_back(&c);
    std::vector<ScopedConnection> l;
    l.push_back(c.Destroying.connect_scoped([this, p = &c] { forget(p); }));
    l.push_back(c.ChildAdded.connect_scoped([this](Control& added) {
        if (auto* av = dynamic_cast<VisualControl*>(&added)) watch(*av);
    }));
    links_[&c] = std::move(l);
}

void ReSize::take(VisualControl& c) {
    design_[&c] = Rect{c.Left() / last_sx_, c.Top() / last_sy_, c.Width() / last_sx_, c.Height() / last_sy_};
}

// Called while the control is being destroyed: only its address may be used.
void ReSize::forget(VisualControl* v) {
    design_.erase(v);
    pending_.erase(std::remove(pending_.begin(), pending_.end(), v), pending_.end());
    links_.erase(v);
}

void ReSize::rescale() {
    if (!Enabled() || busy_ || design_w_ <= 0 || design_h_ <= 0) return;
    busy_ = true;
    for (VisualControl* c : pending_) take(*c);
    pending_.clear();
    const float sx = scale_x(), sy = scale_y();
    for (auto& [c, r] : design_) {
        c->Left = r.left * sx;
        c->Top = r.top * sy;
        c->Width = r.width * sx;
        c->Height = r.height * sy;
    }
    last_sx_ = sx;
    last_sy_ = sy;
    busy_ = false;
}

}  // namespace platform::ui

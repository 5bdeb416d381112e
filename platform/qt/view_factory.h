// Chooses the view of a control by its kind. Built-in kinds are known; a folder that adds
// a control kind registers its view maker here.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace platform::ui {
class Control;
}

namespace platform::qt {

class ControlView;

// Makes the view of a control inside parent; nullptr for a control that is not seen
// (timers, common dialogs, menus: a form shows its menus itself). A visible control of a
// kind with no maker gets a plain container view (back colour, drawing, parts).
using ViewMaker = std::function<ControlView*(platform::ui::Control& model, QWidget* parent)>;

// The maker of a view class over its model class.
template <class View, class Model>
ViewMaker view_maker() {
    return [](platform::ui::Control& m, QWidget* parent) -> ControlView* { return new View(static_cast<Model&>(m), parent); };
}

void register_view(const std::string& kind, ViewMaker maker);
ControlView* make_view(platform::ui::Control& model, QWidget* parent);

}  // namespace platform::qt

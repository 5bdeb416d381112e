// Base of the Qt views: one widget that follows one control model (place and size at
// 15 twips per pixel, visibility, enabled state, colours, font, tool tip, stacking) and
// turns mouse and key input into the model's events. Views of the contained controls are
// made by the view factory. A view dies with its widget or with its model.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/visual_control.h"

namespace platform::qt {

class ControlView : public QObject {
public:
    ControlView(platform::ui::VisualControl& model, QWidget* widget);
    ~ControlView() override;

    QWidget* widget() const { return widget_; }
    platform::ui::VisualControl& model() const { return model_; }

    // Makes the views of the model's children (and theirs); call once after construction.
    void build_children();
    // Applies every property of the model to the widget.
    void sync();

    // The widget that holds the children's widgets, and where their (0, 0) lies in it.
    virtual QWidget* container_widget() const { return widget_; }
    virtual QPoint child_origin() const { return {}; }
    // Graphical controls (labels, images, shapes, lines) stay behind windowed siblings.
    virtual bool lightweight() const { return false; }

    ControlView* child_view(const platform::ui::Control& child) const;

    // Lets go of the model (and the children's views of theirs): the view no longer follows
    // it or feeds it input, so the model may outlive the widget.
    virtual void detach();

protected:
    // One property changed; the base handles the common ones.
    virtual void changed(const std::string& name);
    // Applies the kind's own properties (called by sync()).
    virtual void apply() {}
    // True when the widget raises Click itself (buttons, check boxes).
    virtual bool own_click() const { return false; }
    // True when the widget raises DblClick itself, for the item or cell under the mouse.
    virtual bool own_dbl_click() const { return false; }
    // False for Qt's own input widgets, which need the mouse themselves; a plain surface
    // keeps its mouse events so that its container does not see them again.
    virtual bool consumes_mouse() const { return true; }
    // Position of a mouse event in twips from the model's inside top left.
    virtual QPointF model_point(const QPointF& widget_px) const { return widget_px - QPointF(child_origin()); }
    void watch_input(QWidget* w);
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void apply_geometry();
    void apply_colours();
    // Where (0, 0) of the container's inside lies in the parent widget.
    QPoint parent_origin() const;
    void restack();
    void add_child_view(platform::ui::Control& child);

    // Hands what the user just did in the widget to the model: `call` runs one of the
    // model's user_* members. The model's notices of the `echoed` properties are the echo of
    // the value the widget itself reported; they are drawn once the call is over, where
    // drawing a value the widget already shows changes nothing, so that a handler's change of
    // the same property is drawn too. Every other change is drawn as it comes. False when the
    // view or its model is gone after the call.
    bool report(std::initializer_list<const char*> echoed, const std::function<void()>& call);

    // While the view writes to its widget, the widget's signals are not the user's.
    class Writing {
    public:
        explicit Writing(ControlView& v) : view_(v), was_(v.applying_) { v.applying_ = true; }
        ~Writing() { view_.applying_ = was_; }
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;

    private:
        ControlView& view_;
        bool was_;
    };
    bool applying_ = false;  // the view itself is writing to the widget
    bool model_gone() const { return model_gone_; }

private:
    platform::ui::VisualControl& model_;
    QPointer<QWidget> widget_;
    std::vector<platform::ui::ScopedConnection> connections_;
    std::map<const platform::ui::Control*, ControlView*> children_;
    ControlView* parent_view_ = nullptr;
    bool model_gone_ = false;
    // The report under way: the properties it echoes and those of them the model changed.
    struct Report {
        std::vector<std::string> echoed;
        std::vector<std::string> held;
    };
    Report* report_ = nullptr;
    // The release that ends a double-click raises MouseUp, not a second Click.
    bool after_dbl_click_ = false;
};

}  // namespace platform::qt

// Base of the Qt views: one widget that follows one control model (place and size at
// 15 twips per pixel, visibility, enabled state, colours, font, tool tip, stacking) and
// turns mouse and key input into the model's events. Views of the contained controls are
// made by the view factory. A view dies with its widget or with its model.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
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

    bool applying_ = false;  // the view itself is writing to the model
    bool model_gone() const { return model_gone_; }

private:
    platform::ui::VisualControl& model_;
    QPointer<QWidget> widget_;
    std::vector<platform::ui::ScopedConnection> connections_;
    std::map<const platform::ui::Control*, ControlView*> children_;
    ControlView* parent_view_ = nullptr;
    bool model_gone_ = false;
};

}  // namespace platform::qt

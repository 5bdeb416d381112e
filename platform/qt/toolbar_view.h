// View of a toolbar: a QToolBar with one action per button (picture from the image list,
// caption, tool tip, check state); the controls on the toolbar lie over it.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/toolbar.h"

class QToolBar;

namespace platform::qt {

class ToolbarView : public ControlView {
public:
    ToolbarView(platform::ui::Toolbar& model, QWidget* parent);
    QToolBar* bar() const { return q_; }

protected:
    bool consumes_mouse() const override { return false; }
    bool own_click() const override { return true; }
    void changed(const std::string& name) override;
    void apply() override;

private:
    static constexpr int kPictureBorder = 7;  // pixels around a caption-less button's picture
    void rebuild();
    platform::ui::Toolbar& toolbar_;
    QToolBar* q_;
    platform::ui::ScopedConnection images_changed_;
};

}  // namespace platform::qt

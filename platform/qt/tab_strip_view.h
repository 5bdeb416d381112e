// View of a tab strip: a QTabBar across the top of a framed area; the panels that the
// program brings to the front lie over that area. Choosing a tab goes to the model.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/tab_strip.h"

class QTabBar;

namespace platform::qt {

class TabStripView : public ControlView {
public:
    TabStripView(platform::ui::TabStrip& model, QWidget* parent);
    QTabBar* bar() const { return bar_; }

protected:
    bool consumes_mouse() const override { return false; }
    bool own_click() const override { return true; }
    void changed(const std::string& name) override;
    void apply() override;
    void apply_geometry() override;

private:
    void rebuild();
    void apply_selection();
    platform::ui::TabStrip& strip_;
    QTabBar* bar_;
};

}  // namespace platform::qt

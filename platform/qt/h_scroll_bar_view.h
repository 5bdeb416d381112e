// View of a horizontal scroll bar: a QScrollBar. Dragging goes to the model as drag steps
// and a let-go, arrows and clicks in the track as steps. A bar whose Max lies below its Min
// is shown turned round, so that Min stays at the left end.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/h_scroll_bar.h"

class QScrollBar;

namespace platform::qt {

class HScrollBarView : public ControlView {
public:
    HScrollBarView(platform::ui::HScrollBar& model, QWidget* parent);
    QScrollBar* scroll_bar() const { return q_; }

protected:
    bool consumes_mouse() const override { return false; }
    bool own_click() const override { return true; }
    void changed(const std::string& name) override;
    void apply() override;

private:
    platform::ui::HScrollBar& bar_;
    QScrollBar* q_;
};

}  // namespace platform::qt

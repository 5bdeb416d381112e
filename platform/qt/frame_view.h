// View of a frame: a QGroupBox that holds the views of its controls.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/frame.h"

class QGroupBox;

namespace platform::qt {

class FrameView : public ControlView {
public:
    FrameView(platform::ui::Frame& model, QWidget* parent);

protected:
    void changed(const std::string& name) override;
    void apply() override;

private:
    platform::ui::Frame& frame_;
    QGroupBox* q_;
};

}  // namespace platform::qt

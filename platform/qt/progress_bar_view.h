// View of a progress bar: a QProgressBar showing the model's filled share.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/progress_bar.h"

class QProgressBar;

namespace platform::qt {

class ProgressBarView : public ControlView {
public:
    ProgressBarView(platform::ui::ProgressBar& model, QWidget* parent);
    QProgressBar* bar() const { return q_; }

protected:
    void changed(const std::string& name) override;
    void apply() override;

private:
    platform::ui::ProgressBar& bar_;
    QProgressBar* q_;
};

}  // namespace platform::qt

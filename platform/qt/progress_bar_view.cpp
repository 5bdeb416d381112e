/*
 * Shows the model's filled share on a progress bar, with Qt's own range fixed so that changes to
 * Min or Max only alter the share.
 */
#include "platform/qt/progress_bar_view.h"

#include <QProgressBar>
#include <cmath>

namespace platform::qt {

namespace ui = platform::ui;

ProgressBarView::ProgressBarView(ui::ProgressBar& model, QWidget* parent)
    : ControlView(model, new QProgressBar(parent)), bar_(model), q_(static_cast<QProgressBar*>(widget())) {
    // Whole steps of a thousandth: a fraction of 0.3337 is shown as 334.
    q_->setRange(0, 1000);
    q_->setTextVisible(false);
}

void ProgressBarView::apply() {
    q_->setOrientation(bar_.Orientation() == 1 ? Qt::Vertical : Qt::Horizontal);
    q_->setValue(int(std::lround(bar_.fraction() * 1000)));
}

void ProgressBarView::changed(const std::string& name) {
    if (name == "Min" || name == "Max" || name == "Value" || name == "Orientation")
        apply();
    else
        ControlView::changed(name);
}

}  // namespace platform::qt

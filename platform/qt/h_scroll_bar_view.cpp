/*
 * Ties a horizontal scroll bar to its model in both directions. Drags, releases and steps are
 * handed to the model through report(), while model changes come back through changed() and
 * apply().
 */
#include "platform/qt/h_scroll_bar_view.h"

#include <QScrollBar>

namespace platform::qt {

namespace ui = platform::ui;

HScrollBarView::HScrollBarView(ui::HScrollBar& model, QWidget* parent)
    : ControlView(model, new QScrollBar(Qt::Horizontal, parent)), bar_(model), q_(static_cast<QScrollBar*>(widget())) {
    QObject::connect(q_, &QScrollBar::sliderMoved, this, [this](int v) {
        if (applying_) return;
        report({"Value"}, [&] { bar_.user_drag(int16_t(v)); });
    });
    QObject::connect(q_, &QScrollBar::sliderReleased, this, [this] {
        // The knob goes back to the model's value, wherever the user let it go.
        if (report({"Value"}, [&] { bar_.user_release(int16_t(q_->sliderPosition())); })) apply();
    });
    // Qt emits this after moving the slider position but before the value follows, so
    // sliderPosition() already holds the target: from 10 with a single step of 5 it reads 15.
    // SliderMove is left out because the sliderMoved handler reports drags.
    QObject::connect(q_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (applying_ || action == QAbstractSlider::SliderMove) return;
        report({"Value"}, [&] { bar_.user_step(int16_t(q_->sliderPosition())); });
    });
}

void HScrollBarView::apply() {
    const Writing writing(*this);
    q_->setRange(bar_.low(), bar_.high());
    q_->setInvertedAppearance(bar_.Max() < bar_.Min());
    q_->setInvertedControls(false);
    q_->setSingleStep(bar_.SmallChange());
    q_->setPageStep(bar_.LargeChange());
    q_->setValue(bar_.Value());
}

void HScrollBarView::changed(const std::string& name) {
    if (name == "Min" || name == "Max" || name == "Value" || name == "SmallChange" || name == "LargeChange")
        apply();
    else
        ControlView::changed(name);
}

}  // namespace platform::qt

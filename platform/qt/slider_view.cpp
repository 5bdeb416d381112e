#include "platform/qt/slider_view.h"

#include <QSlider>

namespace platform::qt {

namespace ui = platform::ui;

SliderView::SliderView(ui::Slider& model, QWidget* parent)
    : ControlView(model, new QSlider(parent)), slider_(model), q_(static_cast<QSlider*>(widget())) {
    q_->setTickPosition(QSlider::TicksBelow);
    QObject::connect(q_, &QSlider::sliderMoved, this, [this](int v) {
        if (applying_) return;
        report({"Value"}, [&] { slider_.user_scroll(v); });
    });
    QObject::connect(q_, &QSlider::sliderReleased, this, [this] {
        report({}, [&] { slider_.user_end_scroll(); });
    });
    QObject::connect(q_, &QSlider::actionTriggered, this, [this](int action) {
        // A move with the knob held is the drag's (sliderMoved); one without it is a step of
        // its own: the wheel, or a click that sets the knob where it lands (the toolkit reports
        // that one twice, the second time where the widget's knob already stands: the model
        // may not have the first yet, as it comes later).
        if (applying_) return;
        if (action == QAbstractSlider::SliderMove &&
            (q_->isSliderDown() || q_->sliderPosition() == q_->value()))
            return;
        // The step's handlers may let events run (a seek does): they run once the toolkit is
        // done with the key, click or wheel that made it, so that a let-go arriving meanwhile
        // reaches a slider that has finished its press (and stops the press's repeat).
        const int v = q_->sliderPosition();
        QMetaObject::invokeMethod(
            this, [this, v] { report({"Value"}, [&] { slider_.user_step(v); }); }, Qt::QueuedConnection);
    });
}

void SliderView::apply() {
    const Writing writing(*this);
    const bool vertical = slider_.Orientation() == ui::sldorientation::Vertical;
    q_->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // The system's vertical slider has Min at the top; Qt's at the bottom.
    q_->setInvertedAppearance(vertical);
    q_->setInvertedControls(vertical);
    q_->setRange(slider_.Min(), slider_.Max());
    q_->setSingleStep(slider_.SmallChange());
    q_->setPageStep(slider_.LargeChange());
    q_->setTickInterval(slider_.TickFrequency());
    q_->setValue(slider_.Value());
}

void SliderView::changed(const std::string& name) {
    if (name == "Min" || name == "Max" || name == "Value" || name == "SmallChange" || name == "LargeChange" ||
        name == "Orientation" || name == "TickFrequency") {
        apply();
    } else {
        ControlView::changed(name);
    }
}

}  // namespace platform::qt

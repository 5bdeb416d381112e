// View of a slider: a QSlider. Dragging goes to the model as Scroll steps and a let-go;
// keys, the wheel and clicks in the track as steps, each handed on once the widget is done
// with the input that made it.
#pragma once

#include "platform/qt/control_view.h"
#include "platform/ui/slider.h"

class QSlider;

namespace platform::qt {

class SliderView : public ControlView {
public:
    SliderView(platform::ui::Slider& model, QWidget* parent);
    QSlider* slider() const { return q_; }

protected:
    bool consumes_mouse() const override { return false; }
    bool own_click() const override { return true; }
    void changed(const std::string& name) override;
    void apply() override;

private:
    platform::ui::Slider& slider_;
    QSlider* q_;
};

}  // namespace platform::qt

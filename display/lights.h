// Lights: the horizontal level meter. Fifteen pictures of lit bars, exactly one shown at a
// time; Gotoframe picks it. The bar art is drawn in code.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/control_array.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/resize_control.h"

namespace display {

class Lights : public platform::ui::VisualControl {
public:
    static constexpr float kDesignWidth = 5775;
    static constexpr float kDesignHeight = 480;
    static constexpr int16_t kImages = 15;

    explicit Lights(std::string name = "Lights1");
    ~Lights() override;
    const char* kind() const override { return "UserControl"; }

    // Shows image Frame alone; any other number hides them all.
    void Gotoframe(int32_t Frame);

    platform::ui::ControlArray<platform::ui::PictureBox> Image1{*this, "Image1"};
    // Scales the pictures with the meter.
    platform::ui::ReSize& ReSize1() { return *resize_; }

private:
    void draw_bars(int16_t i);

    platform::ui::ReSize* resize_ = nullptr;
};

}  // namespace display

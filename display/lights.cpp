#include "display/lights.h"

#include <cmath>

namespace display {

namespace {
using platform::ui::RGB;

struct Box {
    float left, width;
};
// Place of each picture: the centre segment 2310..3480, growing left, right or both ways.
constexpr Box kBoxes[Lights::kImages] = {
    {2310, 1170}, {1740, 1740}, {1185, 2295}, {615, 2865}, {60, 3420},
    {2310, 1725}, {2310, 2280}, {2310, 2850}, {2310, 3405}, {2310, 1170},
    {1755, 2295}, {1185, 3420}, {630, 4545}, {60, 5670},  {60, 5670},
};
// Every picture lights bars of one grid, so that the bars stand still when the picture
// changes: 70 wide, 115 apart, one of them centred on the middle of the centre segment.
constexpr float kBarPitch = 115;  // design twips from one lit bar to the next
constexpr float kBarWidth = 70;
constexpr float kCentre = 2895;   // middle of the centre segment
constexpr float kGridLeft = 100;  // left edge of the grid's first bar: kCentre - 35 - 24 * 115
constexpr float kInset = 20;      // at least this far inside a picture's box

// Bars near the centre are green, further out amber, at the ends red.
platform::ui::Colour bar_colour(float x) {
    const float d = x > kCentre ? x - kCentre : kCentre - x;
    if (d < 1200) return RGB(0, 220, 60);
    if (d < 2100) return RGB(240, 190, 0);
    return RGB(235, 40, 30);
}
}  // namespace

Lights::Lights(std::string name) : VisualControl(std::move(name)) {
    Width = kDesignWidth;
    Height = kDesignHeight;
    BackColor = RGB(0, 0, 0);
    for (int16_t i = 0; i < kImages; ++i) {
        auto& img = Image1.add(i);
        img.BorderStyle = platform::ui::borderstyle::None;
        img.BackColor = RGB(0, 0, 0);
        img.Move(kBoxes[i].left, 30, kBoxes[i].width, i == 14 ? 360 : 345);
        img.Visible = i == 0;
        draw_bars(i);
        img.Resize.connect([this, i] { draw_bars(i); });
    }
    resize_ = &add<platform::ui::ReSize>(*this, "ReSize1");
}

Lights::~Lights() { resize_->Enabled = false; }

void Lights::Gotoframe(int32_t Frame) {
    for (int16_t i = 0; i < kImages; ++i) {
        auto& img = Image1(i);
        if (i != Frame && img.Visible()) img.Visible = false;
        if (i == Frame) img.Visible = true;
    }
}

void Lights::draw_bars(int16_t i) {
    // The art is drawn in design units, so it stretches with the picture as a picture would.
    auto& img = Image1(i);
    const Box b = kBoxes[i];
    const float h = i == 14 ? 360 : 345;
    img.Cls();
    img.Scale(b.left, 0, b.left + b.width, h);
    const bool full = i == 14;  // the last picture lights every bar brightly
    const float first = kGridLeft + std::ceil((b.left + kInset - kGridLeft) / kBarPitch) * kBarPitch;
    for (float x = first; x + kBarWidth <= b.left + b.width - kInset; x += kBarPitch) {
        platform::ui::Colour c = bar_colour(x + kBarWidth / 2);
        if (full) c = RGB(255, 60, 40);
        img.Line(x, 40, x + kBarWidth, h - 40, c, platform::ui::BoxStyle::Filled);
    }
}

}  // namespace display

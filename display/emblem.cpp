#include "display/emblem.h"

namespace display {

namespace {
using platform::ui::BoxStyle;
using platform::ui::RGB;
}  // namespace

Emblem::Emblem(std::string name, Art art) : PictureBox(std::move(name)), art_(art) {
    BorderStyle = platform::ui::borderstyle::None;
    BackColor = RGB(0, 0, 0);
    Visible = false;
    Resize.connect([this] { draw(); });
    draw();
}

void Emblem::draw() {
    // Drawn on a 100 x 100 grid, so that the art fills the emblem at any size.
    Cls();
    Scale(0, 0, 100, 100);
    // Rings and frames are outlines; only a figure that is meant solid sets a fill.
    FillStyle = platform::ui::fillstyle::Transparent;
    DrawWidth = 1;
    switch (art_) {
    case Art::Logo:
        // Three rings around a voice trace.
        DrawWidth = 3;
        for (float r : {44.0f, 34.0f, 24.0f}) Circle(50, 50, r, RGB(125, 142, 202));
        DrawWidth = 2;
        CurrentX = 14;
        CurrentY = 50;
        for (int i = 0; i < 9; ++i) {
            const float x = 14 + 8.0f * float(i + 1);
            const float y = i % 2 == 0 ? 30.0f + 2.0f * float(i) : 70.0f - 2.0f * float(i);
            LineTo(x, i == 8 ? 50.0f : y, RGB(0, 220, 60));
        }
        break;
    case Art::Head:
        // A head in profile with the sound waves it gives out: the open rings first, so
        // that the head covers their inner halves and only the arcs beside it show.
        DrawWidth = 2;
        for (float r : {10.0f, 18.0f, 26.0f}) Circle(64, 44, r, RGB(233, 172, 112));
        DrawWidth = 1;
        FillStyle = platform::ui::fillstyle::Solid;
        FillColor = RGB(209, 122, 68);
        Circle(42, 40, 22, RGB(226, 151, 75));
        Line(30, 58, 54, 92, RGB(209, 122, 68), BoxStyle::Filled);
        break;
    case Art::Folder:
        // A file folder with a sheet showing over its edge.
        Line(10, 26, 42, 36, RGB(226, 151, 75), BoxStyle::Filled);
        Line(22, 20, 84, 70, RGB(240, 240, 240), BoxStyle::Filled);
        Line(10, 34, 90, 86, RGB(233, 172, 112), BoxStyle::Filled);
        Line(10, 34, 90, 86, RGB(125, 142, 202), BoxStyle::Box);
        break;
    }
}

}  // namespace display

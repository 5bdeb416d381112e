/*
 * Drives a picture box and a form through sizing, scaling and drawing calls and checks the
 * recorded operations rather than painted pixels. A drawing call takes coordinates in the
 * surface's current scale and appends a DrawOp holding them both as given (x1) and in twips (tx1,
 * ty1). Scale, pen and current point are state of the surface, so the order of settings and calls
 * decides the expected numbers. The last test applies the same conversion to controls placed
 * inside a box.
 */
#include <gtest/gtest.h>

#include "platform/basic/error.h"
#include "platform/ui/form.h"
#include "platform/ui/line.h"
#include "platform/ui/menu.h"
#include "platform/ui/shape.h"
#include "platform/ui/picture_box.h"

namespace platform::ui {
namespace {

// 3000 x 1500 twips with no border: 200 x 100 pixels inside.
PictureBox& make_box(Form& form) {
    auto& pic = form.add<PictureBox>("Picture1");
    // Without a border the inside equals the outside, so the tests can expect 3000 and 1500 twips
    // at the far edges.
    pic.BorderStyle = borderstyle::None;
    pic.Move(0, 0, 3000, 1500);
    return pic;
}

// The inner size follows the present width and border, not the values at the time ScaleMode was
// set. At 15 twips a pixel, 1500 twips give 100 pixels, and a border on both sides leaves 100 - 4
// = 96.
TEST(DrawSurface, ScaleModesFollowTheSize) {
    Form form;
    auto& pic = make_box(form);
    EXPECT_FLOAT_EQ(pic.ScaleWidth(), 3000);
    pic.ScaleMode = scalemode::Pixel;
    EXPECT_FLOAT_EQ(pic.ScaleWidth(), 200);
    EXPECT_FLOAT_EQ(pic.ScaleHeight(), 100);
    pic.Width = 1500;
    EXPECT_FLOAT_EQ(pic.ScaleWidth(), 100);
    pic.BorderStyle = borderstyle::FixedSingle;  // 2 pixels each side
    EXPECT_FLOAT_EQ(pic.ScaleWidth(), 96);
    EXPECT_EQ(pic.ScaleX(1440, scalemode::Twip, scalemode::Inch), 1.0f);
}

TEST(DrawSurface, UserScaleOnOneAxisKeepsPixelsOnTheOther) {
    Form form;
    auto& pic = make_box(form);
    pic.ScaleMode = scalemode::Pixel;
    pic.ScaleWidth = 50;  // 50 samples across; vertical stays 100 pixel units
    // Giving one axis its own range turns the whole surface to User mode, yet the other axis keeps
    // the range it had.
    EXPECT_EQ(pic.ScaleMode(), scalemode::User);
    pic.Line(10, 25, 20, 75, RGB(255, 0, 0));
    const DrawOp& op = pic.display_list().back();
    EXPECT_EQ(op.kind, DrawKind::Line);
    EXPECT_FLOAT_EQ(op.x1, 10);
    EXPECT_FLOAT_EQ(op.tx1, 600);   // 10 of 50 across 3000 twips
    EXPECT_FLOAT_EQ(op.ty2, 1125);  // pixel 75
    EXPECT_EQ(op.colour, RGB(255, 0, 0));
    EXPECT_FLOAT_EQ(pic.CurrentX(), 20);
    EXPECT_FLOAT_EQ(pic.CurrentY(), 75);
    // Mouse positions arrive in the same scale.
    float got_x = 0, got_y = 0;
    pic.MouseMove.connect([&](int16_t&, int16_t&, float& x, float& y) {
        got_x = x;
        got_y = y;
    });
    // The simulated move is given in twips: 1500 / 3000 * 50 = 25 across and 750 / 1500 * 100 = 50
    // down.
    pic.user_mouse_move(0, 0, 1500, 750);
    EXPECT_FLOAT_EQ(got_x, 25);
    EXPECT_FLOAT_EQ(got_y, 50);
}

TEST(DrawSurface, ScaleMethodWithAnUpwardAxis) {
    Form form;
    auto& pic = make_box(form);
    pic.Scale(0, 24.1875f, 1, 0);  // bar frame: 0 at the bottom
    // The height is bottom minus top, 0 - 24.1875, so it is negative. A y of 0 then maps to (0 -
    // 24.1875) / -24.1875 * 1500 = 1500 twips, the lower edge.
    EXPECT_FLOAT_EQ(pic.ScaleHeight(), -24.1875f);
    pic.PSet(0.5f, 0);
    EXPECT_FLOAT_EQ(pic.display_list().back().ty1, 1500);
    EXPECT_FLOAT_EQ(pic.display_list().back().tx1, 1500);
    pic.Scale();
    EXPECT_EQ(pic.ScaleMode(), scalemode::Twip);
    EXPECT_FLOAT_EQ(pic.ScaleLeft(), 0);
    // Both x values are 1, which would leave a width of zero to divide by.
    EXPECT_THROW(pic.Scale(1, 1, 1, 2), platform::basic::Error);
}

TEST(DrawSurface, PenFillBoxCircleAndLineFromTheCurrentPoint) {
    Form form;
    auto& pic = make_box(form);
    pic.ForeColor = RGB(1, 2, 3);
    pic.DrawWidth = 3;
    pic.CurrentX = 100;
    pic.CurrentY = 200;
    // The box starts at the current point (100, 200), and kForeColor is recorded as the actual
    // ForeColor, not as a marker.
    pic.LineTo(300, 400, kForeColor, BoxStyle::Filled);
    pic.Circle(500, 500, 100, RGB(9, 9, 9));
    const auto& list = pic.display_list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, DrawKind::FilledBox);
    EXPECT_FLOAT_EQ(list[0].x1, 100);
    EXPECT_EQ(list[0].colour, RGB(1, 2, 3));
    EXPECT_EQ(list[0].width, 3);
    EXPECT_EQ(list[1].kind, DrawKind::Circle);
    EXPECT_FLOAT_EQ(list[1].tradius, 100);
    EXPECT_THROW(pic.DrawWidth = 0, platform::basic::Error);
    // A refused value must leave the old one in force.
    EXPECT_EQ(pic.DrawWidth(), 3);
}

TEST(DrawSurface, PrintMovesTheCurrentPoint) {
    Form form;
    auto& pic = make_box(form);
    pic.FontSize = 10;  // estimate: 100 twips a character, 240 a line
    pic.CurrentX = 50;
    pic.Print("ab", PrintEnd::Stay);
    EXPECT_FLOAT_EQ(pic.CurrentX(), 250);
    pic.Print("c");
    EXPECT_FLOAT_EQ(pic.CurrentX(), 0);
    EXPECT_FLOAT_EQ(pic.CurrentY(), 240);
    const DrawOp& text = pic.display_list()[1];
    EXPECT_EQ(text.text, "c");
    // The operation keeps the point where the text began, 50 + 2 * 100 = 250, although the current
    // point has since gone to the next line.
    EXPECT_FLOAT_EQ(text.x1, 250);
    EXPECT_FLOAT_EQ(text.font.size, 10);
    EXPECT_FLOAT_EQ(pic.TextWidth("abcd"), 400);
}

TEST(DrawSurface, ClsAndANewBackColourEraseTheDrawing) {
    Form form;
    auto& pic = make_box(form);
    pic.PSet(1, 1);
    pic.CurrentX = 77;
    const auto g = pic.generation();
    pic.Cls();
    EXPECT_TRUE(pic.display_list().empty());
    EXPECT_FLOAT_EQ(pic.CurrentX(), 0);
    EXPECT_EQ(pic.generation(), g + 1);
    pic.PSet(2, 2);
    pic.BackColor = RGB(0, 0, 0);
    EXPECT_TRUE(pic.display_list().empty());
    // Cls and the new BackColor add one each; the PSet between them adds nothing, so the
    // generation counts erasures and not drawing.
    EXPECT_EQ(pic.generation(), g + 2);
}

TEST(DrawSurface, FormDrawsInsideItsFrameAndMenuBar) {
    Form form;
    form.Move(0, 0, 6000, 4000);
    EXPECT_FLOAT_EQ(form.ScaleWidth(), 6000 - 120);
    const float plain = form.ScaleHeight();
    EXPECT_FLOAT_EQ(plain, 4000 - 120 - 330);
    form.add<Menu>("M_File", "&File");  // the menu bar takes room from the inside
    EXPECT_FLOAT_EQ(form.ScaleHeight(), plain - 300);
}

// A contained control holds its place in twips, and its units are worked out from the container's
// scale when read or set. Changing the container's scale or size must therefore change the
// numbers, not the place.
TEST(DrawSurface, ContainedControlsAreInTheContainersUnitsAndStayPutWhenItChanges) {
    Form form;
    auto& pic = make_box(form);  // 3000 x 1500 twips inside
    auto& bar = pic.add<Shape>("Shape2");
    bar.Move(300, 150, 1500, 600);
    pic.Scale(0, 0, 10, 5);  // 300 twips a unit
    EXPECT_FLOAT_EQ(bar.Left(), 1);
    EXPECT_FLOAT_EQ(bar.Width(), 5);
    EXPECT_FLOAT_EQ(bar.Top(), 0.5f);
    bar.Width = 2.5f;  // in the bar panel's units
    EXPECT_FLOAT_EQ(bar.place_twips().width, 750);
    pic.Width = 6000;  // the user scale stretches; the bar keeps its place and size
    EXPECT_FLOAT_EQ(bar.place_twips().left, 300);
    EXPECT_FLOAT_EQ(bar.place_twips().width, 750);
    // Ten units now span 6000 twips, 600 a unit, so 750 twips read as 1.25 and an X1 of 2 below
    // becomes 1200.
    EXPECT_FLOAT_EQ(bar.Width(), 1.25f);
    auto& mark = pic.add<Line>("Line1");
    mark.X1 = 2;
    mark.X2 = 2;
    mark.Y2 = 5;
    EXPECT_FLOAT_EQ(mark.place_twips().left, 1200);
    pic.ScaleMode = scalemode::Twip;
    EXPECT_FLOAT_EQ(mark.X1(), 1200);
    EXPECT_FLOAT_EQ(bar.Left(), 300);
    EXPECT_FLOAT_EQ(bar.Width(), 750);
}

}  // namespace
}  // namespace platform::ui

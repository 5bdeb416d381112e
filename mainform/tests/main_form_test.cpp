/*
 * Builds a new MainForm in each test and reads it back against the design: which array indices
 * exist, how panels stack, what starts hidden or disabled, and where the strip, meter and bars
 * lie. The fixture sets the fake event loop before the test body and clears it afterwards; each
 * form is a local of the body, so it is gone before its loop is. error_of turns a thrown error
 * into a number to compare.
 */
#include "mainform/main_form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/ui/fake_event_loop.h"

namespace mainform {
namespace {

// Gives 0 when f ends normally, so a check for 340 also fails if nothing is thrown. Any exception
// other than platform::basic::Error passes through and fails the test.
int error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::basic::Error& e) {
        return e.number();
    }
    return 0;
}

// The panel's and the caption strip's timers need an event loop.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::set_event_loop(&loop_); }
    void TearDown() override { platform::ui::set_event_loop(nullptr); }
    platform::ui::FakeEventLoop loop_;
};

TEST_F(MainFormTest, PanelArraysHoldExactlyTheirIndices) {
    MainForm f;
    for (int16_t i : {2, 4, 5, 7}) EXPECT_TRUE(f.Pic_PNL.exists(i)) << i;
    for (int16_t i : {0, 1, 3, 6, 8}) EXPECT_EQ(error_of([&] { f.Pic_PNL(i); }), 340) << i;
    for (int16_t i = 0; i <= 3; ++i) EXPECT_TRUE(f.Pic_Disp.exists(i));
    EXPECT_EQ(error_of([&] { f.Pic_Disp(4); }), 340);
    // The indices have gaps, so the count is 4 although the highest index is 7.
    EXPECT_EQ(f.Pic_PNL.Count(), 4);
    EXPECT_EQ(f.Shape1.Count(), 11);
    EXPECT_EQ(f.Label11.Count(), 13);
    EXPECT_EQ(error_of([&] { f.Command(15); }), 340);
}

TEST_F(MainFormTest, ShowingAPanelNeverHidesTheOthers) {
    MainForm f;
    MainForm::show_in_front(f.Pic_PNL(2));
    MainForm::show_in_front(f.Pic_PNL(4));
    EXPECT_TRUE(f.Pic_PNL(2).Visible());
    const auto& order = f.children();  // back to front
    auto at = [&](ui::Control& c) { return std::find(order.begin(), order.end(), &c) - order.begin(); };
    // A larger position means nearer the front, so the panel shown last must come later in the
    // list.
    EXPECT_GT(at(f.Pic_PNL(4)), at(f.Pic_PNL(2)));
    // Panel 2 was only covered, so hiding panel 4 must leave it visible without another call.
    f.Pic_PNL(4).Visible = false;
    EXPECT_TRUE(f.Pic_PNL(2).Visible());
}

TEST_F(MainFormTest, DesignStateOfLampsButtonsAndMenus) {
    MainForm f;
    for (int16_t i = 0; i < 11; ++i) EXPECT_EQ(f.Shape1(i).Visible(), i == 5) << i;
    EXPECT_EQ(f.Shape1(5).FillColor(), 0x000080FFu);
    for (int16_t n = 1; n <= 10; ++n) EXPECT_FALSE(f.Command(n).Enabled()) << n;
    for (int16_t i = 0; i < 13; ++i) EXPECT_FALSE(f.Label11(i).Enabled()) << i;
    for (ui::Menu* m : {&f.M_TestOp, &f.M_TestFiles, &f.M_ADV, &f.MNU_KILL}) EXPECT_FALSE(m->Enabled()) << m->Name();
    for (ui::Menu* m : {&f.MNU_SAVE, &f.m4, &f.MNU_TECH, &f.MNU_ABOUTk4v, &f.MNU_PhoneCon})
        EXPECT_FALSE(m->Visible()) << m->Name();
    EXPECT_EQ(f.Caption(), "Tavrix PRO!");
    EXPECT_EQ(f.Timer1.Interval(), 200);
    EXPECT_FALSE(f.Timer1.Enabled());
    EXPECT_EQ(f.Grid1.Rows(), 19);
    EXPECT_EQ(f.Label16(7).Tag(), "FFLIC:");
}

TEST_F(MainFormTest, CommandButtonsCarryTheirDesignCaptionsAndFont) {
    MainForm f;
    const char* captions[10] = {"Set Source to MIC", "Set Source to PHONE", "Set test mode to RISK",
                                "Set test mode to LOVE", "Start Test!", "Show Graphs", "Show Profile",
                                "Show Vorn Mode", "Save To Database", "View Database"};
    for (int16_t n = 1; n <= 10; ++n) {
        const ui::CommandButton& b = f.Command(n);
        EXPECT_EQ(b.Caption(), captions[n - 1]);
        EXPECT_EQ(b.FontName(), "MS Sans Serif") << n;
        EXPECT_FLOAT_EQ(b.FontSize(), 8.25f) << n;
        EXPECT_TRUE(b.FontBold()) << n;
        EXPECT_FALSE(b.FontItalic()) << n;
    }
    EXPECT_EQ(f.Txt_NewMsg.Text(), "");  // not its own name
}

// The decision strip lies over the front panel's indicator strip, whose level meter shows
// during a test: the strip holds the caption and the whole lamp row, and ends above every
// picture of the meter, which it spans across.
TEST_F(MainFormTest, TheDecisionStripHoldsItsLampsAndEndsAboveTheLevelMeter) {
    MainForm f;
    const ui::PictureBox& strip = f.Picture1;
    for (int16_t i = 0; i < MainForm::kLamps; ++i) {
        const ui::Shape& lamp = f.Shape1(i);
        EXPECT_GT(lamp.Top(), f.LBL_MSGx(0).Top()) << i;
        EXPECT_GE(lamp.Left(), 0) << i;
        EXPECT_LE(lamp.Left() + lamp.Width(), strip.Width()) << i;
        EXPECT_LE(lamp.Top() + lamp.Height(), strip.Height()) << i;
    }
    const display::GUI& panel = f.GUI1;
    const display::Lights& meter = panel.Lights1;
    // The meter lies in the front panel's Picture3, so its place on the window is the sum of three
    // offsets; only then can it be compared with the strip.
    const float meter_left = panel.Left() + panel.Picture3.Left() + meter.Left();
    const float meter_top = panel.Top() + panel.Picture3.Top() + meter.Top();
    // The two must overlap sideways, or the height check at the end would prove nothing.
    ASSERT_LT(strip.Left(), meter_left + meter.Width());
    ASSERT_GT(strip.Left() + strip.Width(), meter_left);
    // Starts from the meter's full height and takes the smallest Top among its pictures, still
    // measured from the meter's own top edge.
    float highest = meter.Height();
    for (int16_t i = 0; i < display::Lights::kImages; ++i) highest = std::min(highest, meter.Image1(i).Top());
    EXPECT_LE(strip.Top() + strip.Height(), meter_top + highest);
}

// The bars' scale marks Line1(0) to Line1(3) stand at 100, 200, 70 and 130 of the bars' 300
// across each frame, and run from above the first frame to below the last, at any size of
// the window.
TEST_F(MainFormTest, TheBarsScaleMarksKeepTheirPlaceOnTheBarsAtAnySize) {
    MainForm f;
    static constexpr float kMarks[4] = {100, 200, 70, 130};
    struct Size {
        float width, height;  // pixels of the window's inside
    };
    // One form goes through the sizes in turn, so an error that builds up from resize to resize
    // shows too.
    for (const Size size : {Size{1000, 730}, Size{640, 460}, Size{754, 547}}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + " x " + std::to_string(int(size.height)));
        // Adds the frame's share, outer less inside width, to the wanted inside at 15 twips a
        // pixel: 1000 pixels become 15000 twips plus the frame.
        f.Width = f.Width() + size.width * 15 - f.client_width();
        f.Height = f.Height() + size.height * 15 - f.client_height();
        for (int16_t i = 0; i < 4; ++i) {
            const ui::Line& mark = f.Line1(i);
            ASSERT_FLOAT_EQ(mark.X1(), mark.X2());
            for (int16_t bar = 0; bar < 4; ++bar) {
                const ui::PictureBox& frame = f.Picture3(bar);
                // Turns the mark's distance into the frame into bar units: a third of the way
                // across gives 100. It may miss by 2 of the 300.
                EXPECT_NEAR((mark.X1() - frame.Left()) / frame.Width() * 300, kMarks[i], 2) << i << " on " << bar;
            }
            EXPECT_LT(mark.Y1(), f.Picture3(0).Top()) << i;
            EXPECT_GT(mark.Y2(), f.Picture3(3).Top() + f.Picture3(3).Height()) << i;
        }
    }
}

}  // namespace
}  // namespace mainform

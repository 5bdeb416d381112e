// The main window as a person sees it, grabbed offscreen after its load.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mainform/love_movie.h"
#include "mainwindow/closing_window.h"
#include "mainwindow/sys_set_file.h"
#include "mainwindow/tests/main_window_fixture.h"
#include "platform/qt/offscreen.h"
#include "platform/records/file_replace.h"
#include "testrun/tools_window.h"

namespace mainwindow {
namespace {

class MainWindowViewTest : public test::MainWindowFixture {};

// Where a point of a control stands on its window, in twips: its place in each container up
// to the window, each container's border taken as even on both sides; fx and fy pick the
// point across and down the control.
std::pair<float, float> on_window(const ui::Form& window, const ui::VisualControl& c, float fx, float fy) {
    float left = c.Left() + c.Width() * fx, top = c.Top() + c.Height() * fy;
    for (const ui::Control* in = c.Container(); in && in != &window; in = in->Container()) {
        const auto& v = dynamic_cast<const ui::VisualControl&>(*in);
        left += v.Left() + (v.Width() - v.client_width()) / 2;
        top += v.Top() + (v.Height() - v.client_height()) / 2;
    }
    return {left, top};
}

TEST_F(MainWindowViewTest, TheFrontPanelTheLitMiddleLampAndTheCaptionStripShow) {
    platform::qt::ensure_application();
    MainWindow& w = load();
    const platform::qt::GrabbedImage img = platform::qt::grab_form(w.form);
    img.save_png(std::filesystem::temp_directory_path() / "qv_main_window.png");
    ASSERT_FALSE(img.empty());

    // Lamp 5 in its orange, inside the decision strip; the lamps beside it are out.
    const ui::Shape& lamp = w.form.Shape1(5);
    const float strip_left = w.form.Picture1.Left(), strip_top = w.form.Picture1.Top();
    EXPECT_EQ(img.at_twips(strip_left + lamp.Left() + lamp.Width() / 2, strip_top + lamp.Top() + lamp.Height() / 2),
              ui::RGB(255, 128, 0));
    const ui::Shape& dark = w.form.Shape1(4);
    EXPECT_EQ(img.at_twips(strip_left + dark.Left() + dark.Width() / 2, strip_top + dark.Top() + dark.Height() / 2),
              ui::RGB(0, 0, 0));

    // The caption strip's band at the window's foot, inside the window.
    const auto& strip = w.form.LabelEffect1;
    ASSERT_LT(strip.Top() + strip.Height(), w.form.client_height());
    EXPECT_EQ(img.at_twips(strip.Left() + 300, strip.Top() + strip.Height() / 2),
              ui::resolve_colour(strip.Picture1.BackColor()));

    // The front panel's exit button, flat red.
    const auto& exit = w.form.GUI1.Command6;
    EXPECT_EQ(img.at_twips(w.form.GUI1.Left() + exit.Left() + 60, w.form.GUI1.Top() + exit.Top() + 60),
              ui::RGB(255, 0, 0));
}

// During a test the front panel's level meter shows the picture of each level it is given,
// under the decision strip, whose lamp row shows whole beside it.
TEST_F(MainWindowViewTest, DuringATestTheLevelMeterAndTheLampRowBothShow) {
    platform::qt::ensure_application();
    MainWindow& w = load();
    display::GUI& panel = w.form.GUI1;
    panel.Command2(0).Value = true;  // the start button
    ASSERT_EQ(panel.PanelState(), display::panelstate::Testing);
    ASSERT_TRUE(panel.Lights1.Visible());

    // The meter's widest picture, where it lies on the window, pixel by pixel.
    const display::Lights& meter = panel.Lights1;
    const ui::PictureBox& widest = meter.Image1(13);
    const float left = panel.Left() + panel.Picture3.Left() + meter.Left() + widest.Left();
    const float top = panel.Top() + panel.Picture3.Top() + meter.Top() + widest.Top();
    const auto meter_pixels = [&](const platform::qt::GrabbedImage& img) {
        std::vector<ui::Colour> px;
        for (float y = top; y < top + widest.Height(); y += 15)
            for (float x = left; x < left + widest.Width(); x += 15) px.push_back(img.at_twips(x, y));
        return px;
    };
    const auto lit = [](const std::vector<ui::Colour>& px) {
        return std::count_if(px.begin(), px.end(), [](ui::Colour c) { return c != ui::RGB(0, 0, 0); });
    };
    const auto shown = [&](int32_t frame) {
        panel.tellTargetLights(frame);
        return platform::qt::grab_form(w.form);
    };
    const std::vector<ui::Colour> centre = meter_pixels(shown(0));
    const std::vector<ui::Colour> widest_bars = meter_pixels(shown(13));
    EXPECT_GT(lit(centre), 50) << "the centre segment's bars";
    EXPECT_GT(lit(widest_bars), 3 * lit(centre)) << "frame 13 lights bars across the whole meter";

    // Every lamp lit at once shows in its own colour, and the meter's picture stays as it was.
    for (int16_t i = 0; i < mainform::MainForm::kLamps; ++i) w.form.Shape1(i).Visible = true;
    const platform::qt::GrabbedImage all = shown(13);
    const ui::PictureBox& strip = w.form.Picture1;
    for (int16_t i = 0; i < mainform::MainForm::kLamps; ++i) {
        const ui::Shape& lamp = w.form.Shape1(i);
        EXPECT_EQ(all.at_twips(strip.Left() + lamp.Left() + lamp.Width() / 2, strip.Top() + lamp.Top() + lamp.Height() / 2),
                  lamp.FillColor())
            << i;
    }
    const std::vector<ui::Colour> beside_lamps = meter_pixels(all);
    size_t changed = 0;
    for (size_t i = 0; i < beside_lamps.size(); ++i) changed += beside_lamps[i] != widest_bars[i];
    EXPECT_EQ(changed, 0u);
}

// The LOVE panel's movie offers the two actors as spots on its stage. A click on the second's
// spot, as a person clicks the panel on screen, puts the second actor on the stage and in the
// settings record, which reaches TVX.INI with the next save; the first's spot brings the
// first actor back.
TEST_F(MainWindowViewTest, TheLoveMoviesSpotsChooseTheActor) {
    platform::qt::ensure_application();
    MainWindow& w = load();
    w.form.Command4.Value = true;  // LOVE: the panel in front
    const ui::PictureBox& panel = w.form.Pnl_Love(0);
    ui::Movie& movie = w.form.Flash1;
    ASSERT_TRUE(panel.Visible());
    const auto stage_pixels = [&](const platform::qt::GrabbedImage& img, ui::Colour c) {
        int n = 0;
        for (float y = 0; y < movie.Height(); y += 15)
            for (float x = 0; x < movie.Width(); x += 15)
                n += img.at_twips(panel.Left() + movie.Left() + x, panel.Top() + movie.Top() + y) == c;
        return n;
    };
    const ui::Colour rose = ui::RGB(255, 150, 190);
    const int rose_before = stage_pixels(platform::qt::grab_form(w.form), rose);
    const auto click_spot = [&](const char* args) {
        for (const ui::MovieButton& b : movie.buttons())
            if (b.command == "ACT" && b.args == args)
                return platform::qt::click_form(w.form, panel.Left() + movie.Left() + movie.Width() * (b.left + b.right) / 2,
                                                panel.Top() + movie.Top() + movie.Height() * (b.top + b.bottom) / 2);
        ADD_FAILURE() << "no spot for " << args;
        return false;
    };

    ASSERT_TRUE(click_spot("F"));
    EXPECT_EQ(programstate::state().SysSet.ActorSet, 1);
    EXPECT_EQ(movie.TCurrentFrame("/Actor"), mainform::kSecondActorFrame);
    const platform::qt::GrabbedImage second = platform::qt::grab_form(w.form);
    second.save_png(std::filesystem::temp_directory_path() / "qv_love_second_actor.png");
    EXPECT_GT(stage_pixels(second, rose), rose_before + 100) << "the second actor in rose on the stage";
    EXPECT_EQ(read_sys_set(dir_.path()).outcome, SysSetRead::Outcome::Missing) << "the choice alone saves nothing";
    w.form.MNU_RevPol.Click();  // the next save
    const SysSetRead saved = read_sys_set(dir_.path());
    ASSERT_EQ(saved.outcome, SysSetRead::Outcome::Read);
    EXPECT_EQ(saved.record.ActorSet, 1);

    ASSERT_TRUE(click_spot("M"));
    EXPECT_EQ(programstate::state().SysSet.ActorSet, 0);
    EXPECT_EQ(movie.TCurrentFrame("/Actor"), 0);
}

// The closing window's text, two lines of it, inside its label: the foot of "Thank you!"
// clear of the label's lower edge.
// A person's double-click on a list in the Issues panel asks once whether the list on
// screen may go.
TEST_F(MainWindowViewTest, ADoubleClickOnAnIssueListAsksOnceBeforeItOpens) {
    platform::qt::ensure_application();
    MainWindow& w = load();
    platform::records::replace_file(dir_.path() / "plan.ISL", std::vector<uint8_t>{0x04, 0, 0, 0, 0x01, 0, 0x05, 0, 0, 0, 0, 0, 0, 0,
                                                                                 0, 0, 0x01, 0, 'A', 0x01, 0, 'B', 0, 0, 0, 0});
    mainform::MainForm& f = w.form;
    mainform::MainForm::show_in_front(f.Pic_Disp(2));
    f.File1.Refresh();
    ASSERT_EQ(f.File1.ListCount(), 1);
    f.Grid_IssuesTest.Rows = 3;
    f.Grid_IssuesTest.SetTextMatrix(1, 0, "kept");
    EXPECT_FALSE(platform::qt::grab_form(f).empty());
    boxes_.answer(platform::ui::msgbox::No);
    const ui::PictureBox& panel = f.Pic_Disp(2);
    ASSERT_TRUE(platform::qt::double_click_form(f, panel.Left() + f.File1.Left() + f.File1.Width() / 2,
                                                panel.Top() + f.File1.Top() + 150));
    EXPECT_EQ(f.File1.FileName(), "plan.ISL");
    EXPECT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(f.Grid_IssuesTest.TextMatrix(1, 0), "kept");
}

TEST_F(MainWindowViewTest, TheClosingWindowShowsItsWholeText) {
    platform::qt::ensure_application();
    localisation::FR_EZLOC();  // the default table
    ClosingWindow closing({}, {});
    const platform::qt::GrabbedImage img = platform::qt::grab_form(closing);
    img.save_png(std::filesystem::temp_directory_path() / "qv_closing_window.png");
    ASSERT_FALSE(img.empty());
    const ui::Label& l = closing.Label1;
    ASSERT_EQ(l.Caption(), text(301));
    const ui::Colour back = ui::resolve_colour(closing.BackColor());
    const int left = int(l.Left() / 15), top = int(l.Top() / 15), right = int((l.Left() + l.Width()) / 15),
              bottom = int((l.Top() + l.Height()) / 15);
    int lowest_ink = -1, rows_with_ink = 0;
    for (int y = top; y < bottom && y < img.height(); ++y) {
        bool ink = false;
        for (int x = left; x < right && x < img.width(); ++x) ink = ink || img.at(x, y) != back;
        if (ink) {
            lowest_ink = y;
            ++rows_with_ink;
        }
    }
    EXPECT_GT(rows_with_ink, 30);  // two lines of 18-point text
    EXPECT_LT(lowest_ink, bottom - 1);
}

// Every label, button and check box with a caption shows its text whole in its box, in the
// fonts the program draws in: the main window with each of its panels in front, the
// closing window, and the tools window with the online component's panel, which the debug
// gesture (Shift and the right button on the wave picture) brings up.
TEST_F(MainWindowViewTest, EveryCaptionShowsWholeInItsBox) {
    platform::qt::ensure_application();
    MainWindow& w = load();
    std::vector<std::string> cut, shrunk;
    const auto check = [&](ui::Form& form, const std::string& what) {
        platform::qt::grab_form(form).save_png(std::filesystem::temp_directory_path() / ("qv_captions_" + what + ".png"));
        for (const std::string& c : platform::qt::cut_captions(form)) cut.push_back(what + ": " + c);
        for (const std::string& c : platform::qt::shrunk_captions(form)) shrunk.push_back(what + ": " + c);
    };
    std::vector<ui::VisualControl*> panels;
    for (int16_t i = 0; i <= 3; ++i) panels.push_back(&w.form.Pic_Disp(i));
    for (int16_t i : {2, 4, 5, 7}) panels.push_back(&w.form.Pic_PNL(i));
    for (ui::VisualControl* panel : panels) {
        mainform::MainForm::show_in_front(*panel);
        check(w.form, panel->Name() + std::to_string(panel->Index()));
    }
    w.form.Command4.Value = true;  // LOVE: its panel in front
    check(w.form, "love");

    int16_t right = 2, shift = 1;
    float x = 10, y = 10;
    w.form.PIC_WAVE.MouseDown(right, shift, x, y);
    ASSERT_NE(w.FR_Tools(), nullptr);
    ASSERT_TRUE(w.FR_Tools()->Visible());
    check(*w.FR_Tools(), "tools");

    localisation::FR_EZLOC();
    ClosingWindow closing({}, {});
    check(closing, "closing");
    EXPECT_EQ(cut, std::vector<std::string>{});
    // Only where a box cannot hold its text in its font is the text drawn smaller: the Vorn
    // analysis's title, whose design height is its 9-point font's own, once the component's
    // panel scales it.
    EXPECT_EQ(shrunk, std::vector<std::string>{"tools: Label1 \"Vorn technology (tm)\": 10 px in 9"});
}

// The debug gesture during a test shows the tools window with the line monitor's panel on
// the component's: its level boxes and switches are there, and a click on a switch, where
// a person sees it, reaches the line monitor. The component's "prefer" is a toggle button,
// which a click anywhere on its face flips.
TEST_F(MainWindowViewTest, TheLineMonitorsPanelOnTheToolsWindowTakesClicks) {
    platform::qt::ensure_application();
    MainWindow& w = load();
    window_->GUI1_FScommand("STARTTEST", "");
    int16_t right = 2, shift = 1;
    float x = 10, y = 10;
    w.form.PIC_WAVE.MouseDown(right, shift, x, y);
    ASSERT_NE(w.FR_Tools(), nullptr);
    testrun::ToolsWindow& tools = *w.FR_Tools();
    ASSERT_TRUE(tools.Visible());
    live::VelOnlineCompb& online = tools.VelOnlineComp1;
    live::LineMon& mon = online.LineMon1;
    ASSERT_FALSE(platform::qt::grab_form(tools).empty());  // shown and painted
    ASSERT_EQ(mon.Label1.Caption(), "Status: TEST (Not Recording)");

    const auto at = [&](const ui::VisualControl& c, float fx, float fy) { return on_window(tools, c, fx, fy); };
    // The level boxes and the four switches show within the window's inside, above its button.
    const ui::VisualControl* shown[] = {&mon.Text1[0], &mon.Text1[3], &mon.Check1, &mon.Check4};
    for (const ui::VisualControl* c : shown) {
        const auto [l, t] = at(*c, 1, 1);
        EXPECT_LT(l, tools.client_width()) << c->Name();
        EXPECT_LT(t, tools.Command1.Top()) << c->Name();
    }
    const auto click = [&](const ui::VisualControl& c, float fx) {
        const auto [l, t] = at(c, fx, 0.5f);
        return platform::qt::click_form(tools, l, t);
    };
    auto& rev = programstate::state().SysSet.RevPolarity;
    const int16_t before = rev;
    ASSERT_TRUE(click(mon.Check3, 0.05f));  // "Prefer Right!": the polarity switch
    EXPECT_EQ(mon.Check3.Value(), 1);
    EXPECT_EQ(rev, before == -1 ? 0 : -1);
    ASSERT_TRUE(click(mon.Check2, 0.05f));  // "Draw Waves"
    EXPECT_EQ(mon.Check2.Value(), 1);
    ASSERT_TRUE(click(mon.Check1, 0.05f));  // "Auto-Detect BG & Offset", checked at design
    EXPECT_EQ(mon.Check1.Value(), 0);

    const int16_t prefer = online.prefer.Value();
    ASSERT_TRUE(click(online.prefer, 0.9f));  // far from where a plain box would be
    EXPECT_EQ(online.prefer.Value(), prefer ? 0 : 1);
    EXPECT_EQ(online.prefer.Caption(), prefer ? "Prefer LEFT" : "prefer RIGHT");
}

// A click on a setting's cell of the online component's grid hands its value to the edit box
// selected, so that what the user types there replaces it, in the box and in the cell.
TEST_F(MainWindowViewTest, TypingOverAClickedSettingsCellReplacesItsValue) {
    platform::qt::ensure_application();
    MainWindow& w = load();
    int16_t right = 2, shift = 1;
    float x = 10, y = 10;
    w.form.PIC_WAVE.MouseDown(right, shift, x, y);
    ASSERT_NE(w.FR_Tools(), nullptr);
    testrun::ToolsWindow& tools = *w.FR_Tools();
    ASSERT_FALSE(platform::qt::grab_form(tools).empty());
    live::VelOnlineCompb& online = tools.VelOnlineComp1;
    ui::FlexGrid& grid = online.setval;

    // The middle of cell (2, 2), "BG" "Right": the columns keep their widths, the rows their height.
    const auto [left, top] = on_window(tools, grid, 0, 0);
    const float cell_x = grid.ColWidth(0) + grid.ColWidth(1) + grid.ColWidth(2) / 2;
    const float cell_y = ui::FlexGrid::kRowHeight * 2.5f;
    ASSERT_TRUE(platform::qt::click_form(tools, left + cell_x, top + cell_y));
    ASSERT_EQ(online.lconfig.Caption(), "BG Right : ");
    ASSERT_EQ(online.tconfig.Text(), "4");
    ASSERT_TRUE(platform::qt::type_form(tools, "6"));
    EXPECT_EQ(online.tconfig.Text(), "6");
    EXPECT_EQ(grid.TextMatrix(2, 2), "6");
}

}  // namespace
}  // namespace mainwindow

// The tools window on the fake event loop: the panel it hosts, and what the test end hands the online component again.
#include "testrun/test_end.h"

#include <gtest/gtest.h>

#include "testrun/tests/results_fixture.h"
#include "testrun/tools_window.h"

namespace testrun {
namespace {

class ToolsWindowTest : public test::ResultsFixture {
protected:
    std::unique_ptr<ToolsWindow> tools(int16_t side_key) {
        live::VelOnlineCompb::Libraries libs;
        libs.onlineInit = [](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; };
        libs.onlineChange = libs.onlineInit;
        libs.set_vorn = [this](double v) { vorns_.push_back(v); };
        auto online = std::make_unique<live::VelOnlineCompb>(std::make_unique<live::testing::FakeWaveIn>(), libs);
        return std::make_unique<ToolsWindow>(main_, std::move(online),
                                             ToolsWindowHooks{{}, [side_key] { return side_key; }});
    }
    std::vector<double> vorns_;
};

TEST_F(ToolsWindowTest, TheEndHandsTheComponentVornSixAndTheStartUpSideKey) {
    for (int16_t key : {0, 1}) {
        auto t = tools(key);
        t->initialise_online(3);  // as the tools window's load does
        vorns_.clear();
        EndTest(main_, *t);
        EXPECT_EQ(vorns_, std::vector<double>{6}) << key;
        EXPECT_EQ(t->VelOnlineComp1.prefer.Value(), key);
        EXPECT_EQ(t->VelOnlineComp1.LineMon1.PreferRight.get(), key == 1);
    }
}

TEST_F(ToolsWindowTest, TheToolsWindowHoldsTheComponentsPanelAboveItsButton) {
    auto t = tools(1);
    ui::PictureBox& face = t->VelOnlineComp1.Face;
    EXPECT_EQ(face.Container(), t.get());
    EXPECT_EQ(t->find("setval"), &t->VelOnlineComp1.setval);
    EXPECT_EQ(t->find("Lbl_MSGx"), &t->VelOnlineComp1.Lbl_MSGx);
    EXPECT_FLOAT_EQ(face.Left(), 0);
    // Within the window's inside (8790 wide), its foot 7545 down.
    EXPECT_FLOAT_EQ(face.Top(), 0);
    EXPECT_FLOAT_EQ(face.Width(), t->client_width());
    EXPECT_FLOAT_EQ(face.Height(), 7545);
    EXPECT_EQ(t->FillColor(), ui::RGB(255, 128, 0));
    EXPECT_EQ(t->BackColor(), ui::RGB(255, 192, 255));
}

// The window sizes the panel to its inside, and the panel's controls scale with it, the
// line monitor's, Vorn analysis's and scan control's panels on it and their controls too:
// each stands where it stands on a panel of design size, times the panel's scale.
TEST_F(ToolsWindowTest, TheComponentsPanelScalesItsControlsToTheWindow) {
    auto t = tools(1);
    const live::VelOnlineCompb& c = t->VelOnlineComp1;
    auto design = tools(1);
    live::VelOnlineCompb& d = design->VelOnlineComp1;
    d.Face.Move(0, 0, live::VelOnlineCompb::kDesignWidth, live::VelOnlineCompb::kDesignHeight);
    const float sx = c.Face.client_width() / d.Face.client_width();
    const float sy = c.Face.client_height() / d.Face.client_height();
    // Smaller than its design, about alike both ways, so its fonts stay in proportion.
    ASSERT_GT(sx, 0.85f);
    ASSERT_LT(sx, 0.9f);
    ASSERT_NEAR(sx, sy, 0.02f);
    const std::pair<const ui::VisualControl*, const ui::VisualControl*> controls[] = {
        {&c.setval, &d.setval},
        {&c.Lbl_MSGx, &d.Lbl_MSGx},
        {&c.PIC_W, &d.PIC_W},
        {&c.Frame2, &d.Frame2},
        {&c.lconfig, &d.lconfig},
        {&c.Lbl_DMSG[3], &d.Lbl_DMSG[3]},
        {&c.Title, &d.Title},
        {&c.CMD_START, &d.CMD_START},
        {&c.LineMon1.Face, &d.LineMon1.Face},
        {&c.LineMon1.Text1[3], &d.LineMon1.Text1[3]},
        {&c.LineMon1.Check4, &d.LineMon1.Check4},
        {&c.LineMon1.Label6, &d.LineMon1.Label6},
        {&c.VornTech1.panel().face, &d.VornTech1.panel().face},
        {&c.VornTech1.panel().Label2[3], &d.VornTech1.panel().Label2[3]},
        {&c.ScanBuffer1.panel().face, &d.ScanBuffer1.panel().face},
        {&c.ScanBuffer1.panel().Lbl_D, &d.ScanBuffer1.panel().Lbl_D}};
    for (const auto& [scaled, at_design] : controls) {
        const ui::VisualControl::Place p = scaled->place_twips(), q = at_design->place_twips();
        EXPECT_NEAR(p.left, q.left * sx, 1) << scaled->Name();
        EXPECT_NEAR(p.top, q.top * sy, 1) << scaled->Name();
        EXPECT_NEAR(p.width, q.width * sx, 1) << scaled->Name();
        EXPECT_NEAR(p.height, q.height * sy, 1) << scaled->Name();
    }
    // The lowest panels end above the window's button.
    for (const ui::VisualControl* low : {static_cast<const ui::VisualControl*>(&c.VornTech1.panel().face),
                                         static_cast<const ui::VisualControl*>(&c.ScanBuffer1.panel().face)})
        EXPECT_LT(c.Face.Top() + low->Top() + low->Height(), t->Command1.Top()) << low->Name();
}

}  // namespace
}  // namespace testrun

// What the tester reads after and during a test on the main window: the profile button, the
// end-of-test report with the ranked issues, and issue lists longer than a hundred rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "mainwindow/profile_report.h"
#include "mainwindow/tests/main_window_fixture.h"
#include "platform/ui/fake_common_dialog.h"
#include "testrun/test_run_state.h"

namespace mainwindow {
namespace {

const std::string kCrLf = "\r\n";

class ResultsWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        testrun::state().reset();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        testrun::state().reset();
    }
    mainform::MainForm& f() { return window_->form; }
    void command(const std::string& c, const std::string& a = "") { window_->GUI1_FScommand(c, a); }
    // What the caption strip's dissolve last printed.
    std::string dissolved() {
        const auto& ops = f().LabelEffect1.Picture1.display_list();
        for (auto it = ops.rbegin(); it != ops.rend(); ++it)
            if (it->kind == platform::ui::DrawKind::Text) return it->text;
        return {};
    }
    // A scored subject segment through the tools window's display.
    void scored(int16_t code, double lie = 100, double sos = 0.5) { scored(code, lie, lie, lie, lie, sos); }
    void scored(int16_t code, double lie, double emo, double cog, double glb, double sos = 0.5) {
        using platform::basic::Variant;
        data_.assign(452, 128);
        testrun::Segment s{Variant(200.0), Variant(300.0), Variant(20.0), Variant(4.0), Variant(sos), Variant(6.0),
                           Variant(int16_t{0}), Variant(code), Variant(emo), Variant(cog), Variant(glb), Variant(lie),
                           &data_, 451, 7};
        window_->FR_Tools()->display().SegmentDetected8(s);
    }
    // A voiced segment of the subject, as the line monitor hands it to the online component:
    // three harmonics of f0 under a slow swell, with a little noise.
    static void subject_talk(live::VelOnlineCompb& online, double f0) {
        constexpr int32_t kSamples = 8000;
        std::vector<uint8_t> seg(kSamples + 1, 0);
        std::mt19937 rng(static_cast<uint32_t>(f0));
        std::normal_distribution<double> noise(0, 0.05);
        for (int32_t i = 1; i <= kSamples; ++i) {
            const double t = i / 11025.0, w = 2 * M_PI * f0 * t;
            const double env = 0.6 + 0.4 * std::sin(2 * M_PI * 3 * t);
            const double v = env * (std::sin(w) + 0.5 * std::sin(2 * w) + 0.3 * std::sin(3 * w)) / 1.8 + noise(rng);
            seg[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp<long>(std::lround(128 + 127 * v), 1, 255));
        }
        int32_t n = kSamples, peak = 1000;
        platform::basic::Variant side(uint8_t{0});
        online.LineMon1.BufferReady8(n, seg, side, peak);
    }
    void issues(int rows) {
        f().Grid_IssuesTest.Rows = rows + 2;  // heading, the issues, the empty row
        for (int r = 1; r <= rows; ++r) f().Grid_IssuesTest.SetTextMatrix(r, 0, "issue " + std::to_string(r));
    }

    platform::ui::FakeCommonDialog dialogs_;
    std::vector<uint8_t> data_;
};

TEST_F(ResultsWindowTest, TheReportBoxWritesWhiteOnBlackWhateverPutsTextInIt) {
    load();
    EXPECT_EQ(f().RTB1.BackColor(), ui::RGB(0, 0, 0));
    f().RTB1.SetText("a saved test's profile");  // as the database browser shows one
    f().RTB1.SelStart = 0;
    f().RTB1.SelLength = f().RTB1.length();
    EXPECT_EQ(f().RTB1.SelColor(), ui::RGB(255, 255, 255));
}

TEST_F(ResultsWindowTest, TheProfileButtonWhileIdleKeepsTheReportAndSweepsTheLamps) {
    load();
    f().RTB1.SetText("the last report");
    testrun::state().CalVerdict = "kept";
    f().Command7.Value = true;
    EXPECT_TRUE(f().Pic_PNL(2).Visible());
    EXPECT_TRUE(f().Timer1.Enabled());
    EXPECT_EQ(f().RTB1.Text(), "the last report");
    EXPECT_EQ(testrun::state().CalVerdict, "kept");
}

TEST_F(ResultsWindowTest, TheProfileButtonBeforeTheCalibrationEndedJudgesNothing) {
    load();
    command("STARTTEST");
    ASSERT_TRUE(testrun::state().TestRunning);
    f().Command7.Value = true;
    // The baseline is all zero: the strip says the test still calibrates; no verdict is made
    // up from the empty row.
    EXPECT_EQ(dissolved(), text(145));
    EXPECT_EQ(testrun::state().CalVerdict, "");
    EXPECT_EQ(f().RTB1.Text(), text(55) + kCrLf);
    EXPECT_FALSE(f().Timer1.Enabled());
}

// The next test's start leaves the last test's table as it was: pressed before the new
// test's first segment, the button judges the last test's final baseline. That segment
// clears the baseline for the new calibration, and from then on there is nothing to judge.
TEST_F(ResultsWindowTest, TheProfileButtonWhileTheNextTestCalibratesJudgesTheLastBaseline) {
    load();
    live::VelOnlineCompb& online = window_->FR_Tools()->VelOnlineComp1;
    command("STARTTEST");
    ASSERT_TRUE(testrun::state().TestRunning);
    for (int i = 0; i < 6; ++i) subject_talk(online, 120 + 20 * i);
    const std::string at_calibration = testrun::state().CalVerdictAtCal;
    ASSERT_FALSE(at_calibration.empty());
    command("ENDTEST");
    ASSERT_FALSE(testrun::state().TestRunning);

    command("STARTTEST");
    ASSERT_TRUE(testrun::state().TestRunning);
    testrun::state().CalVerdict.clear();
    f().Command7.Value = true;
    EXPECT_EQ(dissolved(), text(46) + at_calibration);
    EXPECT_EQ(testrun::state().CalVerdict, at_calibration);

    subject_talk(online, 120);  // the first calibration segment of this test
    testrun::state().CalVerdict = "kept";
    f().Command7.Value = true;
    EXPECT_EQ(dissolved(), text(145));
    EXPECT_EQ(testrun::state().CalVerdict, "kept");
}

TEST_F(ResultsWindowTest, InterimAndFinalProfiles) {
    load();
    testrun::TestRunState st;
    st.CalVerdict = "V";
    st.TestStats[0] = 20;
    st.TestStats[2] = 30;     // 150 %: unclipped
    st.TestStats[3] = 2.468;  // 12.34 %
    st.TestStats[4] = 0;
    st.TestStats[5] = 1;
    st.TestStats[6] = 2;
    EXPECT_EQ(profile_text(st, 0, 0), text(47) + kCrLf + text(49) + "V" + kCrLf + text(50) + "150.0%" + kCrLf + text(51) +
                                          "12.3%" + kCrLf + text(52) + "0.0%" + kCrLf + text(53) + "10.0%" + kCrLf +
                                          text(54) + "5.0%" + kCrLf);
    EXPECT_TRUE(profile_text(st, 0, 1).starts_with(text(48) + kCrLf));
    st.TestStats[0] = 10;
    EXPECT_EQ(profile_text(st, 0, 0), text(55) + kCrLf);
    // LOVE: the heading, then the rows or text 55.
    st.TestStats[12] = 5;
    EXPECT_EQ(profile_text(st, 1, 0), text(56) + kCrLf + text(55) + kCrLf);
    st.TestStats[12] = 6;
    st.TestStats[10] = 90;  // mean r1 15
    st.TestStats[7] = 120;
    st.TestStats[11] = 1.2;  // 20 %
    st.TestStats[9] = 60;
    st.MaxLoveLevel = 4;
    EXPECT_EQ(profile_text(st, 1, 1), text(57) + kCrLf + text(64) + text(37) + kCrLf + text(65) + text(37) + kCrLf +
                                          text(66) + text(37) + kCrLf + text(67) + text(37) + kCrLf + text(68) +
                                          text(62) + kCrLf);
}

TEST_F(ResultsWindowTest, EndOfTestReportRanksTheTypedIssues) {
    load();
    issues(3);
    command("STARTTEST");
    ASSERT_TRUE(testrun::state().TestRunning);
    // Six segments on issue 1, five hot ones on issue 2, none on issue 3; the empty last row
    // has no text and gets no line.
    for (int i = 0; i < 6; ++i) scored(1, 105, 1.1);  // (420 - 400) x 1.1: 22
    testrun::state().CurIssueRow = 2;
    for (int i = 0; i < 5; ++i) scored(15, 130, 1.2);
    command("ENDTEST");
    ASSERT_FALSE(testrun::state().TestRunning);
    const std::string r = f().RTB1.Text();
    EXPECT_TRUE(r.starts_with(text(153) + kCrLf)) << r;
    EXPECT_NE(r.find(text(54) + "45.5%"), std::string::npos) << r;  // 5 of 11 are HIGH RISK
    EXPECT_NE(r.find(text(218)), std::string::npos) << r;
    EXPECT_NE(r.find(text(162) + kCrLf + kCrLf + text(158) + "issue 2'  <1>" + text(161) + kCrLf + text(158) +
                     "issue 1'  <2>" + kCrLf + text(158) + "issue 3" + text(159) + kCrLf),
              std::string::npos)
        << r;
    EXPECT_EQ(f().Grid_Issues.TextMatrix(2, 1), "1");
    EXPECT_EQ(f().Grid_Issues.TextMatrix(2, 2), "5");
    EXPECT_EQ(f().Grid_Issues.TextMatrix(2, 7), "1.20");
    EXPECT_TRUE(f().PNL_IssuesFin.Visible());
}

TEST_F(ResultsWindowTest, IssuesBeyondRowAHundredCollectTheirOwnFigures) {
    load();
    issues(104);
    command("STARTTEST");
    ASSERT_TRUE(testrun::state().TestRunning);
    EXPECT_EQ(testrun::state().IssueStats.size(), 106u);  // the list's rows
    testrun::state().CurIssueRow = 100;
    for (int i = 0; i < 2; ++i) scored(5, 110, 1.0);
    testrun::state().CurIssueRow = 103;
    for (int i = 0; i < 3; ++i) scored(15, 140, 1.5);
    command("ENDTEST");
    EXPECT_EQ(f().Grid_Issues.TextMatrix(103, 2), "3");
    EXPECT_EQ(f().Grid_Issues.TextMatrix(103, 1), "1");
    EXPECT_EQ(f().Grid_Issues.TextMatrix(100, 2), "2");
    EXPECT_EQ(f().Grid_Issues.TextMatrix(100, 1), "2");
    EXPECT_EQ(f().Grid_Issues.TextMatrix(101, 2), "0");
}

// Resized and back during a test, the window leaves the graph's surface as the graph lays it
// out and each bar as wide as its segment made it, at every size on the way.
TEST_F(ResultsWindowTest, AResizeDuringATestKeepsTheGraphsStepAndTheBarsWidths) {
    load();
    command("STARTTEST");
    ASSERT_TRUE(testrun::state().TestRunning);
    for (int i = 0; i < 3; ++i) scored(1, 103, 126, 98, 96);
    display::MultiGraph& g = f().MultiGraph1;
    auto step = [&] { return g.Pic_foil.twips_w(1); };  // twips from one sample to the next
    auto bars_are = [&](const std::vector<float>& values) {  // lie, excitement, confusion, stress
        for (int16_t k = 0; k < 4; ++k) EXPECT_NEAR(f().Shape2(k).Width(), values[size_t(k)], 1e-3) << "bar " << k;
    };
    ASSERT_FLOAT_EQ(step(), 40);
    bars_are({103, 126, 98, 96});
    // Graph 6 (ten times the SOS, the same for every segment here) is the last piece drawn.
    auto last_piece_row = [&] {
        const auto& ops = g.Pic_foil.display_list();
        const auto line = [](const platform::ui::DrawOp& op) { return op.kind == platform::ui::DrawKind::Line; };
        return std::find_if(ops.rbegin(), ops.rend(), line)->ty2;
    };
    const float row = last_piece_row();
    const auto foil = g.Pic_foil.place_twips();
    const float w = f().Width(), h = f().Height();

    f().Width = 1000 * platform::ui::kTwipsPerPixel;
    f().Height = 730 * platform::ui::kTwipsPerPixel;
    EXPECT_FLOAT_EQ(step(), 40);
    bars_are({103, 126, 98, 96});
    EXPECT_FLOAT_EQ(g.Pic_foil.Height(), g.Height() - g.HScroll1.Height() - 50);
    scored(1, 110, 90, 80, 70);
    bars_are({110, 90, 80, 70});
    EXPECT_FLOAT_EQ(last_piece_row(), row);  // in its band, as before

    f().Width = w;
    f().Height = h;
    EXPECT_FLOAT_EQ(step(), 40);
    bars_are({110, 90, 80, 70});
    const auto now = g.Pic_foil.place_twips();
    EXPECT_FLOAT_EQ(now.left, foil.left);
    EXPECT_FLOAT_EQ(now.top, foil.top);
    EXPECT_FLOAT_EQ(now.width, foil.width);
    EXPECT_FLOAT_EQ(now.height, foil.height);
    scored(1);
    EXPECT_FLOAT_EQ(last_piece_row(), row);
}

}  // namespace
}  // namespace mainwindow

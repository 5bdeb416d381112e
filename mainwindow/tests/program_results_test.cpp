// The results of a whole RISK test on the simulated card with the fault-finding call: three
// issues typed into the list, issue rows clicked during the test, the interim profile, and
// after ENDTEST the report with the ranked issues, as a person sees the window.
#include <gtest/gtest.h>

#include <fstream>

#include "mainwindow/tests/program_on_card_fixture.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/qt/offscreen.h"
#include "platform/ui/fake_common_dialog.h"
#include "testrun/test_run_state.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;
using test::source_dir;

class ProgramResultsTest : public test::ProgramOnCardFixture {};

TEST_F(ProgramResultsTest, ARiskTestOnTheCallRanksTheIssuesClickedDuringIt) {
    platform::qt::ensure_application();
    auto source = std::make_shared<platform::audio::sim::WaveFileSource>(
        (source_dir() / "live" / "fixtures" / "call_long_turns.wav").string(), false);
    ASSERT_TRUE(source->ok());
    card_.set_source(source);
    MainWindow& w = load_program();
    ASSERT_NE(w.FR_Tools(), nullptr);
    mainform::MainForm& f = w.form;

    // Three issues typed into the list, as the tester does before the test.
    w.GUI1_FScommand("ISSUES", "");
    for (int r = 1; r <= 3; ++r) {
        f.Grid_IssuesTest.user_click_cell(r, 0);
        f.Text2.user_edit(std::vector<std::string>{"Where were you on Monday", "Did you take the money",
                                                   "Who else knew the code"}[static_cast<size_t>(r - 1)]);
    }
    ASSERT_EQ(f.Grid_IssuesTest.Rows(), 5);

    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    // The call runs about a minute: issue 1 first, then 2, then 3, chosen on the results grid.
    const double total = static_cast<double>(source->frame_count()) / source->sample_rate() * 1000;
    int clicked = 1;
    std::vector<double> credited_at_switch;
    for (int guard = 0; !source->finished() && guard < 2000; ++guard) {
        loop_.advance(100);
        const double played = guard * 100.0;
        const int want = played < total / 3 ? 1 : played < 2 * total / 3 ? 2 : 3;
        if (want != clicked) {
            f.Grid_Issues.user_click_cell(want, 0);
            clicked = want;
        }
    }
    EXPECT_EQ(testrun::state().CurIssueRow, 3);

    // The profile during the test: the interim profile of the segments so far.
    f.Command7.Value = true;
    EXPECT_TRUE(f.RTB1.Text().starts_with(text(47) + "\r\n" + text(49) + testrun::state().CalVerdict)) << f.RTB1.Text();
    EXPECT_FALSE(testrun::state().CalVerdict.empty());

    w.GUI1_FScommand("ENDTEST", "");
    ASSERT_FALSE(testrun::state().TestRunning);
    const std::string r = f.RTB1.Text();
    EXPECT_GT(testrun::state().TestStats[0], 10);
    EXPECT_TRUE(r.starts_with(text(153) + "\r\n")) << r;
    EXPECT_NE(r.find(text(218)), std::string::npos) << r;
    EXPECT_NE(r.find(text(156) + text(114)), std::string::npos) << r;
    const size_t issues = r.find(text(162) + "\r\n\r\n");
    ASSERT_NE(issues, std::string::npos) << r;
    // One line per issue; every issue had segments credited to it.
    int lines = 0;
    for (size_t at = issues; (at = r.find(text(158), at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 3) << r;
    double counted = 0;
    for (int row = 1; row <= 3; ++row) {
        EXPECT_GT(testrun::state().IssueStats[static_cast<size_t>(row)][0], 0) << row;
        counted += testrun::state().IssueStats[static_cast<size_t>(row)][0];
        EXPECT_FALSE(f.Grid_Issues.TextMatrix(row, 1).empty()) << row;
    }
    EXPECT_EQ(counted, testrun::state().TestStats[0]);

    // As the tester sees it: the report panel and the ranked issues in front.
    w.GUI1_FScommand("DISP", "3");
    mainform::MainForm::show_in_front(f.PNL_IssuesFin);
    mainform::MainForm::show_in_front(f.Pic_PNL(2));
    const platform::qt::GrabbedImage img = platform::qt::grab_form(f);
    ASSERT_FALSE(img.empty());
    img.save_png(fs::temp_directory_path() / "qv_results_after_risk_test.png");
    // The report box shows white text on its dark ground somewhere in its first line.
    const float left = f.Pic_PNL(2).Left() + f.RTB1.Left(), top = f.Pic_PNL(2).Top() + f.RTB1.Top();
    bool white = false;
    for (float x = left + 30; x < left + 3000 && !white; x += 15)
        for (float y = top + 30; y < top + 300 && !white; y += 15) white = img.at_twips(x, y) == ui::RGB(255, 255, 255);
    EXPECT_TRUE(white);

    // And the ranked issues in front of it.
    mainform::MainForm::show_in_front(f.Pic_Disp(2));
    platform::qt::grab_form(f).save_png(fs::temp_directory_path() / "qv_ranked_issues_after_risk_test.png");
    std::ofstream(fs::temp_directory_path() / "qv_report_after_risk_test.txt") << r;
}

}  // namespace
}  // namespace mainwindow

// The end-of-test report: its RISK, LOVE and issue parts, their thresholds and forms, and
// the report box it lands in.
#include "testrun/end_report.h"

#include <gtest/gtest.h>

#include "testrun/love_rating.h"
#include "testrun/tests/results_fixture.h"

namespace testrun {
namespace {

using test::T;

const std::string kCrLf = "\r\n";

class EndReportTest : public test::ResultsFixture {
protected:
    // A LOVE test of 10 segments whose every value lies inside its bounds.
    void calm_love() {
        // The statistics hold sums, which the report divides by the segment count in
        // TestStats[12]; the values are calm for ten segments only.
        TestRunState& st = state();
        st.TestStats[12] = 10;
        st.TestStats[10] = 200;  // mean r1 20
        st.TestStats[7] = 200;   // mean middle share 20
        st.TestStats[11] = 1;    // love run 10 %
        st.TestStats[9] = 150;   // mean high share 15
        st.MaxLoveLevel = 1;
    }
    // Each argument is the number of the rating text expected after its label, from 64 to 68 in
    // the report's order.
    std::string love_lines(int r64, int r65, int r66, int r67, int r68) {
        return T(64) + T(r64) + kCrLf + T(65) + T(r65) + kCrLf + T(66) + T(r66) + kCrLf + T(67) + T(r67) + kCrLf +
               T(68) + T(r68) + kCrLf;
    }
};

TEST_F(EndReportTest, TheRiskPartLineByLine) {
    TestRunState& st = state();
    // With 20 scored segments one count is 5 %, so the 2, 1, 1, 3 and 4 below must print as 10, 5,
    // 5, 15 and 20 %. The counts differ so that a swapped slot shows.
    st.TestStats[0] = 20;
    st.MsgCounts[2] = 2;
    st.MsgCounts[6] = 1;
    st.MsgCounts[10] = 1;
    st.MsgCounts[7] = 3;
    st.MsgCounts[13] = 4;
    st.TestStats[6] = 2.469;  // 12.345 %
    st.TestStats[5] = 1;
    // Two different verdicts prove the order: the one from calibration first, then the one at the
    // end.
    st.CalVerdictAtCal = T(37);
    st.CalVerdict = T(43);
    EndReportParts parts;
    // The first two values print as whole numbers and the third with two decimals: 124, 99 and
    // 17.46. The fourth does not appear in the report.
    parts.baseline = {123.6, 99.4, 17.456, 4};
    parts.interpretation = "INTERP" + kCrLf;
    EXPECT_EQ(compose_end_report(st, parts),
              T(153) + kCrLf + T(49) + kCrLf + T(154) + T(37) + T(155) + T(43) + kCrLf +
                  T(50) + "L-10.0%, H-5.0%, E-0.0%, {NEG:5.0%}" + kCrLf +
                  T(51) + "L-0.0%, H-15.0%, E-0.0%" + kCrLf +
                  T(52) + "L-0.0%, H-0.0%, E-20.0%" + kCrLf +
                  T(53) + "12.3%" + kCrLf + kCrLf +
                  T(54) + "5.0%" + kCrLf + kCrLf +
                  "=======================" + kCrLf + "INTERP" + kCrLf +
                  T(156) + T(114) + "124" + T(115) + "99" + T(116) + "17.46" + kCrLf +
                  "---------------------" + kCrLf);
}

TEST_F(EndReportTest, ThresholdsOfThePartsAndTheSeparator) {
    struct Case {
        const char* what;
        double risk, love;
        bool risk_part, love_part, not_enough;
    };
    // Both thresholds are exclusive: the RISK part needs more than 10 segments and the LOVE part
    // more than 5. Below both, text 55 is the whole report.
    for (const Case& c : {Case{"11 scored segments", 11, 0, true, false, false},
                          Case{"10 scored segments", 10, 0, false, false, true},
                          Case{"6 LOVE segments", 0, 6, false, true, false},
                          Case{"5 LOVE segments", 0, 5, false, false, true},
                          Case{"both", 11, 6, true, true, false}}) {
        state().reset();
        // Supplies the LOVE sums; its count of ten is then replaced by the case's own. The means
        // shift with it, which does no harm as the ratings are not checked here.
        calm_love();
        state().TestStats[12] = c.love;
        state().TestStats[0] = c.risk;
        const std::string r = compose_end_report(state(), {});
        EXPECT_EQ(r.starts_with(T(153)), c.risk_part) << c.what;
        EXPECT_EQ(r.find(T(57)) != std::string::npos, c.love_part) << c.what;
        EXPECT_EQ(r == T(55) + kCrLf, c.not_enough) << c.what;
        // The separator only between the two parts.
        EXPECT_EQ(r.find(kCrLf + kCrLf + "-----------------" + kCrLf + T(57)) != std::string::npos,
                  c.risk_part && c.love_part)
            << c.what;
        if (c.love_part && !c.risk_part) {
            EXPECT_TRUE(r.starts_with(T(57) + kCrLf)) << c.what;
        }
    }
}

TEST_F(EndReportTest, LoveRatingsOnAndBeyondTheirBounds) {
    struct Case {
        double r1_sum, mid_sum, run_count, high_sum;
        int16_t level;
        std::string lines;
    };
    // Over ten segments the bounds are 15 to 35, 13 to 32, 5 to 20 % and 10 to 27. The first two
    // cases sit exactly on them and still rate text 37; the next two lie just outside, giving 58
    // below and 59 above. The levels run alongside: 1 gives text 60, 2 and 3 give 61, 4 gives 62
    // and 5 gives 63.
    for (const Case& c : {Case{150, 130, 0.5, 100, 1, love_lines(37, 37, 37, 37, 60)},
                          Case{350, 320, 2, 270, 2, love_lines(37, 37, 37, 37, 61)},
                          Case{149, 129, 0.49, 99, 3, love_lines(58, 58, 58, 58, 61)},
                          Case{351, 321, 2.01, 271, 4, love_lines(59, 59, 59, 59, 62)},
                          Case{200, 200, 1, 150, 5, love_lines(37, 37, 37, 37, 63)}}) {
        state().reset();
        calm_love();
        TestRunState& st = state();
        st.TestStats[10] = c.r1_sum;
        st.TestStats[7] = c.mid_sum;
        st.TestStats[11] = c.run_count;
        st.TestStats[9] = c.high_sum;
        st.MaxLoveLevel = c.level;
        EXPECT_EQ(compose_end_report(st, {}), T(57) + kCrLf + c.lines) << c.r1_sum << " level " << c.level;
    }
    // Levels of zero and below share the text of level 1.
    EXPECT_EQ(love_level_text(0), 60);
    EXPECT_EQ(love_level_text(-1), 60);
}

TEST_F(EndReportTest, TheIssuePartNeedsTwoIssues) {
    state().TestStats[0] = 0;
    EndReportParts parts;
    parts.issue_block = kCrLf + "ranked";
    // The grid's heading counts as a row, so 2 rows mean one issue and 3 mean two. The block is
    // filled both times: the row count alone decides whether it is printed.
    parts.issue_grid_rows = 2;
    EXPECT_EQ(compose_end_report(state(), parts), T(55) + kCrLf);
    parts.issue_grid_rows = 3;
    EXPECT_EQ(compose_end_report(state(), parts), T(55) + kCrLf + T(162) + kCrLf + kCrLf + "ranked" + kCrLf);
}

TEST_F(EndReportTest, WrittenIntoTheReportBoxInWhiteWithTheVerdictAnnounced) {
    TestRunState& st = state();
    // Above the threshold of 10, so the report has its RISK part, where the verdicts and the
    // values stand.
    st.TestStats[0] = 12;
    st.MsgCounts[1] = 12;
    st.CalVerdictAtCal = "at cal";
    // Must be gone afterwards: the check that the text starts with the RISK heading fails if the
    // new report is merely appended.
    main_.RTB1.SetText("old report");
    main_.Grid_Issues.Cols = 8;
    main_.Grid_Issues.Rows = 3;
    main_.Grid_Issues.SetTextMatrix(1, 0, "A");
    main_.Grid_Issues.SetTextMatrix(2, 0, "B");
    main_.Grid_IssuesTest.Rows = 3;
    // All-zero rows give both issues the same rank, which makes the order of a tie visible.
    st.IssueStats.assign(TestRunState::kIssueRows, IssueRow{});
    main_.Label17.Caption = "values";
    WriteEndReport(main_, online_);
    // No calibration has ended in this run: the all-zero baseline is judged text 43.
    EXPECT_EQ(st.CalVerdict, T(43));
    // The strip's running action is the sign that the verdict was announced.
    EXPECT_EQ(main_.LabelEffect1.CurAction(), "DISOLVE");
    const std::string r = main_.RTB1.Text();
    EXPECT_TRUE(r.starts_with(T(153) + kCrLf + T(49) + kCrLf + T(154) + "at cal" + T(155) + T(43) + kCrLf)) << r;
    EXPECT_NE(r.find(T(218) + "values" + kCrLf), std::string::npos) << r;
    // Both issues tie at 0: the later row first.
    EXPECT_NE(r.find(T(162) + kCrLf + kCrLf + T(158) + "B" + T(159) + kCrLf + T(158) + "A" + T(159) + kCrLf),
              std::string::npos)
        << r;
    // The box is left with nothing selected and the caret at the start. The colour can only be
    // read through a selection, so the whole text is selected after these two checks.
    EXPECT_EQ(main_.RTB1.SelStart(), 0);
    EXPECT_EQ(main_.RTB1.SelLength(), 0);
    main_.RTB1.SelLength = main_.RTB1.length();
    EXPECT_EQ(main_.RTB1.SelColor(), platform::ui::RGB(255, 255, 255));
}

}  // namespace
}  // namespace testrun

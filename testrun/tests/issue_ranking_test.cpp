// The issue ranking: scores, the rank order, the grid's columns and the issue block.
#include "testrun/issue_ranking.h"

#include <gtest/gtest.h>

#include "testrun/tests/results_fixture.h"

namespace testrun {
namespace {

using test::T;

// A row's statistics whose score is exactly `score` (sum of means 400 + score, sos 1).
IssueRow scoring(double score, double segments = 3) {
    IssueRow r{};
    r[0] = segments;
    r[1] = 400 + score;
    r[6] = 1;
    return r;
}

class IssueRankingTest : public test::ResultsFixture {
protected:
    // An issue list of these texts (row 1 on), with these statistics.
    void issues(const std::vector<std::string>& texts, const std::vector<IssueRow>& stats) {
        for (platform::ui::FlexGrid* g : {&main_.Grid_Issues, &main_.Grid_IssuesTest}) {
            g->Cols = 8;
            g->Rows = static_cast<int32_t>(texts.size()) + 1;
        }
        for (size_t i = 0; i < texts.size(); ++i) main_.Grid_Issues.SetTextMatrix(static_cast<int32_t>(i + 1), 0, texts[i]);
        state().IssueStats.assign(std::max<size_t>(TestRunState::kIssueRows, texts.size() + 1), IssueRow{});
        for (size_t i = 0; i < stats.size(); ++i) state().IssueStats[i + 1] = stats[i];
    }
    std::string rank_column(int32_t row) { return main_.Grid_Issues.TextMatrix(row, 1); }
};

TEST(IssueScoreTest, TheScoreIsTheWholePartBelowTheProduct) {
    IssueRow r{};
    r[1] = 110;
    r[2] = 105;
    r[3] = 100;
    r[4] = 97.7;  // sum 412.7
    r[6] = 1;
    EXPECT_EQ(issue_score(r), 12);
    EXPECT_EQ(issue_list_entry(issue_score(r), 3), "00012.0 |3    ");
    r[1] = 80;  // sum 382.7: a calm answer scores below the baseline
    EXPECT_EQ(issue_score(r), -18);
    EXPECT_EQ(issue_score(IssueRow{}), 0);
}

TEST_F(IssueRankingTest, ScoresFiftyTwentyAndZero) {
    issues({"A", "B", "C"}, {scoring(50), scoring(20), scoring(0)});
    const std::string block = RankIssues(main_);
    EXPECT_EQ(block, "\r\n" + T(158) + "A'  <1>" + T(161) + "\r\n" + T(158) + "B'  <2>" + "\r\n" + T(158) + "C" + T(159));
    EXPECT_EQ(rank_column(1), "1");
    EXPECT_EQ(rank_column(2), "2");
    EXPECT_EQ(rank_column(3), T(157));
    EXPECT_TRUE(main_.PNL_IssuesFin.Visible());
    // After the walk: the last ranked row and column 1; the list grid on its last issue row.
    EXPECT_EQ(main_.Grid_Issues.Row(), 3);
    EXPECT_EQ(main_.Grid_Issues.Col(), 1);
    EXPECT_EQ(main_.Grid_IssuesTest.Row(), 3);
}

TEST_F(IssueRankingTest, TheColumnsShowTheFiguresInTheirForms) {
    IssueRow r{};
    r[0] = 7;
    r[1] = 101.25;
    r[2] = 102;
    r[3] = 103.04;
    r[4] = 104.96;
    r[6] = 1.25;
    issues({"A", "B"}, {r});
    RankIssues(main_);
    std::vector<std::string> row1;
    for (int c = 2; c <= 7; ++c) row1.push_back(main_.Grid_Issues.TextMatrix(1, c));
    EXPECT_EQ(row1, (std::vector<std::string>{"7", "101.3", "105.0", "102.0", "103.0", "1.25"}));
    // An issue without segments and without a text: text 157 and no line.
    issues({"A", ""}, {r});
    EXPECT_EQ(RankIssues(main_), "\r\n" + T(158) + "A'  <1>" + T(161));
    EXPECT_EQ(rank_column(2), T(157));
}

TEST_F(IssueRankingTest, RankOrderCases) {
    struct Case {
        const char* what;
        std::vector<double> scores;       // rows 1..n
        std::vector<std::string> ranks;   // column 1 of rows 1..n afterwards
    };
    const std::string dash = T(157);
    const std::vector<Case> cases = {
        // Equal scores go by the row number as text, the one that sorts last first.
        {"rows 3 and 12 tie: row 3 first", {0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 30}, {dash, dash, "1", dash, dash, dash, dash, dash, dash, dash, dash, "2"}},
        {"rows 1 and 10 tie: row 10 first", {5, 0, 0, 0, 0, 0, 0, 0, 0, 5}, {"2", dash, dash, dash, dash, dash, dash, dash, dash, "1"}},
        {"rows 2 and 3 tie: row 3 first", {0, 8, 8}, {dash, "2", "1"}},
        {"a six-digit score ranks first", {40, 123456, 7}, {"2", "1", "3"}},
        {"a negative score ranks after zero, shown as no reaction", {-25, 0, 9}, {dash, dash, "1"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        std::vector<IssueRow> stats;
        for (size_t i = 0; i < c.scores.size(); ++i) {
            texts.push_back("Q" + std::to_string(i + 1));
            stats.push_back(scoring(c.scores[i]));
        }
        issues(texts, stats);
        RankIssues(main_);
        std::vector<std::string> got;
        for (size_t i = 0; i < c.scores.size(); ++i) got.push_back(rank_column(static_cast<int32_t>(i + 1)));
        EXPECT_EQ(got, c.ranks) << c.what;
    }
}

TEST_F(IssueRankingTest, IssuesTiedAtZeroAreListedFromTheLastRow) {
    issues({"Q1", "Q2", "Q3", "Q4"}, {scoring(0), scoring(0), scoring(0), scoring(0)});
    std::string expected;
    for (const char* q : {"Q4", "Q3", "Q2", "Q1"}) expected += "\r\n" + T(158) + q + T(159);
    EXPECT_EQ(RankIssues(main_), expected);
    // The hidden list in its text order: the walk reads it from the end.
    ASSERT_EQ(main_.List1.ListCount(), 4);
    EXPECT_EQ(main_.List1.List(0), "00000.0 |1    ");
    EXPECT_EQ(main_.List1.List(3), "00000.0 |4    ");
    EXPECT_EQ(main_.Grid_Issues.Row(), 1);  // the last ranked row
}

TEST_F(IssueRankingTest, ANegativeAndASixDigitScoreBothReachTheBlock) {
    issues({"calm", "hot"}, {scoring(-25), scoring(123456)});
    EXPECT_EQ(RankIssues(main_), "\r\n" + T(158) + "hot'  <1>" + T(161) + "\r\n" + T(158) + "calm" + T(159));
    // The hidden list holds every entry, the highest last.
    ASSERT_EQ(main_.List1.ListCount(), 2);
    EXPECT_EQ(main_.List1.List(1), "123456.0 |2    ");
    EXPECT_EQ(main_.List1.List(0), "-00025.0 |1    ");
}

TEST_F(IssueRankingTest, RowsBeyondAHundredKeepTheirOwnScores) {
    std::vector<std::string> texts;
    std::vector<IssueRow> stats;
    for (int i = 1; i <= 104; ++i) {
        texts.push_back("Q" + std::to_string(i));
        stats.push_back(scoring(i == 103 ? 77 : 0));
    }
    issues(texts, stats);
    RankIssues(main_);
    EXPECT_EQ(rank_column(103), "1");
    EXPECT_EQ(rank_column(104), T(157));
    EXPECT_EQ(main_.Grid_Issues.TextMatrix(104, 2), "3");
}

TEST_F(IssueRankingTest, AnEmptyListRanksNothing) {
    issues({}, {});
    EXPECT_EQ(RankIssues(main_), "");
    EXPECT_EQ(main_.List1.ListCount(), 0);
}

}  // namespace
}  // namespace testrun

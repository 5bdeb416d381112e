/*
 * Scores the issues of an ended test, ranks them and writes the result to the grid and the report
 * block. RankIssues makes one pass over the grid to show each row's figures and collect its score,
 * sorts the scores, mirrors them in the hidden list, then walks them in rank order. Access to the
 * controls runs in ResumeNext steps, so a failing cell does not stop the ranking.
 */
#include "testrun/issue_ranking.h"

#include <algorithm>
#include <cmath>

#include "localisation/fr_ezloc.h"
#include "platform/basic/number_text.h"
#include "platform/basic/resume_next.h"

namespace testrun {

namespace {

using platform::basic::format_number;
using platform::basic::general_number;
using platform::basic::ResumeNext;

std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

// The grid row is itself the index into IssueStats, with no shift for the heading row.
IssueRow stats_of(int32_t row) {
    const std::vector<IssueRow>& stats = state().IssueStats;
    if (row < 0 || row >= static_cast<int32_t>(stats.size())) return IssueRow{};
    return stats[static_cast<size_t>(row)];
}

}  // namespace

// Means summing to 415.5 with a largest sos of 2.5 give 15.5 x 2.5 = 38.75, so 38; a sum of 390
// with 1.25 gives -12.5, so -13.
double issue_score(const IssueRow& r) { return std::floor((r[1] + r[2] + r[3] + r[4] - 400) * r[6]); }

std::string issue_list_entry(double score, int32_t row) {
    // Score 38 in row 3 starts "00038.0 |3"; the zero padding makes non-negative scores of up to
    // five digits sort as text in number order.
    return format_number(score, "00000.0") + " |" + std::to_string(row) + "    ";
}

std::vector<RankedIssue> rank_issues(const std::vector<RankedIssue>& rows) {
    std::vector<RankedIssue> ranked = rows;
    std::stable_sort(ranked.begin(), ranked.end(), [](const RankedIssue& a, const RankedIssue& b) {
        if (a.score != b.score) return a.score > b.score;
        // The hidden list orders equal scores by the text of their entries, and the walk
        // reads it from the end: row 3 before row 12, row 10 before row 1.
        return issue_list_entry(a.score, a.row) > issue_list_entry(b.score, b.row);
    });
    return ranked;
}

std::string RankIssues(mainform::MainForm& main) {
    platform::ui::FlexGrid& grid = main.Grid_Issues;
    ResumeNext rn;
    rn.step([&] { main.List1.Clear(); });

    // Fill.
    std::vector<RankedIssue> rows;
    // Row 0 is the heading.
    for (int32_t i = 1; i < grid.Rows(); ++i) {
        rn.step([&] { grid.Row = i; });
        rn.step([&] { main.Grid_IssuesTest.Row = i; });
        const IssueRow s = stats_of(i);
        rn.step([&] {
            grid.SetTextMatrix(i, 2, general_number(s[0]));
            grid.SetTextMatrix(i, 3, format_number(s[1], "0.0"));
            // The columns leave the order of the figures here: s[4] comes before s[2] and s[3].
            grid.SetTextMatrix(i, 4, format_number(s[4], "0.0"));
            grid.SetTextMatrix(i, 5, format_number(s[2], "0.0"));
            grid.SetTextMatrix(i, 6, format_number(s[3], "0.0"));
            grid.SetTextMatrix(i, 7, format_number(s[6], "0.00"));
        });
        // Outside the step, so a row whose cells could not be written is still ranked.
        rows.push_back({i, issue_score(s)});
    }
    const std::vector<RankedIssue> ranked = rank_issues(rows);
    // The hidden list holds the entries in the walk's order read backwards: highest last.
    for (const RankedIssue& r : ranked)
        rn.step([&] { main.List1.AddItem(issue_list_entry(r.score, r.row), 0); });

    // Walk, highest first.
    std::string block;
    int32_t rank = 0;
    for (const RankedIssue& r : ranked) {
        // Counts rows scoring 0 or below too, but those sort last, so the ranks shown have no
        // gaps.
        ++rank;
        // Stays empty if the grid cannot be read; a row scoring 0 or below then adds no line to
        // the block.
        std::string issue;
        rn.step([&] {
            grid.Row = r.row;
            issue = grid.TextMatrix(r.row, 0);
            grid.Col = 1;
        });
        if (r.score <= 0) {
            rn.step([&] { grid.SetTextMatrix(r.row, 1, text(157)); });
            if (!issue.empty()) rn.step([&] { block += "\r\n" + text(158) + issue + text(159); });
        } else {
            rn.step([&] { grid.SetTextMatrix(r.row, 1, std::to_string(rank)); });
            rn.step([&] {
                block += "\r\n" + text(158) + issue + "'  <" + std::to_string(rank) + ">";
                if (rank == 1) block += text(161);
            });
        }
    }
    rn.step([&] { main.PNL_IssuesFin.Visible = true; });
    return block;
}

}  // namespace testrun

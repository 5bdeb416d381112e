// The issue ranking at the end of a test: fills the issue results grid with each issue's
// figures, ranks the issues by their stress score (most stressful first) and hands back the
// issue block of the report, one line per issue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mainform/main_form.h"
#include "testrun/test_run_state.h"

namespace testrun {

// Int((lie + emo + cog + glb means - 400) x largest sos): whole, rounded toward minus
// infinity. A row without segments scores 0.
double issue_score(const IssueRow& row);

// The hidden list's entry of a row: the score as "00000.0", " |", the row, four blanks.
std::string issue_list_entry(double score, int32_t row);

struct RankedIssue {
    int32_t row = 0;
    double score = 0;
};

// The rows in rank order: the higher score first; between equal scores, the row whose number
// sorts last as text first (3 before 12, 10 before 1). Scores are compared as numbers, so
// negative and six-digit scores take their places too.
std::vector<RankedIssue> rank_issues(const std::vector<RankedIssue>& rows);

// Fills Grid_Issues columns 1..7 from the per-issue statistics (a row the statistics do not
// hold counts as one without segments), ranks the rows, shows the results panel and
// returns the issue block: per ranked row a line break, text 158, the issue's text and either
// "'  <rank>" (text 161 after rank 1) or, for a score of 0 or below, text 159 (only when the
// issue has a text; its rank column shows text 157).
std::string RankIssues(mainform::MainForm& main);

}  // namespace testrun

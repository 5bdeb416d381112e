// The end-of-test report written into the main window's report box: a RISK part with the
// verdicts, the share of each decision class, the interpretation and the calibration
// baseline (more than 10 scored segments); a LOVE part with the rated rows (more than 5
// LOVE segments); and the ranked issues when two or more issues were listed.
#pragma once

#include <string>

#include "mainform/main_form.h"
#include "testrun/calibration_verdict.h"
#include "testrun/test_run_state.h"

namespace live {
class VelOnlineCompb;
}

namespace testrun {

struct EndReportParts {
    Baseline baseline;              // the calibration table's row 6, channel 0
    std::string interpretation;     // BuildInterpretation's block (RISK part)
    std::string issue_block;        // what the ranking handed back
    int32_t issue_grid_rows = 1;    // Grid_Issues.Rows, heading included
};

// The report text from the test's records (CalVerdict already judged for the RISK part);
// every line ends in CR LF.
std::string compose_end_report(const TestRunState& st, const EndReportParts& parts);

// Puts a report into a report box, all of it white, the caret at the start.
void show_report(platform::ui::RichTextBox& box, const std::string& report);

// The report stage of the test end: judges the calibration again (and says so on the caption
// strip) for the RISK part, ranks the issues and writes the report into RTB1.
void WriteEndReport(mainform::MainForm& main, live::VelOnlineCompb& online);

}  // namespace testrun

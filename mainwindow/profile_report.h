// The profile panel: the "Show Profile" button brings the report panel to the front; while a
// test runs it also judges the calibration of the moment and writes an interim profile of
// the test so far into the report box.
#pragma once

#include <cstdint>
#include <string>

#include "mainform/main_form.h"
#include "testrun/test_run_state.h"

namespace live {
class VelOnlineCompb;
}

namespace mainwindow {

// The profile text for a test mode (0 RISK, else LOVE); Final picks the final headings.
std::string profile_text(const testrun::TestRunState& st, int32_t test_mode, int16_t Final);

// Writes the profile of the present test into RTB1, in white.
void BuildProfileReport(mainform::MainForm& form, int16_t Final);

// Command7, "Show Profile": the panel in front; with no test running the lamp sweep starts and the box
// keeps what it shows. During a test the verdict is announced (or, before this test's
// calibration has ended, that it is still calibrating) and the interim profile written.
void show_profile(mainform::MainForm& form, live::VelOnlineCompb* online);

}  // namespace mainwindow

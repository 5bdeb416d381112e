// EndTest: stops the online component, lets the user name the recording (which then joins
// the test database), stops the tray icon flashing, brings the profile panel to the front
// and has the end-of-test report written.
#pragma once

#include <functional>

#include "mainform/main_form.h"
#include "testrun/tools_window.h"

namespace testrun {

// Writes the end-of-test report into the main window; empty until the results exist.
using ReportWriter = std::function<void()>;

void EndTest(mainform::MainForm& main, ToolsWindow& tools, const ReportWriter& write_report = {});

}  // namespace testrun

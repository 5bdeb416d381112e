// StartTest: clears what the last test left on the main window, zeroes the test's records,
// starts the tray icon flashing and starts the online component, with the armed recording
// when there is one. Returns the online component's error number, 0 when the test runs;
// a failed start leaves the strip saying why (text 148, the number and ")") and the tray
// icon quiet.
#pragma once

#include <cstdint>

#include "mainform/main_form.h"
#include "testrun/tools_window.h"

namespace testrun {

int32_t StartTest(mainform::MainForm& main, ToolsWindow& tools);

}  // namespace testrun

// Lines of the debug trace window, written only while DebugLog is on. A timed line ends with
// the seconds since midnight in parentheses.
#pragma once

#include <string>

namespace live {

bool debug_on();
void trace_line(const std::string& text, bool timed = true);

}  // namespace live

/*
 * Appends debug text to a list in the shared program state, and only a DebugLog of exactly -1 lets
 * it through.
 */
#include "live/trace.h"

#include "programstate/main_state.h"
#include "platform/basic/date_time.h"

namespace live {

bool debug_on() { return programstate::state().DebugLog == -1; }

void trace_line(const std::string& text, bool timed) {
    if (!debug_on()) return;
    programstate::state().Fr_DBG.List1().AddItem(timed ? platform::basic::timed_text(text) : text);
}

}  // namespace live

#include "live/trace.h"

#include "mainwindow/state/main_state.h"
#include "platform/basic/date_time.h"

namespace live {

bool debug_on() { return mainwindow::state().DebugLog == -1; }

void trace_line(const std::string& text, bool timed) {
    if (!debug_on()) return;
    mainwindow::state().Fr_DBG.List1().AddItem(timed ? platform::basic::timed_text(text) : text);
}

}  // namespace live

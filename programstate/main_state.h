// Process-wide state of the main window that the lower subsystems read and write: the
// settings record, the three flags, the decision thresholds and the debug trace window.
// Single-threaded, unguarded, like the rest of the program's shared state.
#pragma once

#include <cstdint>

#include "programstate/debug_trace.h"
#include "programstate/sys_set_record.h"
#include "programstate/thresholds.h"

namespace programstate {

struct MainState {
    SysSetRecord SysSet;
    int16_t DebugLog = 0;      // -1 debug trace on
    int16_t InputMuted = 0;    // -1 captured buffers are ignored
    int16_t LockDecision = 0;  // -1 the shown decision is held
    int16_t LoveBoost = 0;     // -1 every LOVE segment raises the love level by 0.3
    Thresholds thresholds;     // loaded by load_thresholds at start-up
    DebugTraceWindow Fr_DBG;

    // Back to the process-start values (tests call this).
    void reset() { *this = MainState{}; }
};

MainState& state();

}  // namespace programstate

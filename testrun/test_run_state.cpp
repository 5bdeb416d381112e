/*
 * Holds the one TestRunState that callers share, built on first use.
 */
#include "testrun/test_run_state.h"

namespace testrun {

TestRunState& state() {
    static TestRunState s;
    return s;
}

}  // namespace testrun

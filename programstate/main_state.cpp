/*
 * Builds the shared state on the first call and returns that same object afterwards.
 */
#include "programstate/main_state.h"

namespace programstate {

MainState& state() {
    static MainState s;
    return s;
}

}  // namespace programstate

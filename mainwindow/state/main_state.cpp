/*
 * Holds the single MainState, built on the first call to state().
 */
#include "mainwindow/state/main_state.h"

namespace mainwindow {

MainState& state() {
    static MainState s;
    return s;
}

}  // namespace mainwindow

/*
 * Holds a plain pointer to the installed main window without owning it, so the installer must set
 * it to null before the window is destroyed.
 */
#include "programstate/main_window_controls.h"

#include "platform/basic/error.h"

namespace programstate {

namespace {
MainWindowControls* g_window = nullptr;
}

MainWindowControls& FR_K4Vmain() {
    if (g_window == nullptr) platform::basic::raise(91, "Object variable or With block variable not set");
    return *g_window;
}

void set_main_window(MainWindowControls* window) { g_window = window; }

bool has_main_window() { return g_window != nullptr; }

}  // namespace programstate

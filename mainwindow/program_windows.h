// The end of the program's windows, run once its event loop has stopped and while the
// toolkit is still there: every window still loaded is unloaded (its unload closes what it
// holds open), then the windows that live in statics (the player, the localisation window,
// the mixer window) are destroyed, so no window outlives the toolkit that shows it.
#pragma once

namespace mainwindow {

// Unloads every loaded window, the newest first; a window that refuses or fails stays
// loaded and is destroyed with the others.
void unload_every_window();
// Destroys the windows kept in statics, unloading any still loaded.
void destroy_kept_windows();

}  // namespace mainwindow

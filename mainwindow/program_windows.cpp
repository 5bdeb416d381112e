/*
 * Closes the program's windows in two stages: first the loaded forms are unloaded, then the
 * windows kept in statics are destroyed. An error from one window is written to the error stream
 * and the work goes on with the next.
 */
#include "mainwindow/program_windows.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "localisation/fr_ezloc.h"
#include "mixer/mixer_window.h"
#include "platform/basic/error.h"
#include "platform/ui/form.h"
#include "player/fr_stress_play.h"

namespace mainwindow {

void unload_every_window() {
    // A window's unload may make or destroy others: work from a copy, and skip any gone meanwhile.
    std::vector<platform::ui::Form*> forms = platform::ui::Form::Forms();
    std::reverse(forms.begin(), forms.end());
    for (platform::ui::Form* f : forms) {
        const auto& now = platform::ui::Form::Forms();
        // The search compares addresses only, so f is not dereferenced until it is known to be in
        // the list still; loaded() must stay second.
        if (std::find(now.begin(), now.end(), f) == now.end() || !f->loaded()) continue;
        try {
            f->unload();
        } catch (const platform::basic::Error& e) {
            std::cerr << "TavrixPro: while closing " << f->Name() << ": " << e.what() << '\n';
        }
    }
}

// The player and the localisation window have a try each, so a failure in the first does not skip
// the second.
void destroy_kept_windows() {
    try {
        player::reset_fr_stress_play();
    } catch (const platform::basic::Error& e) {
        std::cerr << "TavrixPro: while closing the player: " << e.what() << '\n';
    }
    try {
        localisation::reset_fr_ezloc();
    } catch (const platform::basic::Error& e) {
        std::cerr << "TavrixPro: while closing the localisation window: " << e.what() << '\n';
    }
    mixer::reset_fr_mmixer();
}

}  // namespace mainwindow

/*
 * Puts together the two texts for a start that meets a locked folder, purely from what the caller
 * passes in: neither function looks at the lock or the disk itself.
 */
#include "app/second_start.h"

#include "app/program_lock.h"

namespace app {

std::string already_running_message(const std::filesystem::path& folder, bool brought_forward) {
    std::string text = "TavrixPro is already running in " + folder.string() + ".";
    text += brought_forward ? " Its window has been brought to the front."
                            : " Only one TavrixPro can work in a folder at a time; switch to the one that runs.";
    return text;
}

std::string lock_failed_message(const std::filesystem::path& folder, const std::string& problem,
                                const std::string& owner) {
    std::string text = "TavrixPro does not start in " + folder.string() +
                       ": another TavrixPro may be running there, and only one can work in a folder at a time (" +
                       problem + ").";
    // An empty owner ends the text at the reason. Otherwise the path is built from the same
    // kFileName that ProgramLock opens, so folder /srv/a gives /srv/a/TavrixPro.lock.
    if (!owner.empty())
        text += " The file blocking the start is " + (folder / ProgramLock::kFileName).string() + ", which belongs to the user " +
                owner + ": once no TavrixPro runs in the folder, that user or root removes it, and the next start makes "
                "it anew for every user of the folder.";
    return text;
}

}  // namespace app

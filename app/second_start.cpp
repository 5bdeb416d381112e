#include "app/second_start.h"

namespace app {

std::string already_running_message(const std::filesystem::path& folder, bool brought_forward) {
    std::string text = "TavrixPro is already running in " + folder.string() + ".";
    text += brought_forward ? " Its window has been brought to the front."
                            : " Only one TavrixPro can work in a folder at a time; switch to the one that runs.";
    return text;
}

std::string lock_failed_message(const std::filesystem::path& folder, const std::string& problem) {
    return "TavrixPro does not start in " + folder.string() + ": another TavrixPro may be running there, and only "
           "one can work in a folder at a time (" + problem + ").";
}

}  // namespace app

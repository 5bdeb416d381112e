// The system folder: where settings files named without a folder live, shared by every
// program of the user. $XDG_CONFIG_HOME/TavrixPro, or ~/.config/TavrixPro when that is unset.
#pragma once

#include <filesystem>

namespace platform::profile {

// The folder; it is not created here (a writer creates it when it writes the first file).
std::filesystem::path system_folder();
// Overrides the folder (tests); an empty path restores the default choice.
void set_system_folder(const std::filesystem::path& folder);

// A settings file's full path: a bare name ("qmixer.ini") lies in the system folder, a name
// with a folder part is taken as it stands.
std::filesystem::path profile_path(const std::filesystem::path& file);

}  // namespace platform::profile

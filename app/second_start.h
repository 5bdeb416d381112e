// What a second start in a folder that a running program holds tells the user, and what the
// running program says when the folder's lock cannot be had at all.
#pragma once

#include <filesystem>
#include <string>

namespace app {

std::string already_running_message(const std::filesystem::path& folder, bool brought_forward);
std::string lock_failed_message(const std::string& problem);

}  // namespace app

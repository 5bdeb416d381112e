// What a second start in a folder that a running program holds tells the user, and what a
// start says when the folder's lock cannot be had at all (it does not run there then).
#pragma once

#include <filesystem>
#include <string>

namespace app {

std::string already_running_message(const std::filesystem::path& folder, bool brought_forward);
std::string lock_failed_message(const std::filesystem::path& folder, const std::string& problem);

}  // namespace app

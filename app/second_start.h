// What a second start in a folder that a running program holds tells the user, and what a
// start says when the folder's lock cannot be had at all (it does not run there then): with
// the owner of a lock file this user may not open, which file blocks the start and what to do.
#pragma once

#include <filesystem>
#include <string>

namespace app {

std::string already_running_message(const std::filesystem::path& folder, bool brought_forward);
std::string lock_failed_message(const std::filesystem::path& folder, const std::string& problem,
                                const std::string& owner = {});

}  // namespace app

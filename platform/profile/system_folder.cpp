/*
 * Picks the folder for settings files, taking the first that is set: the override,
 * XDG_CONFIG_HOME, HOME, then the temporary folder. The choice is made afresh at each call, so a
 * new override counts at once.
 */
#include "platform/profile/system_folder.h"

#include <cstdlib>

namespace platform::profile {

namespace {
// One for the whole process; empty means no override.
std::filesystem::path override_folder;

std::filesystem::path from_environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path p(value);
    // A relative path counts as unset, since it would depend on the working directory.
    return p.is_absolute() ? p : std::filesystem::path{};
}
}  // namespace

std::filesystem::path system_folder() {
    if (!override_folder.empty()) return override_folder;
    if (auto config = from_environment("XDG_CONFIG_HOME"); !config.empty()) return config / "TavrixPro";
    if (auto home = from_environment("HOME"); !home.empty()) return home / ".config" / "TavrixPro";
    return std::filesystem::temp_directory_path() / "TavrixPro";
}

void set_system_folder(const std::filesystem::path& folder) { override_folder = folder; }

std::filesystem::path profile_path(const std::filesystem::path& file) {
    if (file.has_parent_path()) return file;
    return system_folder() / file;
}

}  // namespace platform::profile

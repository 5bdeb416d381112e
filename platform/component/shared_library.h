// Shared libraries loaded by name or path, kept loaded for the life of the process.
#pragma once

#include <filesystem>
#include <string>

namespace platform::component {

std::filesystem::path executable_folder();

// Loads lib<name>.so, searched in the program's folder, then the executable's folder, then
// the normal library search path. Raises 53 when no such library exists and 48 when one
// exists but cannot be loaded. A loaded library is kept and found again without a search.
void* load_library_by_name(const std::string& name);

// Loads the library at path (a relative path is taken from the program's folder); errors as above.
void* load_library_at(const std::filesystem::path& path);

// The address of an exported function; raises 453 when the library has no such export.
void* find_function(void* library, const std::string& function, const std::string& library_name);

}  // namespace platform::component

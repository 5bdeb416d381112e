// Registers the component libraries installed beside the program in the program's
// components.reg at every start, so a moved program folder still finds them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The component libraries the program creates controls from.
inline constexpr const char* kComponentLibraries[] = {"libduowav.so"};

// Problems to tell the user (a library missing or refusing); empty when all went in.
std::vector<std::string> register_components(const std::filesystem::path& install_folder);

}  // namespace app

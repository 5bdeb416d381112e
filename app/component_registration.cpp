/*
 * Registers each listed library from the install folder and gathers the failures as texts for the
 * user.
 */
#include "app/component_registration.h"

#include "platform/basic/error.h"
#include "platform/component/class_registry.h"

namespace app {

std::vector<std::string> register_components(const std::filesystem::path& install_folder) {
    std::vector<std::string> problems;
    for (const char* library : kComponentLibraries) {
        // Caught inside the loop, so one library that fails does not keep the next from being
        // registered.
        try {
            platform::component::class_registry().register_library(install_folder / library);
        } catch (const platform::basic::Error& e) {
            problems.push_back(std::string("The component library ") + library + " could not be registered (" +
                               e.what() + "); the sound controls will not work.");
        }
    }
    return problems;
}

}  // namespace app

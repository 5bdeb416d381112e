/*
 * Measures the last part of a typed path in bytes against the limit of its folder, and words the
 * message the user sees when it is too long.
 */
#include "platform/ui/file_name_length.h"

#include <unistd.h>

#include <climits>

namespace platform::ui {

long longest_file_name(const std::string& folder) {
    // pathconf gives -1 both when it fails and when there is no fixed limit; NAME_MAX serves for
    // either.
    const long n = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return n > 0 ? n : NAME_MAX;
}

std::string file_name_length_problem(const std::string& folder, const std::string& typed, const std::string& default_ext) {
    const auto slash = typed.find_last_of('/');
    std::string name = slash == std::string::npos ? typed : typed.substr(slash + 1);
    if (name.empty()) return {};
    // "notes" with default_ext "txt" is measured as "notes.txt", 9 bytes.
    const bool extended = !default_ext.empty() && name.find('.') == std::string::npos;
    if (extended) name += "." + default_ext;
    const long longest = longest_file_name(folder);
    if (static_cast<long>(name.size()) <= longest) return {};
    return "The name is too long: a file name here may have at most " + std::to_string(longest) +
           " bytes (a plain letter is one byte, others two or more), and this one has " + std::to_string(name.size()) +
           (extended ? " with the extension \"." + default_ext + "\"" : std::string()) + ". Choose a shorter name.";
}

}  // namespace platform::ui

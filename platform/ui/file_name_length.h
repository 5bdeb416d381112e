// Whether a name typed in a save dialog is too long to be a file's name in its folder, and
// what the user is told when it is: a dialog that only greys its Save out says nothing.
#pragma once

#include <string>

namespace platform::ui {

// The longest file name, in bytes, that the file system of folder takes (255 where it does
// not say).
long longest_file_name(const std::string& folder);

// "" when typed (a name, or a path whose last part is the name) fits its folder; otherwise
// why not, with how long a name may be. A name typed without an extension is counted with
// default_ext, which the dialog adds to it.
std::string file_name_length_problem(const std::string& folder, const std::string& typed, const std::string& default_ext);

}  // namespace platform::ui

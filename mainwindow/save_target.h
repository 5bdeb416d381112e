// The rules every save of the main window's own work follows: a name typed by the user saves
// in the folder its work saves to, and a save replaces a file of other work only when the
// user says so.
#pragma once

#include <filesystem>
#include <string_view>

namespace mainwindow {

// Whether a typed name holds nothing but blanks.
bool blank_name(std::string_view typed);

// Whether a typed name has a folder part ("/" or "\") naming a folder other than folder: saved
// in folder, the file would not be where the name says.
bool names_another_folder(const std::filesystem::path& folder, std::string_view typed);

// Whether saving to path would replace a file other than last_saved, the one this piece of
// work last saved (empty: none yet). A folder in the way is no file: its save fails and says so.
bool replaces_other_work(const std::filesystem::path& path, const std::filesystem::path& last_saved);

}  // namespace mainwindow

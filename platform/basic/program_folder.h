// The program's folder, where its settings, tables and recordings live, and the turning of
// names typed by the user into plain file names inside a folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::basic {

// The folder of the executable when it is writable, otherwise ~/.local/share/TavrixPro
// (under $XDG_DATA_HOME when that is set), created when missing; chosen at the first call and
// kept for the run. Error 76 when no folder can be made. Tests point it elsewhere with
// set_program_folder.
std::filesystem::path program_folder();
// The choice program_folder makes for an executable in exe_folder: that folder when it is
// writable, else the user's data folder for the program (created).
std::filesystem::path choose_program_folder(const std::filesystem::path& exe_folder);
// What tells the user that the program's files are not beside it (its folder cannot be
// written) but in folder, naming both; empty when folder is exe_folder.
std::string program_folder_note(const std::filesystem::path& exe_folder, const std::filesystem::path& folder);
// Overrides the program's folder (tests); an empty path makes the next call choose anew.
void set_program_folder(const std::filesystem::path& folder);

// A user-typed name as a plain file name: any folder part before the last "/" or "\" is
// dropped, surrounding blanks are trimmed, and the extension (such as ".wav") is added
// unless the name already ends with it (in any case). Raises error 52 (bad file name) for a
// name that is empty or only dots, or holds a control character.
std::string plain_file_name(std::string_view typed, std::string_view extension = {});
// folder / plain_file_name(typed, extension).
std::filesystem::path file_in_folder(const std::filesystem::path& folder, std::string_view typed,
                                     std::string_view extension = {});

}  // namespace platform::basic

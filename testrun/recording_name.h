// Giving the test's recording the name the user chose: moved there without ever replacing
// a file that exists (so choosing an existing file cannot destroy it), also across file
// systems. The temporary recording and the player's temporary file are refused as names.
#pragma once

#include <filesystem>
#include <string>

namespace testrun {

// "" when from now has the name to (and from is gone); otherwise why not, with from left
// as it was and nothing left at to.
std::string move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Why the chosen name may not be used for the recording at temp ("" when it may).
std::string refused_recording_name(const std::filesystem::path& chosen, const std::filesystem::path& temp,
                                   const std::filesystem::path& program_folder);

}  // namespace testrun

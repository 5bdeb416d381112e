// The program's files in its folder that a run rewrites, looked at once at the start, before
// any work: in a folder several users share, one that another user's run made before and that
// this user may not rewrite stops some of the work, and the start names it with its owner and
// what it stops. This user's own files that an older run made narrower than the folder's mode
// are opened up to it, as the lock file is, so that the folder's other users may rewrite them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct UnwritableFile {
    std::filesystem::path path;
    std::string owner;  // the user it belongs to; empty when it is this user's own
    std::string stops;  // what it stops: "no test can be saved in the test database"
    // Writable, but in a folder with the sticky bit where only a file's owner may replace it.
    bool replace_refused = false;
};

// Opens up this user's own files, then lists those this user cannot rewrite, in the order the
// program's files are named here, then by name.
std::vector<UnwritableFile> check_program_files(const std::filesystem::path& folder);

// The box's text that names each of them with its owner and what it stops, and what to do;
// empty for none.
std::string unwritable_files_message(const std::filesystem::path& folder, const std::vector<UnwritableFile>& files);

}  // namespace app

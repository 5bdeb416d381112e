#include "app/shared_folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/user_name.h"
#include "mainwindow/message_table.h"
#include "mainwindow/sys_set_file.h"
#include "mixer/mixer_definitions.h"
#include "platform/basic/folder_file_mode.h"
#include "platform/component/class_registry.h"
#include "platform/mixer/mixer_restore.h"
#include "platform/mixer/sim/sim_mixer_state.h"
#include "testdb/test_database.h"
#include "testrun/recording_mark.h"
#include "testrun/recording_name.h"

namespace app {

namespace fs = std::filesystem;

namespace {

struct ProgramFile {
    const char* name;
    const char* stops;
};

// The files a run writes again once they are there. TVXthr.ini, TavrixPro.ini and qmixer.ini
// are written only when missing, and the lock file locks also where it may only be read, so
// none of them stops anything.
const ProgramFile kRewritten[] = {
    {testdb::kTestDatabaseFileName, "no test can be saved in the test database, nor a recording entered or erased"},
    {testrun::kTempRecordingName, "no recorded test can be made"},
    {mainwindow::kSysSetFileName, "the settings (polarity, analysis) cannot be kept"},
    {mainwindow::kMessageTableFileName, "the message table's edits cannot be saved"},
    {platform::mixer::kRestoreFileName,
     "the mixer's values before this run cannot be kept, so it cannot be put back after a crash"},
    {platform::mixer::sim::kSimMixerStateFileName, "the simulated card's settings cannot be kept for the next start"},
    {platform::component::kRegistrationFile, "the sound controls cannot be registered anew"},
    {mixer::kDefinitionsFileName, "the expert mixer's definitions cannot be saved"},
    {"MixerDebugInfo.txt", "the mixer's details cannot be exported"},
    {"qmixer.log", "the mixer library's listing cannot be written"},
};

// Files the user names, saved again under the same name.
struct NamedKind {
    const char* extension;  // lower case
    const char* stops;
};
const NamedKind kNamed[] = {
    {".rtf", "notes cannot be saved under this name"},
    {".isl", "an issue list cannot be saved under this name"},
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Opens up a file of this user's that is narrower than the folder's mode; for another user's
// (or this user's read-only one) what stops its rewriting, if anything.
std::optional<UnwritableFile> look_at(const fs::path& file, const char* stops, const struct stat& folder) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const uid_t me = ::geteuid();
    if (st.st_uid == me) {
        const mode_t mode = platform::basic::widened_file_mode(st.st_mode, file.parent_path());
        // A file this user made read-only stays so, and is named below.
        if ((st.st_mode & S_IWUSR) && (st.st_mode & 07777) != mode) {
            [[maybe_unused]] const int rc = ::chmod(file.c_str(), mode);
        }
    }
    UnwritableFile u{file, st.st_uid == me ? std::string() : user_name(st.st_uid), stops};
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) return u;
    // A rewrite is a new file renamed over the old one, which the sticky bit refuses to all
    // but the owner of the file or the folder.
    u.replace_refused = (folder.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && folder.st_uid != me;
    if (u.replace_refused) return u;
    return std::nullopt;
}

// A marked temporary recording is kept under a name of its own by this start, before any
// test: it stops nothing unless the folder's sticky bit keeps it where it is.
bool moved_away_at_start(const fs::path& folder, const struct stat& folder_stat) {
    const fs::path recording = folder / testrun::kTempRecordingName;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(testrun::recording_mark(recording), ec))) return false;
    struct stat st {};
    if (::lstat(recording.c_str(), &st) != 0) return false;
    const uid_t me = ::geteuid();
    return !((folder_stat.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && folder_stat.st_uid != me);
}

}  // namespace

std::vector<UnwritableFile> check_program_files(const fs::path& folder) {
    std::vector<UnwritableFile> found;
    struct stat folder_stat {};
    if (::stat(folder.c_str(), &folder_stat) != 0) return found;
    for (const ProgramFile& f : kRewritten) {
        if (f.name == std::string_view(testrun::kTempRecordingName) && moved_away_at_start(folder, folder_stat)) continue;
        if (auto u = look_at(folder / f.name, f.stops, folder_stat)) found.push_back(std::move(*u));
    }
    std::vector<UnwritableFile> named;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string extension = lower(it->path().extension().string());
        for (const NamedKind& k : kNamed)
            if (extension == k.extension)
                if (auto u = look_at(it->path(), k.stops, folder_stat)) named.push_back(std::move(*u));
    }
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    found.insert(found.end(), named.begin(), named.end());
    return found;
}

std::string unwritable_files_message(const fs::path& folder, const std::vector<UnwritableFile>& files) {
    if (files.empty()) return {};
    std::string text = "These files in the program's folder " + folder.string() + " cannot be written by you (the user " +
                       user_name(::geteuid()) + "), so some work cannot be kept:";
    bool sticky = false, others = false;
    for (const UnwritableFile& f : files) {
        text += "\n" + f.path.filename().string() + " (" + (f.owner.empty() ? "yours" : "the user " + f.owner + "'s") +
                (f.replace_refused ? ", which only its owner may replace here" : "") + "): " + f.stops + ".";
        sticky = sticky || f.replace_refused;
        others = others || !f.owner.empty();
    }
    text += "\nTo share the folder, ";
    if (others)
        text += "each file's owner makes it writable for the folder's users (chmod a+w, or g+w for a group) or removes "
                "it while no TavrixPro runs there";
    else
        text += "make them writable (chmod u+w)";
    if (sticky) text += ", and the folder's owner clears its sticky bit (chmod o-t)";
    text += "; the files the program makes now are made so for every user who may write the folder.";
    return text;
}

}  // namespace app

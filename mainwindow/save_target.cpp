/*
 * Answers, without changing anything on disk, where a typed name points and whether a save would
 * overwrite other work. Where the file system gives no clear answer when comparing, the result
 * leans towards stopping or asking.
 */
#include "mainwindow/save_target.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace mainwindow {

namespace fs = std::filesystem;

bool blank_name(std::string_view typed) { return typed.find_first_not_of(" \t") == std::string_view::npos; }

bool names_another_folder(const fs::path& folder, std::string_view typed) {
    const size_t cut = typed.find_last_of("/\\");
    if (cut == std::string_view::npos) return false;
    std::string part(cut == 0 ? "/" : typed.substr(0, cut));
    std::replace(part.begin(), part.end(), '\\', '/');
    // With folder /p, "./a" names /p itself and passes, while "sub/a" names /p/sub and counts as
    // another folder.
    const fs::path named = fs::path(part).is_absolute() ? fs::path(part) : folder / part;
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(named, ec);
    if (ec) return true;
    const fs::path b = fs::weakly_canonical(folder, ec);
    if (ec) return true;
    return a.lexically_normal() != b.lexically_normal();
}

bool replaces_other_work(const fs::path& path, const fs::path& last_saved) {
    std::error_code ec;
    // Does not follow links, so a link whose target is gone still counts as something to replace.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st) || fs::is_directory(fs::status(path, ec))) return false;
    if (last_saved.empty()) return true;
    return !fs::equivalent(path, last_saved, ec) || ec;
}

}  // namespace mainwindow

#include "platform/basic/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/basic/error.h"

namespace platform::basic {

namespace {

std::mutex& folder_mutex() {
    static std::mutex m;
    return m;
}

std::filesystem::path& override_folder() {
    static std::filesystem::path p;
    return p;
}

// The first choice, kept for the whole run.
std::filesystem::path& chosen_folder() {
    static std::filesystem::path p;
    return p;
}

std::filesystem::path executable_folder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

std::filesystem::path user_data_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) raise(err::PathNotFound, "No home folder for the program's files");
        base = std::filesystem::path(home) / ".local" / "share";
    }
    std::filesystem::path folder = base / "TavrixPro";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        raise(err::PathNotFound, "Cannot create the folder " + folder.string());
    return folder;
}

bool ends_with_ignoring_case(std::string_view s, std::string_view end) {
    if (end.size() > s.size()) return false;
    for (size_t i = 0; i < end.size(); ++i) {
        char a = s[s.size() - end.size() + i], b = end[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path program_folder() {
    std::lock_guard<std::mutex> lock(folder_mutex());
    if (!override_folder().empty()) return override_folder();
    // Chosen once: a folder that turns read-only later gives failed writes, which are told,
    // never files in a second folder that the next run does not read.
    if (chosen_folder().empty()) chosen_folder() = choose_program_folder(executable_folder());
    return chosen_folder();
}

std::filesystem::path choose_program_folder(const std::filesystem::path& exe_folder) {
    if (!exe_folder.empty() && ::access(exe_folder.c_str(), W_OK) == 0) return exe_folder;
    return user_data_folder();
}

std::string program_folder_note(const std::filesystem::path& exe_folder, const std::filesystem::path& folder) {
    if (folder == exe_folder) return {};
    // Both folders whole: the user must find the files, know which ones are still read beside
    // the program, and that what else lies there (an earlier database, its recordings) is not
    // what the program shows.
    const std::string x = exe_folder.string(), y = folder.string();
    return "The program's folder " + x + " cannot be written, so its settings, tests and recordings are kept in " +
           y + ". What was installed with the program is still read from " + x +
           ": its libraries, its pictures, the demo call and the text table TVP_LOCAL.loc (a library or text table "
           "in " + y + " is read in its place); settings, tests and recordings in " + x + " are not used.";
}

void set_program_folder(const std::filesystem::path& folder) {
    std::lock_guard<std::mutex> lock(folder_mutex());
    override_folder() = folder;
    chosen_folder().clear();
}

std::string plain_file_name(std::string_view typed, std::string_view extension) {
    size_t cut = typed.find_last_of("/\\");
    std::string_view name = cut == std::string_view::npos ? typed : typed.substr(cut + 1);
    size_t b = name.find_first_not_of(" \t");
    size_t e = name.find_last_not_of(" \t");
    name = b == std::string_view::npos ? std::string_view() : name.substr(b, e - b + 1);
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) raise(err::BadFileNameOrNumber);
    if (name.find_first_not_of('.') == std::string_view::npos) raise(err::BadFileNameOrNumber);
    std::string out(name);
    if (!extension.empty() && !ends_with_ignoring_case(out, extension)) out += extension;
    return out;
}

std::filesystem::path file_in_folder(const std::filesystem::path& folder, std::string_view typed,
                                     std::string_view extension) {
    return folder / plain_file_name(typed, extension);
}

}  // namespace platform::basic

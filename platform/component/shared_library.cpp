#include "platform/component/shared_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"

namespace platform::component {

namespace {

constexpr int32_t kErrorLoadingLibrary = 48;  // "Error in loading DLL"

std::mutex mutex;
std::map<std::string, void*> loaded_by_name;         // guarded by mutex
std::map<std::filesystem::path, void*> loaded_at;    // guarded by mutex

void* open_library(const std::string& file) { return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }

std::string last_dl_error() {
    const char* e = ::dlerror();
    return e ? e : "unknown error";
}

// The program's folder, or nothing when none can be had (the other places are still searched).
std::optional<std::filesystem::path> program_folder_if_any() {
    try {
        return basic::program_folder();
    } catch (const basic::Error&) {
        return std::nullopt;
    }
}

}  // namespace

std::filesystem::path executable_folder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

void* load_library_by_name(const std::string& name) {
    std::lock_guard lock(mutex);
    if (const auto it = loaded_by_name.find(name); it != loaded_by_name.end()) return it->second;

    const std::string file = "lib" + name + ".so";
    std::vector<std::filesystem::path> folders;
    if (auto folder = program_folder_if_any()) folders.push_back(*folder);
    folders.push_back(executable_folder());
    void* handle = nullptr;
    for (const auto& folder : folders) {
        const auto candidate = folder / file;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        handle = open_library(candidate.string());
        if (!handle) {
            basic::raise(kErrorLoadingLibrary,
                         "Error in loading library " + candidate.string() + ": " + last_dl_error());
        }
        break;
    }
    if (!handle) {
        // The normal search path; a name containing no slash is never taken from the
        // current folder by the loader.
        handle = open_library(file);
        if (!handle) {
            const std::string why = last_dl_error();
            // Only the library itself missing is error 53; a missing dependency of it is not.
            // The loader's text is in the desktop's language; its last part is the system's
            // text of the error number.
            const std::string not_found = std::string(": ") + std::strerror(ENOENT);
            const bool missing = why.rfind(file + ":", 0) == 0 && why.size() >= not_found.size() &&
                                 why.compare(why.size() - not_found.size(), not_found.size(), not_found) == 0;
            if (missing) basic::raise(basic::err::FileNotFound, "File not found: " + file);
            basic::raise(kErrorLoadingLibrary, "Error in loading library " + file + ": " + why);
        }
    }
    loaded_by_name.emplace(name, handle);
    return handle;
}

void* load_library_at(const std::filesystem::path& path) {
    std::lock_guard lock(mutex);
    const std::filesystem::path full = path.is_absolute() ? path : basic::program_folder() / path;
    if (const auto it = loaded_at.find(full); it != loaded_at.end()) return it->second;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        basic::raise(basic::err::FileNotFound, "File not found: " + full.string());
    }
    void* handle = open_library(full.string());
    if (!handle) {
        basic::raise(kErrorLoadingLibrary, "Error in loading library " + full.string() + ": " + last_dl_error());
    }
    loaded_at.emplace(full, handle);
    return handle;
}

void* find_function(void* library, const std::string& function, const std::string& library_name) {
    ::dlerror();
    void* address = ::dlsym(library, function.c_str());
    if (!address) {
        basic::raise(basic::err::EntryPointNotFound,
                     "Can't find entry point " + function + " in " + library_name);
    }
    return address;
}

}  // namespace platform::component

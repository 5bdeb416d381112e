// What every fuzz target shares: a scratch folder of the process's own for the
// readers that take a file or a folder, writing an input there, and the rule
// that a clean refusal (the program's own error) is no finding.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/basic/error.h"

namespace qv_fuzz {

// A folder under the temporary folder for this process alone (targets run side
// by side under -jobs), removed when the process ends normally.
inline const std::filesystem::path& scratch() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            path = std::filesystem::temp_directory_path() / ("qv_fuzz_" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes the input as the file at path (replacing any earlier one) and returns the path.
inline std::filesystem::path put_file(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

inline std::string_view as_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Runs f; the program's own error is a clean refusal. Anything else escapes and
// is a finding.
template <class F>
void refusal_ok(F&& f) {
    try {
        f();
    } catch (const platform::basic::Error&) {
    }
}

}  // namespace qv_fuzz

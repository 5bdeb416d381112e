// Whole-file reading and atomic whole-file replacement.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace platform::records {

// Writes the bytes to a temporary file in the same folder and renames it over path, so a
// crash or a full disk leaves either the old file or the new one, never half a file. A new
// file is readable by all and writable as its folder is (platform/basic/folder_file_mode.h),
// whatever the umask; a replaced one keeps its mode, opened up so too. A file that exists but
// may not be written (read-only) is refused, as is a missing folder. Failures raise
// platform::basic::Error: 70 permission denied, 76 path not found, 61 disk full, 75 any other
// I/O failure.
void replace_file(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The whole file. A missing file raises error 53; other failures as above.
std::vector<uint8_t> read_whole_file(const std::filesystem::path& path);

// The whole file, or nothing when it does not exist.
std::optional<std::vector<uint8_t>> read_file_if_exists(const std::filesystem::path& path);

}  // namespace platform::records

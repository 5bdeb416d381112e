// The mixer restore file: a header line, then one line per control the program changed,
// tab-separated: device index, control id, control type, the values before the first
// change and after the last one (comma-separated), the device's product name and the
// control's short name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::mixer {

struct RestoreEntry {
    uint32_t device = 0;
    std::string product;
    uint32_t id = 0;
    uint32_t type = 0;
    std::string name;
    std::vector<int32_t> before;
    std::vector<int32_t> last;

    bool operator==(const RestoreEntry&) const = default;
};

// A name as the file can hold it: tabs and line breaks become blanks.
std::string restore_plain(std::string s);
std::string restore_file_text(const std::vector<RestoreEntry>& entries);
// The entries of a file; the lines that cannot be read are left out and set problem, and a
// file that is not a restore file gives none.
std::vector<RestoreEntry> restore_file_entries(const std::string& text, std::string& problem);

}  // namespace platform::mixer

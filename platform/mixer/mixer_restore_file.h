// The mixer restore file: a header line, then one line per control the program changed,
// tab-separated: device index, control id, control type, the values before the first
// change, after the last one and about to be written (comma-separated), the device's product
// name and the control's short name. A file of the first form, without the values about to
// be written, still reads (those are the last values then).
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
    std::vector<int32_t> before;  // before the run's first change
    std::vector<int32_t> last;    // what the card held after the run's last write
    std::vector<int32_t> next;    // the write under way: the card may hold these already

    bool operator==(const RestoreEntry&) const = default;
};

// A name as the file can hold it: tabs and line breaks become blanks.
std::string restore_plain(std::string s);
std::string restore_file_text(const std::vector<RestoreEntry>& entries);
// The entries of a file; the lines that cannot be read are left out and set problem, and a
// file that is not a restore file gives none.
std::vector<RestoreEntry> restore_file_entries(const std::string& text, std::string& problem);

}  // namespace platform::mixer

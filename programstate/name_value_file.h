// The program's small text settings files: one "name=value" line each, blank lines and
// lines starting with ";" or "#" ignored, names matched without regard to case.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace programstate {

struct NameValueLine {
    int line = 0;  // 1-based line number in the file
    std::string name;
    std::string value;
    bool well_formed = true;  // false: the line has no "="; name and value are empty
};

struct NameValueFile {
    bool exists = false;
    bool readable = false;
    std::vector<NameValueLine> entries;  // in file order, malformed lines included
};

// Reads path; a missing file gives exists false and nothing else.
NameValueFile read_name_value_file(const std::filesystem::path& path);
// "TVXthr.ini line 3: ", the start of every problem found on a line.
std::string line_place(const std::string& file_name, int line);
// What is said of a line without "=".
std::string malformed_line_problem(const std::string& file_name, int line);

bool same_name(const std::string& a, const std::string& b);

// Writes beside the target and renames over it (platform/records replace_file), so a failed
// write leaves no half file.
// False with the reason in error when it fails.
bool write_whole_text(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace programstate

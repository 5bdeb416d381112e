/*
 * Reads settings files into numbered entries and writes whole texts back. Reading drops blank and
 * comment lines but keeps malformed ones with their line number, from which the problem texts are
 * built. Failures come back as flags or an error text.
 */
#include "programstate/name_value_file.h"

#include <cctype>
#include <fstream>
#include <system_error>

#include "platform/basic/error.h"
#include "platform/basic/trim.h"
#include "platform/records/file_replace.h"

namespace programstate {

namespace {

// The carriage return is trimmed because the file is read in binary, which leaves it at the end of
// CR LF lines.
std::string trim(const std::string& s) { return std::string(platform::basic::trim(s, " \t\r")); }

}  // namespace

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

NameValueFile read_name_value_file(const std::filesystem::path& path) {
    NameValueFile result;
    std::error_code ec;
    // With an error code, a failed lookup counts as a missing file instead of throwing.
    if (!std::filesystem::exists(path, ec)) return result;
    result.exists = true;
    std::ifstream in(path, std::ios::binary);
    if (!in) return result;
    result.readable = true;
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        const std::string text = trim(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') continue;
        // The first "=" splits the line, so "a=b=c" gives name "a" and value "b=c"; "a=" is well
        // formed with an empty value.
        const auto eq = text.find('=');
        if (eq == std::string::npos)
            result.entries.push_back({line_no, {}, {}, false});
        else
            result.entries.push_back({line_no, trim(text.substr(0, eq)), trim(text.substr(eq + 1))});
    }
    return result;
}

std::string line_place(const std::string& file_name, int line) {
    return file_name + " line " + std::to_string(line) + ": ";
}

std::string malformed_line_problem(const std::string& file_name, int line) {
    return line_place(file_name, line) + "not of the form name=value; ignored.";
}

bool write_whole_text(const std::filesystem::path& path, const std::string& text, std::string& error) {
    try {
        platform::records::replace_file(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        return true;
    } catch (const platform::basic::Error& e) {
        // Only this error type becomes a false return; other exceptions pass to the caller.
        error = e.what();
        return false;
    }
}

}  // namespace programstate

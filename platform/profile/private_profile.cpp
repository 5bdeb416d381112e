/*
 * Looks up a key by reading the whole file into memory, scanning its text line by line, and
 * turning the value found into a 32-bit number. Each stage can come up empty, and
 * get_private_profile_int then falls back to the caller's default.
 */
#include "platform/profile/private_profile.h"

#include <cctype>
#include <limits>

#include "platform/profile/system_folder.h"
#include "platform/records/file_replace.h"

namespace platform::profile {

namespace {

// A carriage return is dropped at the back, so the lines of a CR LF file, split at the LF, lose it
// here.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> profile_value(std::string_view text, std::string_view section,
                                         std::string_view key) {
    section = trim(section);
    key = trim(key);
    bool in_section = false;
    bool section_seen = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // A last line without a line feed leaves end at npos: the line is the whole rest, and the
        // text becomes empty to end the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // Without a closing bracket the line is no header, so the current section goes on.
            if (close == std::string_view::npos) continue;
            if (in_section) return std::nullopt;  // only the first section of the name counts
            in_section = !section_seen && same_name(trim(line.substr(1, close - 1)), section);
            section_seen = section_seen || in_section;
            continue;
        }
        if (!in_section) continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (same_name(trim(line.substr(0, eq)), key)) return std::string(trim(line.substr(eq + 1)));
    }
    return std::nullopt;
}

std::optional<int32_t> profile_integer(std::string_view value) {
    value = trim(value);
    bool negative = false;
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    int64_t n = 0;
    size_t digits = 0;
    while (digits < value.size() && std::isdigit(static_cast<unsigned char>(value[digits]))) {
        n = n * 10 + (value[digits] - '0');
        // One more than the largest int32_t is let through because its negative fits:
        // "-2147483648" passes here, and "2147483648" is refused by the range check below. Testing
        // at each digit also keeps n far from overflowing 64 bits.
        if (n > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (negative) n = -n;
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(n);
}

int32_t get_private_profile_int(std::string_view section, std::string_view key, int32_t def,
                                const std::filesystem::path& file) {
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = records::read_file_if_exists(profile_path(file));
    } catch (...) {
        return def;  // an unreadable file counts as a missing one
    }
    if (!bytes) return def;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const auto value = profile_value(text, section, key);
    if (!value) return def;
    return profile_integer(*value).value_or(def);
}

}  // namespace platform::profile

/*
 * Turns restore entries into the text of the restore file and back. The writer puts out a header
 * and one tab-separated line per entry, with both names cleaned so that they cannot break the line
 * apart. The reader takes the line shape from the header, checks a line's numbers and value lists
 * before it builds an entry, and skips a bad line while it goes on with the rest.
 */
#include "platform/mixer/mixer_restore_file.h"

#include <optional>
#include <sstream>

#include "platform/mixer/mixer_values_text.h"

namespace platform::mixer {

namespace {

constexpr const char* kHeader = "TavrixPro mixer restore 2";
constexpr const char* kFirstHeader = "TavrixPro mixer restore 1";  // no values about to be written

// A device index, control id or control type: a whole number of 32 bits without a sign, as
// the writer prints one.
std::optional<uint32_t> unsigned_number(const std::string& s) {
    // Ten digits are the most a 32-bit number needs, and the limit keeps stoull from throwing:
    // 4294967296 still gets through here and is refused by the comparison below.
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const unsigned long long n = std::stoull(s);
    if (n > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(n);
}

}  // namespace

std::string restore_plain(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return s;
}

std::string restore_file_text(const std::vector<RestoreEntry>& entries) {
    std::string text = std::string(kHeader) + "\n";
    for (const RestoreEntry& e : entries)
        text += std::to_string(e.device) + "\t" + std::to_string(e.id) + "\t" + std::to_string(e.type) + "\t" +
                values_text(e.before) + "\t" + values_text(e.last) + "\t" + values_text(e.next) + "\t" +
                restore_plain(e.product) + "\t" + restore_plain(e.name) + "\n";
    return text;
}

std::vector<RestoreEntry> restore_file_entries(const std::string& text, std::string& problem) {
    std::vector<RestoreEntry> entries;
    std::stringstream in(text);
    std::string line;
    const bool read = static_cast<bool>(std::getline(in, line));
    const bool first_form = read && line == kFirstHeader;
    if (!read || (line != kHeader && !first_form)) {
        problem = "the mixer restore file is not one this program wrote";
        return entries;
    }
    const size_t values = first_form ? 2 : 3;  // fields of values between the type and the names
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream parts(line);
        std::string part;
        while (std::getline(parts, part, '\t')) f.push_back(part);
        const size_t fields = 5 + values;
        // Splitting yields no last field when the line ends in a tab, so such an entry arrives one
        // field short: 7 instead of 8, or 6 instead of 7 in the first form.
        if (f.size() == fields - 1) f.emplace_back();  // an empty control name
        const bool whole = f.size() == fields;
        const auto device = whole ? unsigned_number(f[0]) : std::nullopt;
        const auto id = whole ? unsigned_number(f[1]) : std::nullopt;
        const auto type = whole ? unsigned_number(f[2]) : std::nullopt;
        const auto before = whole ? values_of_text(f[3]) : std::nullopt;
        const auto last = whole ? values_of_text(f[4]) : std::nullopt;
        const auto next = whole ? (first_form ? last : values_of_text(f[5])) : std::nullopt;
        // The three lists belong to one control, so their counts must agree; an empty field reads
        // as no values and passes only when all three are empty.
        if (!device || !id || !type || !before || !last || !next || before->size() != last->size() ||
            next->size() != last->size()) {
            problem = "the mixer restore file holds a damaged line";
            continue;
        }
        RestoreEntry e;
        e.device = *device;
        e.id = *id;
        e.type = *type;
        e.before = *before;
        e.last = *last;
        e.next = *next;
        e.product = f[fields - 2];
        e.name = f[fields - 1];
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace platform::mixer

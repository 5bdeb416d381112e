/*
 * Moves the six thresholds between their text file and the shared state. One table pairs each name
 * with its field and drives the writing, the lookup and the check for missing names.
 * load_thresholds fills a local set that starts at the defaults and assigns it to
 * state().thresholds on every way out, so values from an earlier load do not linger, even when the
 * file cannot be read or written.
 */
#include "programstate/thresholds_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <cctype>

#include "programstate/escaped_text.h"
#include "programstate/main_state.h"
#include "programstate/name_value_file.h"

namespace programstate {

namespace {

struct Entry {
    const char* name;
    // A pointer to member, so the same row works on whichever Thresholds object it is applied to.
    int32_t Thresholds::*field;
};

// The order here is the order of the lines written and of the reports on missing names. The size
// is spelled out: a new row needs a larger number, and a size beyond the rows would leave entries
// with a null name.
constexpr std::array<Entry, 6> kEntries{{
    {"T_Excite", &Thresholds::T_Excite},
    {"T_High", &Thresholds::T_High},
    {"T_Confuse", &Thresholds::T_Confuse},
    {"T_Extreme", &Thresholds::T_Extreme},
    {"T_Inacc", &Thresholds::T_Inacc},
    {"T_False", &Thresholds::T_False},
}};

}  // namespace

std::string thresholds_file_text(const Thresholds& t) {
    std::ostringstream out;
    out << "; Decision thresholds, in percent of the subject's baseline (100).\n";
    for (const auto& e : kEntries) out << e.name << '=' << t.*(e.field) << '\n';
    return out.str();
}

ThresholdsLoad load_thresholds(const std::filesystem::path& folder) {
    ThresholdsLoad result;
    Thresholds t;  // defaults
    const auto path = folder / kThresholdsFileName;

    const NameValueFile file = read_name_value_file(path);
    if (!file.exists) {
        std::string error;
        if (write_whole_text(path, thresholds_file_text(t), error)) {
            result.created = true;
        } else {
            result.problems.push_back(std::string(kThresholdsFileName) + " could not be written (" + error +
                                      "); the default thresholds are used.");
        }
        state().thresholds = t;
        return result;
    }
    if (!file.readable) {
        result.problems.push_back(std::string(kThresholdsFileName) + " cannot be read; the default thresholds are used.");
        state().thresholds = t;
        return result;
    }

    std::array<bool, kEntries.size()> seen{};
    for (const NameValueLine& entry : file.entries) {
        if (!entry.well_formed) {
            result.problems.push_back(malformed_line_problem(kThresholdsFileName, entry.line));
            continue;
        }
        const auto where = line_place(kThresholdsFileName, entry.line);
        const std::string& name = entry.name;
        const std::string& value = entry.value;
        // k becomes the row's index in both kEntries and seen; reaching the size means that no
        // name matched.
        size_t k = 0;
        while (k < kEntries.size() && !same_name(name, kEntries[k].name)) ++k;
        if (k == kEntries.size()) {
            result.problems.push_back(where + "unknown name \"" + escaped_controls(name) + "\"; ignored.");
            continue;
        }
        seen[k] = true;  // a bad value is reported once, not again as missing
        int32_t v = 0;
        const char* first = value.data();
        const char* last = value.data() + value.size();
        // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over:
        // "+150" is read as 150.
        if (first != last && *first == '+') ++first;
        const auto [ptr, ec] = std::from_chars(first, last, v);
        // "abc" and 99999999999 both come back with an error code. "12x" converts to 12 without
        // one, and is refused because ptr stops at the x.
        if (value.empty() || ec != std::errc() || ptr != last) {
            result.problems.push_back(where + kEntries[k].name + " needs a whole number from -2147483648 to 2147483647; the default is kept.");
            continue;
        }
        // When a name is repeated, the last good value stands.
        t.*(kEntries[k].field) = v;
    }
    for (size_t k = 0; k < kEntries.size(); ++k) {
        if (!seen[k]) {
            result.problems.push_back(std::string(kThresholdsFileName) + ": " + kEntries[k].name + " is missing; the default " +
                                      std::to_string(Thresholds{}.*(kEntries[k].field)) + " is used.");
        }
    }
    state().thresholds = t;
    return result;
}

}  // namespace programstate

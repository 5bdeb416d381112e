#include "programstate/thresholds_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <cctype>

#include "programstate/main_state.h"

namespace programstate {

namespace {

struct Entry {
    const char* name;
    int32_t Thresholds::*field;
};

constexpr std::array<Entry, 6> kEntries{{
    {"T_Excite", &Thresholds::T_Excite},
    {"T_High", &Thresholds::T_High},
    {"T_Confuse", &Thresholds::T_Confuse},
    {"T_Extreme", &Thresholds::T_Extreme},
    {"T_Inacc", &Thresholds::T_Inacc},
    {"T_False", &Thresholds::T_False},
}};

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool same_name(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Writes beside the target and renames over it, so a failed write leaves no half file.
bool write_whole(const std::filesystem::path& path, const std::string& text, std::string& error) {
    auto tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = std::strerror(errno);
            return false;
        }
        out << text;
        out.flush();
        if (!out) {
            error = "write failed";
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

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

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            result.problems.push_back(std::string(kThresholdsFileName) + " cannot be read; the default thresholds are used.");
        } else {
            std::string error;
            if (write_whole(path, thresholds_file_text(t), error)) {
                result.created = true;
            } else {
                result.problems.push_back(std::string(kThresholdsFileName) + " could not be written (" + error +
                                          "); the default thresholds are used.");
            }
        }
        state().thresholds = t;
        return result;
    }

    std::array<bool, kEntries.size()> seen{};
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        const std::string text = trim(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') continue;
        const auto where = std::string(kThresholdsFileName) + " line " + std::to_string(line_no) + ": ";
        const auto eq = text.find('=');
        if (eq == std::string::npos) {
            result.problems.push_back(where + "not of the form name=value; ignored.");
            continue;
        }
        const std::string name = trim(text.substr(0, eq));
        const std::string value = trim(text.substr(eq + 1));
        size_t k = 0;
        while (k < kEntries.size() && !same_name(name, kEntries[k].name)) ++k;
        if (k == kEntries.size()) {
            result.problems.push_back(where + "unknown name \"" + name + "\"; ignored.");
            continue;
        }
        seen[k] = true;  // a bad value is reported once, not again as missing
        int32_t v = 0;
        const char* first = value.data();
        const char* last = value.data() + value.size();
        if (first != last && *first == '+') ++first;
        const auto [ptr, ec] = std::from_chars(first, last, v);
        if (value.empty() || ec != std::errc() || ptr != last) {
            result.problems.push_back(where + kEntries[k].name + " needs a whole number from -2147483648 to 2147483647; the default is kept.");
            continue;
        }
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

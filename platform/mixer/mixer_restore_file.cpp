#include "platform/mixer/mixer_restore_file.h"

#include <optional>
#include <sstream>

namespace platform::mixer {

namespace {

constexpr const char* kHeader = "TavrixPro mixer restore 1";

std::string join(const std::vector<int32_t>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

std::optional<std::vector<int32_t>> split_numbers(const std::string& s) {
    std::vector<int32_t> v;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) {
        try {
            size_t used = 0;
            const long long n = std::stoll(part, &used);
            if (used != part.size() || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
            v.push_back(static_cast<int32_t>(n));
        } catch (...) {
            return std::nullopt;
        }
    }
    return v;
}

// A device index, control id or control type: a whole number of 32 bits without a sign, as
// the writer prints one.
std::optional<uint32_t> unsigned_number(const std::string& s) {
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
                join(e.before) + "\t" + join(e.last) + "\t" + restore_plain(e.product) + "\t" + restore_plain(e.name) +
                "\n";
    return text;
}

std::vector<RestoreEntry> restore_file_entries(const std::string& text, std::string& problem) {
    std::vector<RestoreEntry> entries;
    std::stringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        problem = "the mixer restore file is not one this program wrote";
        return entries;
    }
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream parts(line);
        std::string part;
        while (std::getline(parts, part, '\t')) f.push_back(part);
        if (f.size() == 6) f.emplace_back();
        const bool seven = f.size() == 7;
        const auto device = seven ? unsigned_number(f[0]) : std::nullopt;
        const auto id = seven ? unsigned_number(f[1]) : std::nullopt;
        const auto type = seven ? unsigned_number(f[2]) : std::nullopt;
        const auto before = seven ? split_numbers(f[3]) : std::nullopt;
        const auto last = seven ? split_numbers(f[4]) : std::nullopt;
        if (!device || !id || !type || !before || !last || before->size() != last->size()) {
            problem = "the mixer restore file holds a damaged line";
            continue;
        }
        RestoreEntry e;
        e.device = *device;
        e.id = *id;
        e.type = *type;
        e.before = *before;
        e.last = *last;
        e.product = f[5];
        e.name = f[6];
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace platform::mixer

/*
 * Matches functions to strips by name and type, turns the resulting table into bytes and back, and
 * checks a table against the opened strips. define_automatically builds a table from strip facts
 * alone; definitions_from_bytes reads the layout that definitions_bytes writes, and
 * definitions_accepted and unset_unfit_entries judge a table that was read. Nothing is kept
 * between calls: the caller holds the table and passes it in.
 */
#include "mixer/mixer_definitions.h"

#include <algorithm>
#include <cctype>

namespace mixer {

const std::array<const char*, kFunctions> kFunctionNames = {
    "Master Volume",       "Master Mute",         "MIC. Input Level",     "MIC. SELECT",     "MIC. Output Level",
    "MIC. MUTE",           "LINE-IN Input Level", "LINE-IN SELECT",       "LINE-IN Output Level",
    "LINE-IN MUTE",        "WAVE Output Level",   "WAVE MUTE",            "MASTER Input Level",
};

namespace {

std::string upper(std::string s) {
    // toupper is undefined for negative values other than EOF, so the char goes through unsigned
    // char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool has(const std::string& n, const char* x) { return n.find(x) != std::string::npos; }
bool begins(const std::string& n, const std::string& x) { return n.compare(0, x.size(), x) == 0; }

}  // namespace

void define_automatically(Definitions& defs, const std::vector<StripFacts>& strips) {
    // An item of kNotSet marks a slot as still free, so this loop has to come before the rules.
    // Column 0 is left as it was, and no rule fills slots 13 to 15.
    for (auto& slot : defs) slot[1] = kNotSet;
    auto whole = [&](int32_t slot, int32_t i) {
        if (defs[slot][1] != kNotSet) return;
        defs[slot][0] = i;
        defs[slot][1] = kWholeControl;
    };
    for (int32_t i = 0; i < int32_t(strips.size()); ++i) {
        const StripFacts& s = strips[size_t(i)];
        const std::string N = upper(s.name);
        const std::string& T = s.type;
        const int32_t P = s.parent;
        const bool volume = T == "<Volume>", mute = T == "<MUTE>";
        const bool selector = T == "<MIXER>" || T == "<MUX>";
        const bool recording_side = P == 1 || has(N, "INP");
        const bool selector_side = P == 1 || has(N, "REC") || has(N, "IN");
        // The free test runs once, before the loop, so within one strip the last match wins: with
        // the items "Line", "Mic" and "Mic 2", slot 3 ends at item 2. Without a match the item
        // stays kNotSet and a later strip can still take the slot.
        auto item_search = [&](int32_t slot, const char* x) {
            if (defs[slot][1] != kNotSet) return;
            defs[slot][0] = i;
            for (int32_t j = 0; j < s.items && j < int32_t(s.item_names.size()); ++j)
                if (has(upper(s.item_names[size_t(j)]), x)) defs[slot][1] = j;
        };
        // The rules do not exclude one another: a "<Volume>" strip named "Mic Input" with parent 0
        // takes both slot 2 and slot 4 if they are free.
        if (P == 0 && has(N, "MAS") && has(N, "VOL") && volume) whole(0, i);
        if (P == 0 && has(N, "MIX") && has(N, "VOL") && volume) whole(0, i);
        if (has(N, "MAS") && mute) whole(1, i);
        if (has(N, "MIX") && mute) whole(1, i);
        if (recording_side && has(N, "MIC") && volume) whole(2, i);
        if (selector_side && selector) item_search(3, "MIC");
        if (P == 0 && has(N, "MIC") && volume) whole(4, i);
        if (has(N, "MIC") && mute) whole(5, i);
        if (recording_side && has(N, "LIN") && volume) whole(6, i);
        if (selector_side && selector) item_search(7, "LIN");
        if (P == 0 && has(N, "LIN") && volume) whole(8, i);
        if (has(N, "LIN") && mute) whole(9, i);
        if (P == 0 && begins(N, "WAV") && volume) whole(10, i);
        if (P == 0 && N == "VOLUME" && volume) whole(10, i);
        if (begins(N, "WAV") && mute) whole(11, i);
        if (begins(N, "MUTE") && mute) whole(11, i);
        if (recording_side && has(N, "MAS") && volume) whole(12, i);
        if (recording_side && has(N, "MIX") && volume) whole(12, i);
    }
}

std::optional<Definitions> definitions_from_bytes(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kDefinitionsBytes) return std::nullopt;
    auto at = [&](size_t off) {
        // The bytes are widened to unsigned before the shifts, so the top byte never overflows a
        // signed int: FE FF FF FF comes out as -2, kNotSet.
        return static_cast<int32_t>(uint32_t(bytes[off]) | uint32_t(bytes[off + 1]) << 8 |
                                    uint32_t(bytes[off + 2]) << 16 | uint32_t(bytes[off + 3]) << 24);
    };
    Definitions defs{};
    for (size_t f = 0; f < size_t(kSlots); ++f) {
        defs[f][0] = at(f * 4);
        defs[f][1] = at(64 + f * 4);
    }
    return defs;
}

std::vector<uint8_t> definitions_bytes(const Definitions& defs) {
    std::vector<uint8_t> out;
    out.reserve(kDefinitionsBytes);
    for (int column = 0; column < 2; ++column)
        for (const auto& slot : defs) {
            const auto v = static_cast<uint32_t>(slot[size_t(column)]);
            for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b)));
        }
    return out;
}

bool definitions_accepted(const Definitions& defs) {
    // An all-zero table is refused, while one from define_automatically passes, since its slot 0
    // item is -1 or -2.
    return defs[1][1] != 0 || defs[0][1] != 0 || defs[2][0] != 0 || defs[2][1] != 0;
}

bool entry_fits(int32_t control, int32_t item, const std::vector<StripFacts>& strips) {
    // Tested first, because an unset entry may still hold an index that no strip has.
    if (item == kNotSet) return true;
    if (control < 0 || control >= int32_t(strips.size())) return false;
    if (item == kWholeControl) return true;
    return item >= 0 && item < strips[size_t(control)].items;
}

std::vector<int32_t> unset_unfit_entries(Definitions& defs, const std::vector<StripFacts>& strips) {
    std::vector<int32_t> unset;
    for (int32_t f = 0; f < kFunctions; ++f) {
        if (entry_fits(defs[size_t(f)][0], defs[size_t(f)][1], strips)) continue;
        defs[size_t(f)][1] = kNotSet;
        unset.push_back(f);
    }
    return unset;
}

}  // namespace mixer

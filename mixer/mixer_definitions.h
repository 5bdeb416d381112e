// The expert mixer's definitions: for each of its thirteen functions, the control strip that
// serves it and the item of a list control (-1 the whole control, -2 not set), worked out
// from the strips' names and types or read from ExpMixDf.ini (the 16 x 2 table as 128 bytes
// of little-endian 32-bit numbers, control indexes first, then items).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mixer {

inline constexpr const char* kDefinitionsFileName = "ExpMixDf.ini";
inline constexpr int32_t kSlots = 16;
inline constexpr int32_t kFunctions = 13;
inline constexpr size_t kDefinitionsBytes = 128;
inline constexpr int32_t kWholeControl = -1;
inline constexpr int32_t kNotSet = -2;

// [slot][0] the strip's index, [slot][1] the item.
using Definitions = std::array<std::array<int32_t, 2>, kSlots>;

// The function names in slot order, as the function list and the grid show them.
extern const std::array<const char*, kFunctions> kFunctionNames;

// What the naming rules read of one opened strip.
struct StripFacts {
    std::string name;  // short name as the mixer gives it
    std::string type;  // type tag, "<Volume>"
    int32_t items = 0;
    int32_t parent = 0;  // destination index
    std::vector<std::string> item_names;
};

// Sets every slot's item to -2 and lets the rules give each function the first fitting strip.
void define_automatically(Definitions& defs, const std::vector<StripFacts>& strips);

// The table of a file: nothing for a file shorter than 128 bytes; the first 128 bytes else.
std::optional<Definitions> definitions_from_bytes(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> definitions_bytes(const Definitions& defs);
// A table read from a file is taken when one of its first values is not 0.
bool definitions_accepted(const Definitions& defs);
// Unsets (item -2) every function whose entry names no opened strip or an item that strip
// lacks; returns the slots unset.
std::vector<int32_t> unset_unfit_entries(Definitions& defs, const std::vector<StripFacts>& strips);
// Whether an entry names an opened strip and one of its items (or the whole, or not set).
bool entry_fits(int32_t control, int32_t item, const std::vector<StripFacts>& strips);

}  // namespace mixer

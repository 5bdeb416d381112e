/*
 * Checks how a card's strips are matched to the fixed slots of a definitions table, and how that
 * table is stored and checked. Each slot is a pair: a strip's index in the facts, then an item of
 * that strip. The naming tests run hand-built facts through define_automatically; the file tests
 * fill tables directly and pass them to the conversion, acceptance and fitting functions.
 */
#include "mixer/mixer_definitions.h"

#include <gtest/gtest.h>

namespace mixer {
namespace {

using Facts = std::vector<StripFacts>;
constexpr int32_t W = kWholeControl;
constexpr int32_t U = kNotSet;

StripFacts vol(const std::string& name, int32_t parent) { return {name, "<Volume>", 0, parent, {}}; }
StripFacts mute(const std::string& name, int32_t parent) { return {name, "<MUTE>", 0, parent, {}}; }
// The item count is read before the list is moved from, because a braced list is evaluated left to
// right.
StripFacts selector(const std::string& type, int32_t parent, std::vector<std::string> items) {
    return {"Recording Source", type, int32_t(items.size()), parent, std::move(items)};
}

Definitions defined(const Facts& facts) {
    Definitions d{};
    define_automatically(d, facts);
    return d;
}

TEST(NamingRules, EachExampleTakesItsSlots) {
    struct Expect {
        int32_t slot, control, item;
    };
    struct Case {
        const char* what;
        Facts facts;
        std::vector<Expect> expect;
    };
    // In the three-item MUX, items 0 and 2 both contain "Mic" and slot 3 is expected to take the
    // later one, while between two matching mute controls the first wins. With two selectors, slot
    // 3 comes from control 1 and slot 7 from control 0.
    const Case cases[] = {
        {"master and plain volume", {vol("Master Volume", 0), vol("Volume", 0)}, {{0, 0, W}, {10, 1, W}}},
        {"mic input on playback", {vol("Mic Input", 0)}, {{2, 0, W}, {4, 0, W}}},
        {"three-item MUX",
         {selector("<MUX>", 1, {"Microphone", "Line In", "Mic Boost"})},
         {{3, 0, 2}, {7, 0, 1}}},
        {"two selectors, the first without MIC",
         {selector("<MUX>", 1, {"Line In", "CD"}), selector("<MIXER>", 1, {"CD", "Mic"})},
         {{3, 1, 1}, {7, 0, 0}}},
        {"no selector item matches", {selector("<MUX>", 1, {"CD"}), selector("<MUX>", 1, {"Aux"})}, {{3, 1, U}}},
        {"Mute on any destination", {mute("Mute", 4)}, {{11, 0, W}}},
        {"the first control wins", {mute("Wave Mute", 0), mute("Mute", 0)}, {{11, 0, W}}},
        {"recording masters", {vol("Master Capture", 1), vol("Line Volume", 1)}, {{12, 0, W}, {6, 1, W}, {8, 0, U}}},
        {"lower-case names", {vol("wave out", 0), mute("line mute", 0)}, {{10, 0, W}, {9, 1, W}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Definitions d = defined(c.facts);
        for (const Expect& e : c.expect) {
            EXPECT_EQ(d[size_t(e.slot)][1], e.item) << "slot " << e.slot;
            // An unset slot's control is not compared, so the 1 in {3, 1, U} has no effect.
            if (e.item != U) {
                EXPECT_EQ(d[size_t(e.slot)][0], e.control) << "slot " << e.slot;
            }
        }
    }
}

TEST(NamingRules, NoStripsLeaveEverySlotUnset) {
    const Definitions d = defined({});
    for (const auto& slot : d) EXPECT_EQ(slot[1], U);
}

TEST(DefinitionsFile, TheTableRoundTripsAndShortFilesAreNotRead) {
    Definitions d{};
    for (int32_t f = 0; f < kSlots; ++f) d[size_t(f)] = {f, -f};
    const auto bytes = definitions_bytes(d);
    // All controls come first, then all items, four bytes each in two blocks of 64, so slot 1's
    // item starts at 64 + 4 = 68. The assertion stops the test before a shorter result could be
    // indexed past its end.
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(bytes[4], 1);      // control of slot 1
    EXPECT_EQ(bytes[68], 0xFF);  // item of slot 1, -1
    EXPECT_EQ(definitions_from_bytes(bytes), d);
    EXPECT_FALSE(definitions_from_bytes(std::vector<uint8_t>(127, 1)));
    auto longer = bytes;
    longer.push_back(9);
    EXPECT_EQ(definitions_from_bytes(longer), d);
}

TEST(DefinitionsFile, AcceptedWhenOneOfTheFourFirstValuesIsSet) {
    Definitions zero{};
    EXPECT_FALSE(definitions_accepted(zero));
    Definitions slot5 = zero;
    slot5[5][1] = 3;
    EXPECT_FALSE(definitions_accepted(slot5));
    for (const auto& [slot, column] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{2, 0}, std::pair{2, 1}}) {
        Definitions d = zero;
        // One nonzero value in one of these places is enough, even a negative one.
        d[size_t(slot)][size_t(column)] = -1;
        EXPECT_TRUE(definitions_accepted(d)) << slot << "," << column;
    }
}

TEST(DefinitionsFile, EntriesThatFitNoOpenedStripAreUnset) {
    const Facts facts = {vol("Master Volume", 0), selector("<MUX>", 1, {"Mic", "Line"})};
    Definitions d{};
    // Each slot starts as the whole of strip 0, which fits, so only the entries changed below can
    // be reported.
    for (auto& slot : d) slot = {0, W};
    d[3] = {1, 1};   // an item of the selector: fits
    d[7] = {1, 2};   // the selector has no item 2
    d[2] = {5, W};   // no strip 5
    d[4] = {0, 0};   // the volume has no items
    d[6] = {-1, U};  // not set stays not set
    d[14] = {99, 99};  // beyond the functions: stored as it stands
    // Slots are listed in ascending order. Slot 6 is absent because it was already unset.
    EXPECT_EQ(unset_unfit_entries(d, facts), (std::vector<int32_t>{2, 4, 7}));
    EXPECT_EQ(d[3][1], 1);
    EXPECT_EQ(d[7][1], U);
    EXPECT_EQ(d[2][1], U);
    EXPECT_EQ(d[4][1], U);
    EXPECT_EQ(d[14][1], 99);
}

}  // namespace
}  // namespace mixer

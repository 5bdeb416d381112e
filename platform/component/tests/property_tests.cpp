/*
 * Tests how a component's properties accept or refuse a set, and which values a property bag
 * keeps. The property tests use a small component and listen to its change signal, so the stored
 * value and the notice are checked together. The bag tests write first and read back after, since
 * a read's result depends on which earlier writes were kept and on the default given to the read
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/component/component.h"
#include "platform/component/property.h"
#include "platform/component/property_bag.h"

namespace platform::component {
namespace {

using basic::Variant;

// One property for each access kind tried, the last with the access left out. The initial values
// differ from those the tests set, so a set that went through shows in the value.
class Gauge : public Component {
public:
    Property<int16_t> Mark{*this, "Mark", 0, Access::RunTimeOnly};
    Property<std::string> CurAction{*this, "CurAction", "", Access::ReadOnly};
    Property<int32_t> LineId{*this, "LineId", 0, Access::DesignTimeOnly};
    Property<std::string> Caption{*this, "Caption", "Label1"};
};

TEST(Property, SetsAreCheckedAgainstAccessAndMode) {
    struct Case {
        const char* property;
        bool design;
        int32_t error;  // 0: the set goes through
    };
    // CurAction is refused in both modes but with different numbers, 382 in design mode and 393 at
    // run time; Mark and LineId are each refused in one mode only.
    const std::vector<Case> cases = {
        {"CurAction", true, 382}, {"CurAction", false, 393}, {"Mark", true, 382},
        {"Mark", false, 0},       {"LineId", true, 0},       {"LineId", false, 393},
        {"Caption", true, 0},     {"Caption", false, 0},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no value from an earlier case can pass for a change.
        Gauge g;
        g.set_design_mode(c.design);
        std::vector<std::string> notices;
        g.property_changes().connect([&](const std::string& key) { notices.push_back(key); });
        const std::string p = c.property;
        int32_t error = 0;
        try {
            if (p == "CurAction") g.CurAction = "FLASH";
            if (p == "Mark") g.Mark = 5;
            if (p == "LineId") g.LineId = 5;
            if (p == "Caption") g.Caption = "FLASH";
        } catch (const basic::Error& e) {
            error = e.number();
        }
        SCOPED_TRACE(p + (c.design ? " in design mode" : " at run time"));
        EXPECT_EQ(error, c.error);
        // Reads all four, though a case sets just one: a refused set must leave no trace anywhere.
        const bool changed = g.CurAction.get() == "FLASH" || g.Mark.get() == 5 || g.LineId.get() == 5 ||
                             g.Caption.get() == "FLASH";
        EXPECT_EQ(changed, c.error == 0);
        // Comparing the whole list also catches a second notice or one with the wrong name.
        EXPECT_EQ(notices, c.error == 0 ? std::vector<std::string>{p} : std::vector<std::string>{});
    }
}

TEST(Property, TheComponentsOwnWritesNeitherCheckNorNotify) {
    Gauge g;
    int notices = 0;
    g.property_changes().connect([&](const std::string&) { ++notices; });
    // By the table above, assigning to CurAction is refused in either mode, so store() getting
    // through shows that it skips the check.
    g.CurAction.store("SCROLL");
    EXPECT_EQ(g.CurAction.get(), "SCROLL");
    EXPECT_EQ(notices, 0);
}

TEST(PropertyBag, MissingKeysReadAsTheReadDefaultAndKeysIgnoreCase) {
    PropertyBag bag;
    EXPECT_EQ(basic::cstr(bag.read("FontName", "Arial")), "Arial");
    bag.write("WaveInStereo", int32_t{2}, int32_t{1});
    EXPECT_EQ(basic::clng(bag.read("waveinstereo", int32_t{1})), 2);
    bag.write("WAVEINSTEREO", int32_t{1}, int32_t{1});  // back to the default: dropped
    // The read below gives 1 whether a 1 is stored or nothing is; only this line shows that the
    // entry went.
    EXPECT_FALSE(bag.contains("WaveInStereo"));
    EXPECT_EQ(basic::clng(bag.read("WaveInStereo", int32_t{1})), 1);
}

TEST(PropertyBag, AValueEqualToTheWrittenDefaultIsNotStored) {
    PropertyBag bag;
    // Read and written defaults may differ: a size of 0 is not stored and reads back as 14.
    bag.write("FontSize", int16_t{0}, int16_t{0});
    EXPECT_EQ(basic::cint(bag.read("FontSize", int16_t{14})), 14);
    bag.write("FontName", "Arial", "");
    bag.write("Caption", "", "");        // equal texts
    bag.write("CurrentX", Variant(), 0);  // Empty equals 0
    bag.write("Tag", "abc", 0);           // a text against a number: different, stored
    bag.write("Enabled", true);           // no written default: always stored
    // Six writes, three kept. The ASSERT ends the test here if the count is off, before entries
    // are indexed.
    ASSERT_EQ(bag.size(), 3u);
    EXPECT_EQ(bag.entries()[0].first, "FontName");
    EXPECT_EQ(bag.entries()[1].first, "Tag");
    EXPECT_EQ(bag.read("Enabled").type(), basic::VarType::Boolean);
}

}  // namespace
}  // namespace platform::component

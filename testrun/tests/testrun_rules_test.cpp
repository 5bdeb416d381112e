// The test run's rule tables: the calibration verdict, the look of a decision code and the
// level-meter image of a segment.
#include <gtest/gtest.h>

#include "platform/basic/colour.h"
#include "testrun/calibration_verdict.h"
#include "testrun/msg_look.h"
#include "testrun/segment_display.h"
#include "testrun/test_run_state.h"

namespace testrun {
namespace {

using platform::basic::Variant;

TEST(CalibrationVerdictTest, TheLastRuleThatHoldsDecides) {
    struct Case {
        Baseline b;
        int32_t text;
    };
    for (const Case& c : {Case{{300, 250, 20, 4}, 37}, Case{{80, 100, 28, 5.5}, 37}, Case{{800, 500, 28, 5.5}, 37},
                          Case{{1300, 250, 20, 4}, 44}, Case{{300, 250, 45, 4}, 45}, Case{{300, 50, 30, 4}, 43},
                          Case{{50, 600, 20, 4}, 42}, Case{{0, 0, 0, 0}, 43}, Case{{300, 250, 20, 5.6}, 39},
                          Case{{900, 250, 20, 4}, 41}, Case{{300, 250, 29, 4}, 38}}) {
        EXPECT_EQ(verdict_text_number(c.b), c.text) << c.b.spt << " " << c.b.spj << " " << c.b.jq << " " << c.b.avj;
    }
    EXPECT_TRUE(baseline_empty({}));
    // One value other than zero is enough for a baseline not to be empty.
    EXPECT_FALSE(baseline_empty({0, 0, 0.5, 0}));
}

class MsgLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is shared by the whole program, so it is cleared before the rows are filled
        // and again after each test.
        state().reset();
        for (int r = 0; r < MessageTable::kRows; ++r) {
            state().MsgTable.caption(r) = "row " + std::to_string(r);
            state().MsgTable.colour(r) = std::to_string(1000 + r);
        }
        // A hexadecimal colour holds blue, green and red from the high byte down, so C0, FF, C0
        // has to come out as rgb(192, 255, 192).
        state().MsgTable.colour(2) = "&H00C0FFC0&";
    }
    void TearDown() override { state().reset(); }
};

TEST_F(MsgLookTest, EveryCodeFindsItsRow) {
    struct Case {
        Variant code;
        std::string caption;
        int32_t colour;  // -7: left as passed
    };
    // Negative codes are mapped: -1 to row 17 and -3 to row 18, while -2 and -4 have fixed
    // captions. A fraction is rounded, 6.6 to row 7, and text holding a number is read as that
    // number. DMSG is treated like -1.
    const std::vector<Case> cases = {
        {Variant(int16_t{-1}), "row 17", 1017},
        {Variant(int16_t{-2}), "-", 1000},
        {Variant(int16_t{-3}), "row 18", 1018},
        {Variant(int16_t{-4}), "-X-", platform::basic::rgb(255, 0, 0)},
        {Variant(int16_t{0}), "row 0", 1000},
        {Variant(int16_t{2}), "row 2", platform::basic::rgb(192, 255, 192)},
        {Variant(int16_t{16}), "row 16", 1016},
        {Variant(int16_t{19}), "row 19", 1019},
        {Variant(int16_t{20}), "", -7},
        {Variant(-5.0), "", -7},
        {Variant(6.6), "row 7", 1007},
        {Variant("7"), "row 7", 1007},
        {Variant("-1"), "row 17", 1017},
        {Variant("DMSG"), "row 17", 1017},
        {Variant(""), "row 17", 1017},
    };
    for (const Case& c : cases) {
        // The colour is passed in and overwritten only when a look is found, so every case starts
        // again from -7, which no row uses.
        Variant colour(int32_t{-7});
        EXPECT_EQ(platform::basic::cstr(GetMsgLook(c.code, colour)), c.caption) << platform::basic::describe(c.code);
        EXPECT_EQ(platform::basic::clng(colour), c.colour) << platform::basic::describe(c.code);
    }
}

// The frames do not rise with the score: 75 gives frame 4 and 85 gives 3. Upper bounds belong to
// the lower band, as 50 gives 9 but 50.5 gives 1, and 120 gives 0 but 120.5 gives 5. For
// calibration codes the lie value is a count added to 9, so 5 gives 14, and an empty value counts
// as zero.
TEST(LampFrameTest, CalibrationCountsUpAndScoresFollowTheMeterTable) {
    struct Case {
        Variant msgx, lie;
        int32_t frame;
    };
    for (const Case& c : {Case{Variant(int16_t{5}), Variant(85.0), 3}, Case{Variant(int16_t{5}), Variant(75.0), 4},
                          Case{Variant(int16_t{5}), Variant(50.0), 9}, Case{Variant(int16_t{5}), Variant(50.5), 1},
                          Case{Variant(int16_t{5}), Variant(120.0), 0}, Case{Variant(int16_t{5}), Variant(120.5), 5},
                          Case{Variant(int16_t{5}), Variant(65.0), 2}, Case{Variant(int16_t{5}), Variant(150.0), 6},
                          Case{Variant(int16_t{5}), Variant(190.0), 7}, Case{Variant(int16_t{5}), Variant(201.0), 8},
                          Case{Variant(int16_t{-1}), Variant(int16_t{0}), 9}, Case{Variant(int16_t{-2}), Variant(int16_t{5}), 14},
                          Case{Variant(int16_t{-3}), Variant(), 9}}) {
        EXPECT_EQ(lamp_frame(c.msgx, c.lie), c.frame) << platform::basic::describe(c.lie);
    }
}

}  // namespace
}  // namespace testrun

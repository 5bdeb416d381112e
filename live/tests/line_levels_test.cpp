#include "live/line_levels.h"

#include <gtest/gtest.h>

namespace live {
namespace {

BufferScan scan_of(std::initializer_list<std::pair<int32_t, int32_t>> frames, const LineLevels& levels = {}) {
    BufferScan scan = levels.begin_buffer();
    int32_t cl, cr;
    for (auto [l, r] : frames) scan.take(l, r, cl, cr);
    return scan;
}

TEST(LineLevels, CoarseScaleIsCoarserOnTheLeft) {
    EXPECT_EQ(BufferScan::coarse_left(200), 0);
    EXPECT_EQ(BufferScan::coarse_left(-200), 0);
    EXPECT_EQ(BufferScan::coarse_left(-255), 0);
    EXPECT_EQ(BufferScan::coarse_left(-256), -1);
    EXPECT_EQ(BufferScan::coarse_right(200), 1);
    EXPECT_EQ(BufferScan::coarse_right(-127), 0);
    EXPECT_EQ(LineLevels::correct(-32768, 0), -32767);
    EXPECT_EQ(LineLevels::correct(32767, -10), 32767);
    EXPECT_EQ(LineLevels::correct(100, 30), 70);
}

TEST(LineLevels, FullDetectionRoundsOffsetsHalfToEven) {
    struct Case {
        int32_t max, min, offset;
    };
    for (const Case c : {Case{101, -98, 2}, Case{100, -95, 2}, Case{7, 0, 4}, Case{-3, -6, -4}}) {
        LineLevels levels;
        levels.detect_full(scan_of({{c.max, c.max}, {c.min, c.min}}));
        EXPECT_EQ(levels.OFFleft, c.offset) << c.max << "/" << c.min;
        EXPECT_EQ(levels.OFFright, c.offset);
        EXPECT_EQ(levels.RangeLeft, c.max - c.min);
        EXPECT_FALSE(levels.DetectPending);
    }
}

TEST(LineLevels, ThresholdIsOneAboveTheCoarseMaximum) {
    LineLevels levels;
    levels.detect_full(scan_of({{1024, 1024}, {-300, -300}}));
    EXPECT_EQ(levels.BGleft, 1 + 4);
    EXPECT_EQ(levels.BGright, 1 + 8);

    // Coarse maximum below the coarse offset: the threshold is 1.
    LineLevels high;
    high.OFFleft = 5120;   // coarse 20
    high.OFFright = 2560;  // coarse 20
    high.detect_full(scan_of({{512, 512}, {0, 0}}, high));
    EXPECT_EQ(high.BGleft, 1);
    EXPECT_EQ(high.BGright, 1);

    // Otherwise the old coarse offset is taken away.
    LineLevels some;
    some.OFFleft = 512;  // coarse 2
    some.detect_full(scan_of({{2048, 0}}, some));
    EXPECT_EQ(some.BGleft, 1 + 8 - 2);
}

TEST(LineLevels, EmptyBufferCountsAsFullSwing) {
    LineLevels levels;
    const BufferScan scan = levels.begin_buffer();
    EXPECT_EQ(scan.left_swing(), 20000);
    EXPECT_EQ(scan.right_swing(), 20000);
    levels.detect_full(scan);
    EXPECT_EQ(levels.OFFleft, 0);
    EXPECT_EQ(levels.OFFright, 0);
    EXPECT_EQ(levels.BGleft, 1);
    EXPECT_EQ(levels.BGright, 1);
}

TEST(LineLevels, LoweringTakesOnlyTheQuieterChannel) {
    LineLevels levels;
    levels.detect_full(scan_of({{3000, 3000}, {-3000, -3000}}));
    bool left = false, right = false;
    levels.lower(scan_of({{1000, 4000}, {-1000, -4000}}), left, right);
    EXPECT_TRUE(left);
    EXPECT_FALSE(right);
    EXPECT_EQ(levels.RangeLeft, 2000);
    EXPECT_EQ(levels.RangeRight, 6000);
    EXPECT_EQ(levels.BGleft, 1 + 3);
    EXPECT_EQ(levels.BGright, 1 + 23);
    // The same swing again changes nothing.
    levels.lower(scan_of({{1000, 0}, {-1000, 0}}), left, right);
    EXPECT_FALSE(left);
}

TEST(LineLevels, PolarityVote) {
    LineLevels levels;
    const BufferScan louder_right = scan_of({{0, 0}, {0, 16}});
    EXPECT_FALSE(levels.vote(louder_right));
    EXPECT_FALSE(levels.vote(louder_right));
    EXPECT_FALSE(levels.vote(louder_right));
    EXPECT_EQ(levels.PolCount, 6);
    EXPECT_TRUE(levels.vote(louder_right));
    EXPECT_EQ(levels.PolCount, 0);
    EXPECT_TRUE(levels.DetectPending);

    // A margin of exactly 15 is no vote.
    EXPECT_FALSE(levels.vote(scan_of({{0, 0}, {0, 15}})));
    EXPECT_EQ(levels.PolCount, 0);

    // Louder left counts down to the floor of -1000.
    const BufferScan louder_left = scan_of({{0, 0}, {100, 0}});
    for (int i = 0; i < 1200; ++i) levels.vote(louder_left);
    EXPECT_EQ(levels.PolCount, -1000);
}

}  // namespace
}  // namespace live

/*
 * Checks how offsets, swings and thresholds for the two channels are worked out from a buffer of
 * samples. A scan is begun from the current levels and takes in the frames; the levels then read
 * the finished scan to detect afresh, to lower a channel or to vote on polarity. Offsets must be
 * set before the scan is begun, because the scan carries their coarse form with it. The last test
 * holds the whole-buffer pass to the results of the frame-by-frame one.
 */
#include "live/line_levels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace live {
namespace {

// A test that sets offsets first must pass the same levels here, or the scan starts with the
// coarse offsets of fresh ones. What take writes back for each frame is dropped.
BufferScan scan_of(std::initializer_list<std::pair<int32_t, int32_t>> frames, const LineLevels& levels = {}) {
    BufferScan scan = levels.begin_buffer();
    int32_t cl, cr;
    for (auto [l, r] : frames) scan.take(l, r, cl, cr);
    return scan;
}

// Left is divided by 256 and right by 128, both towards zero, so -255 gives 0 and -256 gives -1.
// The corrected sample is held within -32767 to 32767: 32767 + 10 stays 32767.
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

// The offset is the midpoint of the extremes: 1.5, 2.5, 3.5 and -4.5 become 2, 2, 4 and -4.
// Rounding halves away from zero would give 3 and -5 for the second and fourth.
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
    // 1024 / 256 = 4 on the left and 1024 / 128 = 8 on the right.
    levels.detect_full(scan_of({{1024, 1024}, {-300, -300}}));
    EXPECT_EQ(levels.BGleft, 1 + 4);
    EXPECT_EQ(levels.BGright, 1 + 8);

    // Coarse maximum below the coarse offset: the threshold is 1.
    LineLevels high;
    high.OFFleft = 5120;   // coarse 20
    high.OFFright = 2560;  // coarse 20
    // 512 is coarse 2 on the left and 4 on the right, both under the old coarse offset of 20.
    high.detect_full(scan_of({{512, 512}, {0, 0}}, high));
    EXPECT_EQ(high.BGleft, 1);
    EXPECT_EQ(high.BGright, 1);

    // Otherwise the old coarse offset is taken away.
    LineLevels some;
    some.OFFleft = 512;  // coarse 2
    some.detect_full(scan_of({{2048, 0}}, some));
    EXPECT_EQ(some.BGleft, 1 + 8 - 2);
}

// With no frames there are no extremes to take a midpoint from, yet detection must still end in
// usable levels: offsets of 0 and the lowest threshold, 1.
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
    // The left swing of 2000 is under the stored 6000, so the left is taken: 1000 / 256 = 3. The
    // right swing of 8000 is not, so its threshold stays at 3000 / 128 = 23, plus 1.
    levels.lower(scan_of({{1000, 4000}, {-1000, -4000}}), left, right);
    EXPECT_TRUE(left);
    EXPECT_FALSE(right);
    EXPECT_EQ(levels.RangeLeft, 2000);
    EXPECT_EQ(levels.RangeRight, 6000);
    EXPECT_EQ(levels.BGleft, 1 + 3);
    EXPECT_EQ(levels.BGright, 1 + 23);
    // The same swing again changes nothing.
    levels.lower(scan_of({{1000, 0}, {-1000, 0}}), left, right);
    // A swing equal to the stored one does not count as quieter. The flag was still true from the
    // first call, so lower has to write false itself.
    EXPECT_FALSE(left);
}

TEST(LineLevels, PolarityVote) {
    LineLevels levels;
    // The right is ahead by 16, just over the margin. Each such vote adds 2 to the count.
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

// The whole-buffer pass gives what frame-by-frame takes give, on buffers short and long
// (every length that leaves a tail after the four-frame steps) with samples at the ends of
// the 16-bit range.
TEST(LineLevels, WholeBufferPassMatchesFrameByFrame) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> any(-32768, 32767);
    for (const int64_t frames : {0, 1, 2, 3, 4, 5, 7, 8, 9, 13, 5500}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<uint8_t> bytes(static_cast<size_t>(frames) * 4);
            std::vector<std::pair<int32_t, int32_t>> pairs;
            for (int64_t f = 0; f < frames; ++f) {
                int32_t l = any(random), r = any(random);
                if (round % 4 == 1) l /= 700, r /= 900;  // near the centre, where rises come often
                // The left minimum comes every third frame, so it moves through all four places of
                // a four-frame step.
                if (round % 4 == 2) l = f % 3 == 0 ? -32768 : 32767, r = f % 2 == 0 ? 32767 : -32768;
                pairs.emplace_back(l, r);
                for (int b = 0; b < 2; ++b) {
                    // Low byte first, left before right: -32768 is stored as 00 80.
                    bytes[static_cast<size_t>(f * 4 + b)] = static_cast<uint8_t>(static_cast<uint16_t>(l) >> (8 * b));
                    bytes[static_cast<size_t>(f * 4 + 2 + b)] = static_cast<uint8_t>(static_cast<uint16_t>(r) >> (8 * b));
                }
            }
            LineLevels levels;
            // Offsets of both signs, set before either scan is begun: coarse 11 on the left and -7
            // on the right.
            levels.OFFleft = 3000, levels.OFFright = -1000;
            BufferScan by_frame = levels.begin_buffer();
            int32_t cl, cr;
            for (auto [l, r] : pairs) by_frame.take(l, r, cl, cr);
            BufferScan whole = levels.begin_buffer();
            // The whole-buffer road needs both calls to fill the figures that take gathers in one.
            whole.take_frames(bytes.data(), frames);
            whole.count_rises(bytes.data(), frames);
            const auto figures = [](const BufferScan& s) {
                return std::vector<int32_t>{s.raw_max_left,     s.raw_min_left,     s.raw_max_right,  s.raw_min_right,
                                            s.coarse_max_left,  s.coarse_min_left,  s.coarse_max_right,
                                            s.coarse_min_right, s.rise_left,        s.rise_right,     s.coarse_off_left,
                                            s.coarse_off_right};
            };
            ASSERT_EQ(figures(whole), figures(by_frame)) << frames << " frames, round " << round;
        }
    }
}

}  // namespace
}  // namespace live

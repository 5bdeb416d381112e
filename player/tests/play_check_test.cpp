/*
 * Checks the figures of QuickCheck and its helper functions against small hand-worked inputs. The
 * first tests call the helpers directly; later ones build an 8-bit buffer around the silence level
 * 128, run it through the check and read what the PlayCheck object keeps in its state. That state
 * outlives a call, so tests start from a new PlayCheck, and the last one reuses an object on
 * purpose.
 */
#include "player/play_check.h"

#include <gtest/gtest.h>

#include <cmath>

namespace player {
namespace {

using platform::basic::Variant;

struct Outputs {
    // The marker text shows whether a check wrote to an output; a run that gives no result must
    // leave it in place.
    Variant BG, offset, stress = "untouched", excite = "untouched", cog = "untouched";
};

// Passes the last index, 11000 for the 11001-byte buffers here, narrowed to int16_t, so a buffer
// may hold at most 32768 bytes.
Variant check(PlayCheck& pc, const std::vector<uint8_t>& buf, Outputs& o) {
    return pc.QuickCheck(buf, int16_t(buf.size() - 1), o.BG, o.offset, o.stress, o.excite, o.cog);
}

TEST(JumpStatsTest, WorkedExample) {
    JumpHistogram h{};
    h[2] = 1;
    h[3] = 4;
    h[4] = 2;
    h[6] = 5;
    const JumpStats s = jump_stats(h);
    EXPECT_EQ(s.total, 12);
    EXPECT_EQ(s.weighted, 52);
    EXPECT_NEAR(s.avg, 4.333333, 1e-6);
    EXPECT_EQ(s.first, 5);
    EXPECT_EQ(s.LJsum, 5);
    EXPECT_NEAR(s.jq, 33.666667, 1e-6);
    EXPECT_NEAR(std::sqrt(s.jq), 5.8023, 1e-4);
    EXPECT_EQ(s.mode, 6);
    EXPECT_EQ(s.most, 5);

    // No jump of length 2: every counted jump adds its count times (length - 2).
    JumpHistogram g{};
    g[3] = 2;
    g[5] = 1;
    EXPECT_EQ(jump_stats(g).first, 2);
    EXPECT_EQ(jump_stats(g).LJsum, 2 * 1 + 1 * 3);
}

TEST(SegmentSummaryTest, EightSegmentsDropsAndRates) {
    const std::vector<SegmentCounts> seg{{0, 0}, {5, 2}, {3, 2}, {4, 1}, {4, 3}, {2, 0}, {6, 1}, {1, 1}, {1, 0}};
    const SegmentSummary s = segment_summary(seg, 8, 1250);
    // Falls between neighbouring segments 1 to 8, counted in each column: 5 to 3, 4 to 2, 6 to 1,
    // then 2 to 1, 3 to 0, 1 to 0. Six falls over 8 segments give SOS 0.75.
    EXPECT_EQ(s.drops, 6);
    EXPECT_EQ(s.SOS, 0.75);
    EXPECT_EQ(s.SPT, 7);
    EXPECT_EQ(s.SPJ, 3);
}

TEST(BarValuesTest, TopsOfTheThreeBars) {
    const BarValues v = bar_values(25, 150, 90);
    // Stress 25 comes back as 250, so its top is at 300 - 250 = 50; 150 and 90 come back
    // unchanged.
    EXPECT_EQ(300 - v.stress, 50);
    EXPECT_EQ(300 - v.excite, 150);
    EXPECT_EQ(300 - v.cog, 210);
}

TEST(QuickCheckTest, SilenceGivesNoResultAndLeavesTheOutputs) {
    PlayCheck pc;
    bool moved = false;
    pc.move_bars = [&](const BarValues&) { moved = true; };
    Outputs o;
    EXPECT_TRUE(check(pc, std::vector<uint8_t>(11001, 128), o).is_empty());
    EXPECT_EQ(pc.state().PlayCount, 0);
    EXPECT_EQ(o.stress.as_string(), "untouched");
    EXPECT_FALSE(moved);
}

// Voiced bytes at 1..voiced (a peak, a trough and a flat run, over and over), silence after.
std::vector<uint8_t> stretch(int voiced) {
    std::vector<uint8_t> b(11001, 128);
    static const uint8_t pattern[] = {138, 158, 138, 98, 78, 98, 148, 148, 148, 148, 148, 148};
    for (int i = 1; i <= voiced; ++i) b[size_t(i)] = pattern[i % 12];
    return b;
}

TEST(QuickCheckTest, AStretchOf1600SamplesIsSkippedAndOneOf1601Used) {
    // A stretch carries the 1000 quiet bytes that end it.
    Outputs o;
    PlayCheck skipped;
    check(skipped, stretch(600), o);
    EXPECT_EQ(skipped.state().PlayCount, 0);
    PlayCheck used;
    check(used, stretch(601), o);
    EXPECT_EQ(used.state().PlayCount, 1601);
    EXPECT_EQ(used.state().PlaySegLen, 200);
}

TEST(QuickCheckTest, AVoicedSecondCollects10001SamplesInEightSegments) {
    PlayCheck pc;
    Outputs o;
    check(pc, stretch(11000), o);
    EXPECT_EQ(pc.state().PlayCount, 10001);
    EXPECT_EQ(pc.state().PlaySegLen, 1250);
    EXPECT_EQ(pc.segment_starts(), (std::vector<int32_t>{1, 1251, 2501, 3751, 5001, 6251, 7501, 8751}));
    // Normalised to a peak of 128: the pattern's 30 and -50 become 76 and -128.
    EXPECT_EQ(pc.state().PlayBuf[0], 76);
    // The largest swing, 50, scales to 128, so 30 * 128 / 50 = 76.8 is cut to 76.
    EXPECT_EQ(pc.state().PlayBuf[3], -128);
}

TEST(ScanTest, AMultipleOfEightGivesSevenSegments) {
    PlayCheck pc;
    pc.state().PlayCount = 10000;
    pc.scan_TJ();
    EXPECT_EQ(pc.state().PlaySegLen, 1250);
    // An eighth segment from 8751 would reach 10001, one past the 10000 samples, so it is absent.
    EXPECT_EQ(pc.segment_starts(), (std::vector<int32_t>{1, 1251, 2501, 3751, 5001, 6251, 7501}));
}

TEST(QuickCheckTest, AMeanJumpOf17FailsTheCheck) {
    // Blocks of 19 equal samples: 17 flat windows in a row, then an edge.
    std::vector<uint8_t> b(11001, 128);
    for (size_t i = 1; i < b.size(); ++i) b[i] = (i / 19) % 2 ? 178 : 78;
    PlayCheck pc;
    Outputs o;
    EXPECT_TRUE(check(pc, b, o).is_empty());
    EXPECT_EQ(pc.state().PlayCount, 10001);
    EXPECT_EQ(pc.state().PlayAVJ, 0);
    EXPECT_EQ(o.stress.as_string(), "untouched");
}

TEST(QuickCheckTest, TheSameSoundScansTheSameWhateverCameBefore) {
    // A first check leaves a peak where a later short stretch's last windows look.
    std::vector<uint8_t> first(11001, 148);
    // These bytes lie just past the 1601 samples of the second check, where leftovers could add a
    // peak to its scan.
    first[1602] = 138;
    first[1603] = 178;
    first[1604] = 138;
    PlayCheck reused, fresh;
    Outputs o;
    check(reused, first, o);
    check(reused, stretch(601), o);
    check(fresh, stretch(601), o);
    EXPECT_EQ(reused.state().PlayCount, 1601);
    // Guards the comparisons below, which would also hold if both scans found nothing.
    EXPECT_GT(fresh.state().PlaySPT, 0);
    EXPECT_EQ(reused.state().PlaySPT, fresh.state().PlaySPT);
    EXPECT_EQ(reused.state().PlaySPJ, fresh.state().PlaySPJ);
    EXPECT_EQ(reused.state().PlaySOS, fresh.state().PlaySOS);
}

}  // namespace
}  // namespace player

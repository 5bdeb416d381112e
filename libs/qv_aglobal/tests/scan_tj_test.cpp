#include "libs/qv_aglobal/tests/scan_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace libs::qv_aglobal::test {
namespace {

// One bump in the middle of each 100-sample segment whose crest triple is at least `level`.
// The segments from the second on then hold one thorn each exactly when level > T.
double spt_with_crest_level(int level) {
    std::vector<size_t> at;
    for (size_t k = 1; k < 1000; k += 100) at.push_back(k + 50);
    auto rec = make_record(bumps(1000, at, level - 4));
    Results r;
    EXPECT_EQ(scan(*rec, 100, r), 0);
    return r.spt;
}

struct ThresholdCase {
    double threshold;
    int T;
};

TEST(ScanTjThreshold, CutTowardZeroAndWrappedToASignedByte) {
    const ThresholdCase cases[] = {{3.0, 3}, {3.9, 3}, {-2.5, -2}, {300, 44}, {-300, -44}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        set_vorn(c.threshold);
        EXPECT_EQ(spt_with_crest_level(c.T + 1), 61);  // 6000 * 1 / 100 + 1
        EXPECT_EQ(spt_with_crest_level(c.T), 1);
    }
}

TEST(ScanTjThreshold, IsZeroBeforeAnySetVorn) {
    // A fresh process: the threshold is process-wide and other tests set it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(spt_with_crest_level(1) == 61 && spt_with_crest_level(0) == 1 ? 0 : 1),
                testing::ExitedWithCode(0), "");
}

TEST(ScanTj, RecordWithoutSamplesReturns1001AndWritesNoResult) {
    for (int32_t count : {0, -5}) {
        SCOPED_TRACE(count);
        auto rec = make_record({});
        rec->count = count;
        std::fill(std::begin(rec->hist), std::end(rec->hist), 9.0);
        std::memset(static_cast<void*>(rec.get()), 0xAB, 16);
        Results r;
        EXPECT_EQ(scan(*rec, 0, r), 1001);
        for (double v : {r.spt, r.spj, r.jq, r.avj, r.sos, r.lj}) EXPECT_EQ(v, -7);
        for (double h : rec->hist) EXPECT_EQ(h, 0);
        for (uint8_t b : rec->reserved0) EXPECT_EQ(b, 0);
        for (uint8_t b : rec->reserved8) EXPECT_EQ(b, 0);
        EXPECT_EQ(status_of(*rec), "No. of samples not transmitted !");
    }
}

struct WalkCase {
    int32_t count;    // what the record claims; samples beyond 20500 do not exist
    int32_t segLen;
    int segments;
};

// Every segment of a zigzag is non-empty, so the trend text has one character per segment
// from the second on.
TEST(ScanTj, SegmentWalk) {
    set_vorn(-128);
    const WalkCase cases[] = {
        {1000, 100, 9},     // starts 1, 101, ..., 801
        {1001, 100, 10},    // the last segment reads one sample past the count
        {700, 0, 2},        // 0 selects 300
        {300, 0, 0},        // no room for a segment
        {20500, 2050, 9},
        {20500, 3000, 6},   // starts 1, 3001, ..., 15001
        {30000, 3000, 6},   // a count above the capacity is read as 20500
        {20500, 6833, 3},   // the last triple would reach samples[20501]
        {20500, 10, 101},   // the segment table stops at 101
        {20500, -40, 68},   // a negative length selects 300 too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " / " << c.segLen);
        auto rec = make_record(zigzag(std::min(c.count, 20500)));
        rec->count = c.count;
        Results r;
        ASSERT_EQ(scan(*rec, c.segLen, r), 0);
        EXPECT_EQ(std::strlen(rec->pattern), static_cast<size_t>(std::max(c.segments - 1, 0)));
        EXPECT_TRUE(std::isfinite(r.spt) && std::isfinite(r.sos));
    }
}

struct EmptyCase {
    const char* name;
    std::vector<double> samples;
    int32_t segLen;
};

// No non-empty segment from the second on: the means and SOS are zeros, not 0 / 0.
TEST(ScanTj, NoUsableSegmentGivesZeros) {
    set_vorn(-128);
    const EmptyCase cases[] = {
        {"all samples equal", std::vector<double>(1000, 5.0), 100},
        {"a single segment", zigzag(500), 300},
        {"no segment at all", zigzag(200), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = make_record(c.samples);
        Results r;
        ASSERT_EQ(scan(*rec, c.segLen, r), 0);
        EXPECT_EQ(r.spt, 1);
        EXPECT_EQ(r.spj, 1);
        EXPECT_EQ(r.sos, 0);
        EXPECT_EQ(r.lj, 0);
        EXPECT_EQ(r.avj, 0);
        EXPECT_EQ(r.jq, 0);
        EXPECT_STREQ(rec->pattern, "");
        EXPECT_EQ(status_of(*rec), "0.000000 flics. Thorns & Jumps scan completed O.K");
    }
}

TEST(ScanTj, SosOfOneHalfWithTrendAndSegmentTotals) {
    set_vorn(0);
    // Thorns per 1000-sample segment: 2, 1, 2, 1, ... Segments 2..9 decrease four times.
    std::vector<size_t> at;
    for (int seg = 0; seg < 9; ++seg) {
        const size_t k = 1 + 1000 * seg;
        if (seg % 2 == 0) {
            at.push_back(k + 300);
            at.push_back(k + 600);
        } else {
            at.push_back(k + 500);
        }
    }
    auto rec = make_record(bumps(10000, at, 10));
    rec->segTotals[8] = 42;  // beyond the last segment: left alone
    Results r;
    ASSERT_EQ(scan(*rec, 1000, r), 0);
    EXPECT_EQ(r.sos, 0.5);
    EXPECT_EQ(status_of(*rec), "0.500000 flics. Thorns & Jumps scan completed O.K");
    EXPECT_STREQ(rec->pattern, "+-+-+-+-");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rec->segTotals[i], i % 2 ? 2 : 1) << i;
    EXPECT_EQ(rec->segTotals[8], 42);
    EXPECT_EQ(r.spt, 10);  // 6000 * 1.5 / 1000 + 1
    EXPECT_EQ(r.spj, 1);
    EXPECT_EQ(r.avj, 0);
}

TEST(ScanTj, RescanOfTheSameRecordStartsAFreshTrend) {
    set_vorn(-128);
    auto rec = make_record(zigzag(1000));
    Results r;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(scan(*rec, 100, r), 0);
    EXPECT_EQ(std::strlen(rec->pattern), 8u);
}

struct JumpCase {
    size_t block;     // flat runs are block - 4 long
    int32_t maxJump;  // 0 selects 50; above 100 stops at 100
    bool counted;
};

TEST(ScanTj, JumpLengthsHistogramAndStatistics) {
    set_vorn(0);
    const JumpCase cases[] = {
        {54, 0, true},     // run of 50
        {55, 0, false},    // run of 51: no jump and no histogram entry
        {104, 200, true},  // run of 100, the histogram's last length
        {105, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        const size_t L = 10 * c.block, n = 10 * L, run = c.block - 4;
        auto rec = make_record(blocks(n, c.block));
        Results r;
        ASSERT_EQ(scan(*rec, static_cast<int32_t>(L), r, 0, c.maxJump), 0);
        // Ten runs end in each of the nine segments.
        const double runs = c.counted ? 90 : 0;
        for (size_t len = 0; len < 101; ++len) {
            EXPECT_EQ(rec->hist[len], len == run ? runs / (n * 5000.0) : 0.0) << len;
        }
        EXPECT_EQ(r.avj, c.counted ? static_cast<double>(run) : 0.0);
        EXPECT_EQ(rec->avj, r.avj);
        EXPECT_EQ(r.spj, c.counted ? std::floor(6000.0 / c.block) + 1 : 1);
        // One length only, the mode, above 4: A = H * H / 2. Gap sum 90 * (run - 2).
        EXPECT_DOUBLE_EQ(r.jq, runs / std::sqrt(2.0));
        EXPECT_EQ(rec->jq, r.jq);
        EXPECT_EQ(r.lj, std::floor(std::sqrt(runs * (static_cast<double>(run) - 2))));
        EXPECT_EQ(r.sos, 0);
        EXPECT_EQ(r.spt, 1);
    }
}

// Settings out of range select the defaults or stop at the histogram's end.
TEST(ScanTj, SettingsOutOfRangeAreSafe) {
    set_vorn(-128);
    const struct {
        int32_t minJump, maxJump, segLen;
    } cases[] = {{-5, -5, INT32_MIN}, {INT32_MAX, INT32_MAX, INT32_MAX}, {1, 1000, 1}, {60, 10, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minJump << " " << c.maxJump << " " << c.segLen);
        auto rec = make_record(blocks(20500, 30));
        Results r;
        ASSERT_EQ(scan(*rec, c.segLen, r, c.minJump, c.maxJump), 0);
        for (double v : {r.spt, r.spj, r.jq, r.avj, r.sos, r.lj}) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(ScanTj, SmoothsTheRecordInPlaceOverThreePoints) {
    auto rec = make_record({0, 3, 9, 3, -7, 2});
    Results r;
    scan(*rec, 0, r);
    const double expected[] = {4, 5, 1, 0, -7, 2};  // the last two keep their values
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rec->samples[i], expected[i]) << i;
}

}  // namespace
}  // namespace libs::qv_aglobal::test

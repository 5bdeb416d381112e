// Addressing, thorn and run rules of the shared thorns-and-jumps measurement, on unsmoothed
// input (the Vorn layers' form).
#include "analysis/thorns_jumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/basic/rounding.h"

namespace analysis {
namespace {

// The walk as the rules state it: three positions rounded and looked up at every step, and
// the five comparisons of a thorn for each level on its own.
ThornsJumpsWalk plain_walk(const std::vector<int16_t>& x, int32_t n, const std::vector<int32_t>& levels) {
    ThornsJumpsWalk w;
    auto at = [&](double q) { return x[static_cast<size_t>(platform::basic::round_half_even(q))]; };
    const double S = n / 10.0;
    int32_t r = 0;
    int seg = 0;
    for (double p = 1.0; p <= n - S; p += S) {
        if (++seg > kScanSegments) break;
        for (double q = p; q <= p + S; q += 1.0) {
            const int32_t a = at(q), b = at(q + 1.0), c = at(q + 2.0);
            for (size_t l = 0; l < levels.size(); ++l) {
                const int32_t T = levels[l];
                if (a < b && b > c && a > T && b > T && c > T) ++w.thorns[l][static_cast<size_t>(seg)];
                if (a > b && b < c && a < -T && b < -T && c < -T) ++w.thorns[l][static_cast<size_t>(seg)];
            }
            if (b - 3 < a && a < b + 3 && b - 3 < c && c < b + 3) {
                ++r;
                continue;
            }
            if (2 <= r && r <= 50) ++w.jumps[static_cast<size_t>(seg)];
            if (r <= 100) ++w.hist[static_cast<size_t>(r)];
            r = 0;
        }
    }
    return w;
}

ThornsJumpsResult scan(const std::vector<int16_t>& x, int32_t T = 3) {
    return scan_thorns_and_jumps(x, static_cast<int32_t>(x.size()), T, 2, 50);
}

TEST(ThornsJumpsTest, NonIntegerWindowSharesTheBoundarySample) {
    // n = 251, S = 25.1: position 26 (end of segment 1) and 26.1 (start of segment 2) both
    // read x(26), so a thorn there counts in both segments.
    std::vector<int16_t> x(251, 0);
    x[26] = 10;
    x[27] = 20;
    x[28] = 15;
    const auto r = scan(x);
    EXPECT_DOUBLE_EQ(r.window, 25.1);
    EXPECT_EQ(r.spt, 240);  // two thorns over two non-empty segments: floor(6000 / 25.1) + 1
    EXPECT_EQ(r.spj, 120);  // the zero run before the thorn is a jump in segment 1 only
    EXPECT_DOUBLE_EQ(r.sos, 0.5);
}

TEST(ThornsJumpsTest, IntegerWindowExaminesSegmentStartsTwiceAndNeverTheLastTenth) {
    std::vector<int16_t> x(1000, 0);
    x[101] = 10;  // triple at position 101, the last of segment 1 and the first of segment 2
    x[102] = 20;
    x[103] = 15;
    const auto r = scan(x);
    for (int i = 904; i < 1000; ++i) x[static_cast<size_t>(i)] = (i % 2) ? 90 : 10;
    const auto r2 = scan(x);
    EXPECT_EQ(r.spt, 61);  // 2 thorns over 2 segments of 100: floor(6000 * 1 / 100) + 1
    EXPECT_EQ(r2.spt, r.spt);
    EXPECT_EQ(r2.spj, r.spj);
    EXPECT_EQ(r2.hist, r.hist);
}

TEST(ThornsJumpsTest, HalfPositionsRoundToEvenSoAlternateSegmentsRepeatASample) {
    // n = 1235, S = 123.5: segments 2, 4, 6 and 8 start on .5 positions, where each triple
    // reads one sample twice (124.5 -> x124, x126, x126) and so never holds a thorn.
    std::vector<int16_t> x(1235);
    for (size_t i = 0; i < x.size(); ++i) x[i] = (i % 2) ? 20 : 10;
    const auto r = scan(x);
    EXPECT_EQ(r.spt, 3013);  // 62 thorns in each of segments 1, 3, 5, 7, 9: floor(6000 * 62 / 123.5) + 1
    EXPECT_DOUBLE_EQ(r.sos, 0.0);
}

TEST(ThornsJumpsTest, ThornNeedsAStrictExtremeBeyondTheThreshold) {
    struct Case {
        int16_t a, b, c;
        int32_t T;
        bool thorn;
    } cases[] = {
        {10, 20, 15, 3, true},   {2, 20, 15, 3, false},    {10, 20, 20, 3, false},
        {-10, -20, -15, 3, true}, {-10, -20, -2, 3, false}, {10, 12, 10, 3, true},
        {6, 20, 15, 5, true},    {6, 20, 15, 8, false},    {-9, -20, -12, 8, true},
        {-9, -20, -12, 11, false},
    };
    for (const auto& k : cases) {
        std::vector<int16_t> x(1000, 0);
        x[50] = k.a;
        x[51] = k.b;
        x[52] = k.c;
        EXPECT_EQ(scan(x, k.T).spt, k.thorn ? 61 : 1) << k.a << "," << k.b << "," << k.c << " T=" << k.T;
    }
}

TEST(ThornsJumpsTest, OnlyRunsOfTwoToFiftyAreJumpsButTheHistogramKeepsUpToAHundred) {
    // Alternating +-50 is never flat; a block of zeros of length z gives one run of z - 2.
    struct Case {
        int run;
        int16_t spj;
        double avj;
        int16_t jq;
    } cases[] = {
        {1, 1, 0, 0}, {2, 31, 2, 0}, {50, 31, 50, 1}, {51, 1, 0, 1}, {100, 1, 0, 1}, {101, 1, 0, 0},
    };
    for (const auto& k : cases) {
        std::vector<int16_t> x(2000);  // S = 200: the run lies inside segment 2
        for (size_t i = 0; i < x.size(); ++i) x[i] = (i % 2) ? 50 : -50;
        for (int i = 0; i < k.run + 2; ++i) x[static_cast<size_t>(205 + i)] = 0;
        const auto r = scan(x);
        EXPECT_EQ(r.spj, k.spj) << "run " << k.run;
        EXPECT_DOUBLE_EQ(r.avj, k.avj) << "run " << k.run;
        EXPECT_EQ(r.jq, k.jq) << "run " << k.run;
        if (k.run <= 100) {
            EXPECT_EQ(r.hist[static_cast<size_t>(k.run)], 1) << "run " << k.run;
        }
    }
}

TEST(ThornsJumpsTest, RunSpanningASegmentBoundaryCountsOnceInTheLaterSegment) {
    std::vector<int16_t> x(1000);
    for (size_t i = 0; i < x.size(); ++i) x[i] = (i % 2) ? 50 : -50;
    for (int i = 90; i < 112; ++i) x[static_cast<size_t>(i)] = 0;  // flat positions 90..109
    const auto r = scan(x);
    EXPECT_EQ(r.hist[21], 1);  // position 101 ends segment 1 and starts segment 2: counted twice
    EXPECT_EQ(r.spj, 61);            // one jump over one non-empty segment
    EXPECT_DOUBLE_EQ(r.sos, 0.0);    // segment 2 only: nothing before it to fall from
}

// The walk carries samples from one position to the next and counts all levels at once; it
// must count exactly what the plain rules count, for every window fraction.
TEST(ThornsJumpsTest, OneWalkForSeveralLevelsCountsWhatThePlainRulesCount) {
    const std::vector<int32_t> levels = {3, 5, 8, 11};
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<int16_t> x(kMaxScanSamples + 1);
    // Voice-like: a wandering level with flat stretches, peaks and troughs of every height.
    int32_t v = 0;
    for (auto& s : x) {
        const uint32_t k = next() >> 24;
        if (k > 60) v += static_cast<int32_t>(next() % 15) - 7;
        v = std::clamp(v, -127, 127);
        s = static_cast<int16_t>(v);
    }
    std::vector<int32_t> counts;
    for (int32_t n = kMinScanSamples; n <= 3000; ++n) counts.push_back(n);
    for (int32_t n = 3001; n <= kMaxScanSamples; n += 97) counts.push_back(n);
    counts.push_back(kMaxScanSamples);
    for (int32_t n : counts) {
        const auto want = plain_walk(x, n, levels);
        const auto got = walk_thorns_and_jumps(x, n, levels, 2, 50);
        ASSERT_EQ(got.hist, want.hist) << "n = " << n;
        ASSERT_EQ(got.jumps, want.jumps) << "n = " << n;
        ASSERT_EQ(got.thorns, want.thorns) << "n = " << n;
    }
}

}  // namespace
}  // namespace analysis

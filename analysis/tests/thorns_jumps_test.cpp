// Addressing, thorn and run rules of the shared thorns-and-jumps measurement, on unsmoothed
// input (the Vorn layers' form).
#include "analysis/thorns_jumps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/basic/rounding.h"

namespace analysis {
namespace {

// The walk as the rules state it: three positions rounded and looked up at every step, and
// the five comparisons of a thorn for each level on its own.
ThornsJumpsWalk plain_walk(const std::vector<int16_t>& x, int32_t n, const std::vector<int32_t>& levels,
                           int32_t min_jump = 2, int32_t max_jump = 50) {
    ThornsJumpsWalk w;
    auto at = [&](double q) { return x[static_cast<size_t>(platform::basic::round_half_even(q))]; };
    const double S = n / 10.0;
    int32_t r = 0;
    int seg = 0;
    for (double p = 1.0; p <= n - S; p += S) {
        if (++seg > kScanSegments) break;
        for (double q = p; q <= p + S; q += 1.0) {
            const int32_t a = at(q), b = at(q + 1.0), c = at(q + 2.0);
            for (size_t l = 0; l < std::min(levels.size(), static_cast<size_t>(kMaxThornLevels)); ++l) {
                const int32_t T = levels[l];
                if (a < b && b > c && a > T && b > T && c > T) ++w.thorns[l][static_cast<size_t>(seg)];
                if (a > b && b < c && a < -T && b < -T && c < -T) ++w.thorns[l][static_cast<size_t>(seg)];
            }
            if (b - 3 < a && a < b + 3 && b - 3 < c && c < b + 3) {
                ++r;
                continue;
            }
            if (min_jump <= r && r <= max_jump) ++w.jumps[static_cast<size_t>(seg)];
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

// Inputs that reach the corners the walk's fast stretches must get right.
struct Signal {
    const char* name;
    std::vector<int16_t> x;
};

std::vector<Signal> corner_signals() {
    uint32_t seed = 777;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    const size_t size = kMaxScanSamples + 1;
    std::vector<Signal> out;

    // Samples at and next to the ends of the range, where a difference or a negated sample
    // leaves 16 bits, with repeats so that flat triples and equal neighbours occur too.
    const int16_t corners[] = {-32768, -32767, -32766, -32765, 32764, 32765, 32766, 32767, -3, -2, -1, 0, 1, 2, 3};
    std::vector<int16_t> extremes(size);
    for (size_t i = 0; i < size; ++i) {
        extremes[i] = (i > 0 && next() % 3 == 0) ? extremes[i - 1] : corners[next() % std::size(corners)];
    }
    out.push_back({"extremes", std::move(extremes)});

    // Stretches of 1..300 samples drifting by at most one step of 2, between steps of 3 or
    // more: flat runs of every length up to well over 100, many running over segment ends.
    std::vector<int16_t> flats(size);
    int32_t v = 0;
    for (size_t i = 0; i < size;) {
        const size_t len = 1 + next() % 300;
        for (size_t k = 0; k < len && i < size; ++k, ++i) {
            if (next() % 8 == 0) v += static_cast<int32_t>(next() % 3) - 1;
            flats[i] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
        }
        const int32_t steps[] = {3, -3, 4, 50, -50, 40000, -40000};
        v = std::clamp(v + steps[next() % std::size(steps)], -32768, 32767);
    }
    out.push_back({"long flat runs", std::move(flats)});

    // A thorn at every other position of every height, broken by short flat stretches.
    std::vector<int16_t> alternating(size);
    for (size_t i = 0; i < size; ++i) {
        const int32_t h = static_cast<int32_t>(next() % 40);
        alternating[i] = static_cast<int16_t>(next() % 50 == 0 ? 0 : (i % 2 ? h : -h));
    }
    out.push_back({"alternating", std::move(alternating)});
    return out;
}

// Counts where positions end in exactly .5 (n ending in 5), where a segment crosses a power
// of two, the smallest and largest, and a spread between; every count to 3000 or every 7th.
std::vector<int32_t> corner_counts(bool every) {
    std::vector<int32_t> counts;
    for (int32_t n = kMinScanSamples; n <= 3000; n += every ? 1 : 7) counts.push_back(n);
    for (int32_t n = 3005; n <= kMaxScanSamples; n += 250) counts.push_back(n);
    for (int32_t n = 3001; n <= kMaxScanSamples; n += 211) counts.push_back(n);
    for (int32_t n : {4095, 4096, 4097, 8190, 8191, 8192, 8193, 16383, 16384, 16385, 20495, kMaxScanSamples}) {
        counts.push_back(n);
    }
    return counts;
}

TEST(ThornsJumpsTest, CornerInputsCountWhatThePlainRulesCount) {
    struct Setting {
        std::vector<int32_t> levels;
        int32_t min_jump, max_jump;
        bool every_count;
    } settings[] = {
        {{3, 5, 8, 11}, 2, 50, true},
        {{-32769, -32768, 32766, 32767}, 0, 100, false},
        {{std::numeric_limits<int32_t>::min() + 1, -1, 0, std::numeric_limits<int32_t>::max()}, -5, 200, false},
        {{0, 20, 39}, 5, 3, false},  // no length counts as a jump
        {{7}, 1, 1, false},
        {{}, 100, 101, false},
    };
    for (const auto& sig : corner_signals()) {
        for (const auto& set : settings) {
            for (int32_t n : corner_counts(set.every_count)) {
                const auto want = plain_walk(sig.x, n, set.levels, set.min_jump, set.max_jump);
                const auto got = walk_thorns_and_jumps(sig.x, n, set.levels, set.min_jump, set.max_jump);
                const auto where = testing::Message() << sig.name << ", n = " << n << ", " << set.levels.size()
                                                      << " levels, jumps " << set.min_jump << ".." << set.max_jump;
                ASSERT_EQ(got.hist, want.hist) << where;
                ASSERT_EQ(got.jumps, want.jumps) << where;
                ASSERT_EQ(got.thorns, want.thorns) << where;
            }
        }
    }
}

}  // namespace
}  // namespace analysis

#include "analysis/thorns_jumps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/analysis_shared.h"
#include "platform/basic/rounding.h"

namespace analysis {

using platform::basic::cint;
using platform::basic::floor16;
using platform::basic::int_floor;

namespace {
constexpr int kSegments = kScanSegments;
constexpr int kFlatTolerance = 3;  // fixed, independent of the thorn level
}  // namespace

bool admit_scan_count(int32_t& count) {
    auto& sh = shared();
    if (count < kMinScanSamples) {
        sh.ScanStatus = "No. of samples not transmitted !";
        return false;
    }
    if (count > kMaxScanSamples) count = kMaxScanSamples;
    sh.ScanWindow = static_cast<double>(count) / 10.0;
    return true;
}

namespace {

// The walk for a fixed number of thorn levels.
template <size_t levels>
ThornsJumpsWalk walk_levels(std::span<const int16_t> x, int32_t n, const int32_t* thorn_levels, int32_t min_jump,
                            int32_t max_jump) {
    ThornsJumpsWalk w;
    auto& h = w.hist;
    const double S = static_cast<double>(n) / 10.0;
    int32_t r = 0;  // flat-run length, carried over segment boundaries

    // Positions are at least 1 and far below 2^52, where adding and taking away 2^52 is
    // exactly round_half_even: the sum keeps no fraction and rounds a half to even.
    auto at = [&](double pos) {
        constexpr double kNoFraction = 4503599627370496.0;
        return static_cast<int32_t>(x[static_cast<size_t>((pos + kNoFraction) - kNoFraction)]);
    };

    // Segment and position starts are running sums: the results depend on that accumulation.
    // Within a segment the walk carries its triple on: the next position is this one's q + 1,
    // the very sum this one looked up its middle sample at, so that sample becomes the next
    // first one; and the next middle position, (q + 1) + 1, is this one's q + 2 but for a
    // last-bit rounding, which the comparison catches. One new sample per position.
    const double last_start = static_cast<double>(n) - S;
    int seg = 0;
    for (double p = 1.0; p <= last_start; p += S) {
        if (++seg > kSegments) break;
        std::array<int32_t, kMaxThornLevels> seg_thorns{};
        int32_t seg_jumps = 0;
        const double q_end = p + S;
        double q = p;
        double c_pos = q + 2.0;
        int32_t a = at(q), b = at(q + 1.0), c = at(c_pos);
        while (q <= q_end) {
            // How far beyond the levels the outer samples of a peak or trough reach.
            int32_t reach = std::numeric_limits<int32_t>::min();
            if (a < b && b > c) reach = std::min(a, c);
            else if (a > b && b < c) reach = -std::max(a, c);
            for (size_t l = 0; l < levels; ++l) seg_thorns[l] += reach > thorn_levels[l] ? 1 : 0;
            const bool flat = b - kFlatTolerance < a && a < b + kFlatTolerance &&
                              b - kFlatTolerance < c && c < b + kFlatTolerance;
            if (flat) {
                ++r;
            } else {
                if (min_jump <= r && r <= max_jump) ++seg_jumps;
                if (r <= 100) ++h[static_cast<size_t>(r)];
                r = 0;
            }
            q += 1.0;
            if (!(q <= q_end)) break;
            a = b;
            const double b_pos = q + 1.0;
            b = b_pos == c_pos ? c : at(b_pos);
            c_pos = q + 2.0;
            c = at(c_pos);
        }
        for (size_t l = 0; l < levels; ++l) w.thorns[l][static_cast<size_t>(seg)] = seg_thorns[l];
        w.jumps[static_cast<size_t>(seg)] = seg_jumps;
    }
    return w;
}

}  // namespace

ThornsJumpsWalk walk_thorns_and_jumps(std::span<const int16_t> x, int32_t n, std::span<const int32_t> thorn_levels,
                                      int32_t min_jump, int32_t max_jump) {
    const int32_t* levels = thorn_levels.data();
    switch (std::min(thorn_levels.size(), static_cast<size_t>(kMaxThornLevels))) {
    case 0: return walk_levels<0>(x, n, levels, min_jump, max_jump);
    case 1: return walk_levels<1>(x, n, levels, min_jump, max_jump);
    case 2: return walk_levels<2>(x, n, levels, min_jump, max_jump);
    case 3: return walk_levels<3>(x, n, levels, min_jump, max_jump);
    default: return walk_levels<4>(x, n, levels, min_jump, max_jump);
    }
}

ThornsJumpsResult scan_thorns_and_jumps(std::span<const int16_t> x, int32_t n, int32_t thorn_level,
                                        int32_t min_jump, int32_t max_jump) {
    const int32_t level[1] = {thorn_level};
    return thorns_jumps_results(walk_thorns_and_jumps(x, n, level, min_jump, max_jump), 0, n, min_jump, max_jump);
}

ThornsJumpsResult thorns_jumps_results(const ThornsJumpsWalk& walk, int level, int32_t n, int32_t min_jump,
                                       int32_t max_jump) {
    ThornsJumpsResult res;
    res.hist = walk.hist;
    const auto& h = res.hist;
    const auto& thorns = walk.thorns[static_cast<size_t>(level)];
    const auto& jumps = walk.jumps;
    const double S = static_cast<double>(n) / 10.0;
    res.window = S;

    // Jump statistics over the counted lengths.
    const int32_t lo = min_jump < 0 ? 0 : min_jump;
    const int32_t hi = max_jump > 100 ? 100 : max_jump;
    int64_t runs = 0;
    int64_t length_sum = 0;
    int32_t first_empty = 0;
    int64_t gap_sum = 0;
    for (int32_t L = lo; L <= hi; ++L) {
        const int32_t c = h[static_cast<size_t>(L)];
        runs += c;
        length_sum += static_cast<int64_t>(L) * c;
        if (first_empty == 0 && c == 0) first_empty = L;
        if (first_empty > 0 && c > 0) gap_sum += static_cast<int64_t>(c) * (L - first_empty);
    }
    const double avj = runs == 0 ? 0.0 : static_cast<double>(length_sum) / static_cast<double>(runs);
    res.avj = avj;

    // Spread of the whole histogram around the mean jump length.
    double A = 0.0;
    int32_t H = 0;
    int32_t mode = 0;
    for (int32_t L = 1; L <= 100; ++L) {
        const int32_t c = h[static_cast<size_t>(L)];
        const int32_t prev = h[static_cast<size_t>(L - 1)];
        const double e = std::fabs(static_cast<double>(L) - avj);
        if (c >= 2) A += e * c;
        if (c > prev && prev > 0) A += e * c / 2.0;
        if (c > H) {
            if (H > 0) A += e * c / 2.0;
            H = c;
            mode = L;
        }
    }
    if (mode > 4) A += static_cast<double>(H) * h[static_cast<size_t>(mode)] / 2.0;

    // Segment statistics; an empty segment is skipped but still stands before the next one.
    int32_t nonempty = 0;
    int64_t thorn_total = 0;
    int64_t jump_total = 0;
    int32_t decreases = 0;
    for (int s = 1; s <= kSegments; ++s) {
        const auto i = static_cast<size_t>(s);
        if (thorns[i] == 0 && jumps[i] == 0) continue;
        ++nonempty;
        thorn_total += thorns[i];
        jump_total += jumps[i];
        if (thorns[i] < thorns[i - 1]) ++decreases;
        if (jumps[i] < jumps[i - 1]) ++decreases;
    }
    double sos = 0.0;
    double mean_thorns = 0.0;
    double mean_jumps = 0.0;
    if (nonempty > 0) {
        sos = std::floor((static_cast<double>(decreases) / nonempty) * 100.0) / 100.0;
        mean_thorns = static_cast<double>(thorn_total) / nonempty;
        mean_jumps = static_cast<double>(jump_total) / nonempty;
    }
    res.sos = sos;
    res.spt = cint(int_floor(6000.0 * (mean_thorns / S)) + 1.0);
    res.spj = cint(int_floor(6000.0 * (mean_jumps / S)) + 1.0);
    res.lj = floor16(std::sqrt(static_cast<double>(gap_sum)));
    res.jq = cint(std::sqrt(A));
    return res;
}

}  // namespace analysis

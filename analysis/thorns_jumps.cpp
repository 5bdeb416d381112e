#include "analysis/thorns_jumps.h"

#include <cmath>

#include "analysis/analysis_shared.h"
#include "platform/basic/rounding.h"

namespace analysis {

using platform::basic::cint;
using platform::basic::floor16;
using platform::basic::int_floor;
using platform::basic::round_half_even;

namespace {
constexpr int kSegments = 9;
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

ThornsJumpsResult scan_thorns_and_jumps(std::span<const int16_t> x, int32_t n, int32_t thorn_level,
                                        int32_t min_jump, int32_t max_jump) {
    ThornsJumpsResult res;
    auto& h = res.hist;
    const int32_t T = thorn_level;
    const double S = static_cast<double>(n) / 10.0;
    res.window = S;

    std::array<int32_t, kSegments + 1> thorns{};
    std::array<int32_t, kSegments + 1> jumps{};
    int32_t r = 0;  // flat-run length, carried over segment boundaries

    auto at = [&](double pos) { return static_cast<int32_t>(x[static_cast<size_t>(round_half_even(pos))]); };

    // Segment and position starts are running sums: the results depend on that accumulation.
    const double last_start = static_cast<double>(n) - S;
    int seg = 0;
    for (double p = 1.0; p <= last_start; p += S) {
        if (++seg > kSegments) break;
        int32_t seg_thorns = 0;
        int32_t seg_jumps = 0;
        const double q_end = p + S;
        for (double q = p; q <= q_end; q += 1.0) {
            const int32_t a = at(q);
            const int32_t b = at(q + 1.0);
            const int32_t c = at(q + 2.0);
            if (a < b && b > c && a > T && b > T && c > T) ++seg_thorns;
            if (a > b && b < c && a < -T && b < -T && c < -T) ++seg_thorns;
            const bool flat = b - kFlatTolerance < a && a < b + kFlatTolerance &&
                              b - kFlatTolerance < c && c < b + kFlatTolerance;
            if (flat) {
                ++r;
                continue;
            }
            if (min_jump <= r && r <= max_jump) ++seg_jumps;
            if (r <= 100) ++h[static_cast<size_t>(r)];
            r = 0;
        }
        thorns[static_cast<size_t>(seg)] = seg_thorns;
        jumps[static_cast<size_t>(seg)] = seg_jumps;
    }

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

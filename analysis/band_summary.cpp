#include "analysis/band_summary.h"

#include <cmath>

#include "platform/basic/rounding.h"

namespace analysis {

std::vector<std::pair<double, int32_t>> spread_positions(float centre) {
    // The centre is the stored 32-bit FCEN: a quotient just below a half can be a half here,
    // and then the positions read every other band twice.
    double lo = static_cast<double>(centre) - 4;
    if (lo < 1) lo = 1;
    double hi = lo + 8;
    if (hi > 16) {
        hi = 16;
        lo = 8;
    }
    std::vector<std::pair<double, int32_t>> out;
    for (double p = lo; p <= hi; p += 1.0)
        out.emplace_back(p, static_cast<int32_t>(platform::basic::round_half_even(p)));
    return out;
}

BandSummary summarize_bands(const BandPercentages& P, int32_t N) {
    BandSummary s;
    // The first of equal maxima wins, and a band must exceed 1 % to count.
    for (int32_t b = 2; b <= N - 1; ++b) {
        if (P[static_cast<size_t>(b)] > s.peak) {
            s.peak = P[static_cast<size_t>(b)];
            s.peak_band = b;
        }
    }
    const double M = s.peak;
    char D = 'R';
    double sum1 = 0.0, sum0 = 0.0;
    for (int32_t b = 2; b <= N - 1; ++b) {
        const double here = P[static_cast<size_t>(b)], before = P[static_cast<size_t>(b) - 1];
        sum1 += b * here;
        sum0 += here;
        if (here > 6 && here > M / 2.5) ++s.strong;
        if ((D == ' ' || D == 'D') && before < here) {
            if (here > M / 4) {
                ++s.flics;
                D = 'R';
            } else {
                D = ' ';
            }
        }
        if ((D == ' ' || D == 'R') && before > here) {
            if (here > M / 4) {
                ++s.flics;
                D = 'D';
            } else {
                D = ' ';
            }
        }
    }
    s.centre = static_cast<float>(sum0 != 0.0 ? sum1 / sum0 : 0.0);

    double Q = 0.0;
    for (const auto& [p, j] : spread_positions(s.centre)) {
        const double pj = P[static_cast<size_t>(j)];
        if (pj > 5) Q += pj * std::fabs(static_cast<double>(s.centre) - p);
    }
    s.spread = static_cast<float>(std::sqrt(Q) - 10.0);
    return s;
}

}  // namespace analysis

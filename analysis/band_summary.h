// What the pitch-band spectrum reads off its band percentages: the strongest inner band,
// the strong bands, the significant rises and falls, the centre FCEN and the spread FQ.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace analysis {

inline constexpr int32_t kMaxSpectrumBands = 32;
using BandPercentages = std::array<double, kMaxSpectrumBands + 1>;  // P(1..N); P(0) unused

struct BandSummary {
    double peak = 1;         // NFmainAmpVal: 1 when no inner band exceeds 1 %
    int32_t peak_band = 0;   // NFmainAMP
    int32_t strong = 0;      // FX
    int32_t flics = 0;       // FFlic
    float centre = 0;        // FCEN, a 32-bit float
    float spread = 0;        // FQ
};

// The positions of the spread step around a centre, each with the band it reads (the
// position rounded half to even): nine steps from centre - 4, at least 1, never past 16.
std::vector<std::pair<double, int32_t>> spread_positions(float centre);

// Bands 1..N (N = 16 or 32) of P.
BandSummary summarize_bands(const BandPercentages& P, int32_t N);

}  // namespace analysis

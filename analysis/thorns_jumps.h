// The thorns-and-jumps measurement shared by the scan control's reference scan and the
// Vorn layer scan, with the sample-count rule both apply before it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace analysis {

struct ThornsJumpsResult {
    double window = 0;                  // S = n / 10
    std::array<int32_t, 101> hist{};    // raw run-length counts h(0..100)
    int16_t spt = 1;
    int16_t spj = 1;
    int16_t jq = 0;
    int16_t lj = 0;
    double avj = 0;                     // mean jump length, 64-bit
    double sos = 0;                     // decreases per non-empty segment, cut to two decimals
};

inline constexpr int32_t kMinScanSamples = 251;
inline constexpr int32_t kMaxScanSamples = 20500;
inline constexpr int kScanSegments = 9;
inline constexpr int kMaxThornLevels = 4;

// What one walk over the samples counts. Flat runs, jumps and the histogram do not depend
// on the thorn level, so one walk serves several levels: a peak or trough is a thorn for a
// level exactly when the smaller of its outer samples (the larger, for a trough) passes it.
struct ThornsJumpsWalk {
    using PerSegment = std::array<int32_t, kScanSegments + 1>;  // entry 0 stays 0
    std::array<int32_t, 101> hist{};                              // raw run-length counts
    PerSegment jumps{};
    std::array<PerSegment, kMaxThornLevels> thorns{};             // per thorn level asked for
};

// The sample-count rule of a scan, through the shared scan state: fewer than kMinScanSamples
// are refused with "No. of samples not transmitted !" on ScanStatus (false, count untouched);
// more than kMaxScanSamples are cut to it, and ScanWindow becomes a tenth of the count.
bool admit_scan_count(int32_t& count);

// Walks x(0..n-1) (n in 251..20500, x.size() >= n) once for up to kMaxThornLevels thorn
// levels. Positions are rounded half to even, exactly as the scan control and the Vorn
// layers address their buffers.
ThornsJumpsWalk walk_thorns_and_jumps(std::span<const int16_t> x, int32_t n, std::span<const int32_t> thorn_levels,
                                      int32_t min_jump, int32_t max_jump);

// The results of one thorn level (its index in the walk's levels) of a walk over n samples.
ThornsJumpsResult thorns_jumps_results(const ThornsJumpsWalk& walk, int level, int32_t n, int32_t min_jump,
                                       int32_t max_jump);

// Walk and results for one thorn level.
ThornsJumpsResult scan_thorns_and_jumps(std::span<const int16_t> x, int32_t n, int32_t thorn_level,
                                        int32_t min_jump, int32_t max_jump);

}  // namespace analysis

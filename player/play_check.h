// The player's quick check of one second of 8-bit sound at the play position: it picks
// the first long voiced stretch, normalises it to a peak of 128, runs the player's own
// thorns-and-jumps scan (eight segments, flat tolerance 10, jumps 2..35, scale 3000) and
// turns the thorn rate, jump rate and jump spread into the three indicator values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/basic/variant.h"

namespace player {

// The analysis state the player window keeps while it is loaded.
struct PlayState {
    std::array<int16_t, 11001> PlayBuf{};
    int32_t PlayCount = 0;
    int32_t PlaySegLen = 0;
    double PlaySPT = 0;
    double PlaySPJ = 0;
    double PlayJQ = 0;
    double PlayAVJ = 0;
    double PlaySOS = 0;
    double PlayLJ = 0;
};

using JumpHistogram = std::array<int32_t, 101>;

// Statistics of the jump lengths 2..35.
struct JumpStats {
    int32_t total = 0;
    int32_t weighted = 0;
    int32_t first = 0;  // shortest length with no jump, 0 when every length has one
    int32_t LJsum = 0;
    double avg = 0;
    double jq = 0;
    int32_t mode = 0;
    int32_t most = 0;
};
JumpStats jump_stats(const JumpHistogram& JumpHist);

// Thorn and jump counts of scan segments 1..c (index 0 unused, read as zero counts).
struct SegmentCounts {
    int32_t thorns = 0;
    int32_t jumps = 0;
};
struct SegmentSummary {
    int32_t T = 0;
    int32_t U = 0;
    int32_t drops = 0;
    double SOS = 0;
    double SPT = 0;
    double SPJ = 0;
};
SegmentSummary segment_summary(const std::vector<SegmentCounts>& SegStats, int32_t c, int32_t S);

// The three indicator values from the scan's results.
struct BarValues {
    double stress = 0;
    double excite = 0;
    double cog = 0;
};
BarValues bar_values(double JQ, double SPT, double SPJ);

class PlayCheck {
public:
    // Moves the window's bars (RVstress, RVexcite, RVcog) when a check succeeds.
    std::function<void(const BarValues&)> move_bars;

    // FileBuf holds bytes 0..NumberOfSamps. The outputs are written only when the check
    // succeeds; the result is then the scan's LJ, otherwise Empty.
    platform::basic::Variant QuickCheck(const std::vector<uint8_t>& FileBuf, int16_t NumberOfSamps,
                                        platform::basic::Variant& BG, platform::basic::Variant& offset,
                                        platform::basic::Variant& RVstress, platform::basic::Variant& RVexcite,
                                        platform::basic::Variant& RVcog);
    void scan_TJ();

    PlayState& state() { return s_; }
    // The first sample of each scan segment of the last scan.
    const std::vector<int32_t>& segment_starts() const { return starts_; }

private:
    PlayState s_;
    std::vector<int32_t> starts_;
};

}  // namespace player

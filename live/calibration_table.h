// Per-channel store of calibration segments, baselines and last percentages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace live {

class CalibrationTable {
public:
    static constexpr int kParams = 7;    // SPT, SPJ, JQ, AVJ, SOS, LJ, unused
    static constexpr int kRows = 9;      // 0..5 calibration, 6 baseline, 7 percentages, 8 unused
    static constexpr int kChannels = 2;
    static constexpr int kBaselineRow = 6;
    static constexpr int kPercentRow = 7;

    float& CalVals(int param, int row, int channel) { return vals_.at(index(param, row, channel)); }
    float CalVals(int param, int row, int channel) const { return vals_.at(index(param, row, channel)); }
    int32_t& CalCounts(int channel) { return counts_.at(static_cast<size_t>(channel)); }
    int32_t CalCounts(int channel) const { return counts_.at(static_cast<size_t>(channel)); }

    // All 63 cells of one channel to 0.
    void clear_channel(int channel);
    // Both counts to 0 (start of a test); the cells keep the last test's values until each
    // channel's first segment clears them.
    void reset_counts();

    // Index of (param, row, channel) in a flat copy whose first index runs fastest.
    static size_t index(int param, int row, int channel) {
        return static_cast<size_t>(param) + kParams * (static_cast<size_t>(row) + kRows * static_cast<size_t>(channel));
    }

private:
    std::array<float, kParams * kRows * kChannels> vals_{};
    std::array<int32_t, kChannels> counts_{};
};

}  // namespace live

// The six decision thresholds, in percent of a channel's baseline (the baseline is 100).
// The online scorer and the Vorn analysis compare their percentages against them.
#pragma once

#include <cstdint>

namespace programstate {

struct Thresholds {
    // Chosen defaults: a fifth above the baseline is excitement or confusion, three fifths
    // above is high, double is extreme. High less 30 (the Vorn "Extreme SOS" rule) stays
    // above Excite (the "High SOS" rule). The combined lie score L is a weighted mean of
    // three percentages and so moves less: inaccuracy at 40 above, false at 70 above.
    static constexpr int32_t kDefaultExcite = 120;
    static constexpr int32_t kDefaultHigh = 160;
    static constexpr int32_t kDefaultConfuse = 120;
    static constexpr int32_t kDefaultExtreme = 200;
    static constexpr int32_t kDefaultInacc = 140;
    static constexpr int32_t kDefaultFalse = 170;

    int32_t T_Excite = kDefaultExcite;
    int32_t T_High = kDefaultHigh;
    int32_t T_Confuse = kDefaultConfuse;
    int32_t T_Extreme = kDefaultExtreme;
    int32_t T_Inacc = kDefaultInacc;
    int32_t T_False = kDefaultFalse;
};

}  // namespace programstate

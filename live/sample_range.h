// The samples whose coarse value (the sample over a unit, cut toward zero) lies in a range of
// coarse values. Coarse values grow with the sample, so those samples form one range too: the
// line monitor tests a frame against its thresholds with two comparisons per channel instead
// of a division and a distance.
#pragma once

#include <cstdint>

namespace live {

struct SampleRange {
    int32_t lo = 1, hi = 0;  // lo > hi: no sample

    bool holds(int32_t sample) const { return (lo <= sample) & (sample <= hi); }

    // The 16-bit samples s with lo_coarse <= s / unit <= hi_coarse (unit > 0).
    static SampleRange of_coarse(int64_t lo_coarse, int64_t hi_coarse, int32_t unit) {
        if (lo_coarse > hi_coarse) return {};
        // The least sample of coarse value lo_coarse and the greatest of hi_coarse: toward zero,
        // a coarse value c <= 0 starts unit - 1 below c * unit, and one >= 0 ends unit - 1 above.
        int64_t lo = lo_coarse * unit - (lo_coarse <= 0 ? unit - 1 : 0);
        int64_t hi = hi_coarse * unit + (hi_coarse >= 0 ? unit - 1 : 0);
        lo = lo < -32768 ? -32768 : lo;
        hi = hi > 32767 ? 32767 : hi;
        if (lo > hi) return {};
        return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
    }

    // The samples whose coarse value is less than `below` away from `centre`, or at most
    // `within` away.
    static SampleRange nearer_than(int64_t centre, int64_t below, int32_t unit) {
        return of_coarse(centre - below + 1, centre + below - 1, unit);
    }
    static SampleRange at_most(int64_t centre, int64_t within, int32_t unit) {
        return of_coarse(centre - within, centre + within, unit);
    }
};

}  // namespace live

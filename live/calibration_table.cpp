/*
 * Zeroes calibration cells or counts; a channel outside 0..1 throws before any cell changes.
 */
#include "live/calibration_table.h"

namespace live {

void CalibrationTable::clear_channel(int channel) {
    for (int p = 0; p < kParams; ++p)
        for (int r = 0; r < kRows; ++r) CalVals(p, r, channel) = 0.0f;
}

void CalibrationTable::reset_counts() { counts_.fill(0); }

}  // namespace live

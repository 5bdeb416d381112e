#include "live/line_levels.h"

#include "platform/basic/rounding.h"

namespace live {

namespace {
int32_t half_even_mid(int32_t max, int32_t min) {
    return static_cast<int32_t>(platform::basic::round_half_even((static_cast<double>(max) + static_cast<double>(min)) / 2.0));
}
}  // namespace

BufferScan LineLevels::begin_buffer() const {
    BufferScan scan;
    scan.coarse_off_left = OFFleft / 256;
    scan.coarse_off_right = OFFright / 128;
    return scan;
}

bool LineLevels::vote(const BufferScan& scan) {
    const int32_t left = scan.left_swing();
    const int32_t right = scan.right_swing();
    if (left > right + 15) --PolCount;
    if (PolCount < -1000) PolCount = -1000;
    if (right > left + 15) PolCount += 2;
    if (PolCount > 6) {
        PolCount = 0;
        DetectPending = true;
        return true;
    }
    return false;
}

void LineLevels::take_left(const BufferScan& scan) {
    OFFleft = half_even_mid(scan.raw_max_left, scan.raw_min_left);
    BGleft = 1 + scan.coarse_max_left - estimate_offset(scan.coarse_max_left, scan.coarse_off_left);
}

void LineLevels::take_right(const BufferScan& scan) {
    OFFright = half_even_mid(scan.raw_max_right, scan.raw_min_right);
    BGright = 1 + scan.coarse_max_right - estimate_offset(scan.coarse_max_right, scan.coarse_off_right);
}

void LineLevels::detect_full(const BufferScan& scan) {
    take_left(scan);
    take_right(scan);
    DetectPending = false;
    RangeLeft = scan.left_swing();
    RangeRight = scan.right_swing();
}

void LineLevels::lower(const BufferScan& scan, bool& left_changed, bool& right_changed) {
    left_changed = scan.left_swing() < RangeLeft;
    right_changed = scan.right_swing() < RangeRight;
    if (left_changed) {
        take_left(scan);
        RangeLeft = scan.left_swing();
    }
    if (right_changed) {
        take_right(scan);
        RangeRight = scan.right_swing();
    }
}

}  // namespace live

/*
 * Measures one capture buffer at a time and turns the result into line settings. begin_buffer
 * opens a scan with the current coarse offsets, take_frames fills in its extremes, and the levels
 * then read the finished scan to vote on swapped channels, to set everything anew or to tighten a
 * channel that became quieter. An offset is the middle of the raw swing; a threshold is the coarse
 * peak's height above the coarse offset, plus 1.
 */
#include "live/line_levels.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/basic/rounding.h"

namespace live {

namespace {
// A half goes to the even neighbour: 5 and 2 give 3.5 and so 4, 3 and 2 give 2.5 and so 2.
int32_t half_even_mid(int32_t max, int32_t min) {
    return static_cast<int32_t>(platform::basic::round_half_even((static_cast<double>(max) + static_cast<double>(min)) / 2.0));
}
}  // namespace

void BufferScan::take_frames(const uint8_t* at, int64_t count) {
    // Going on without frames would lift the left coarse maximum from its mark of -1000 to -128,
    // the coarse value of the unused -32768.
    if (count <= 0) return;
    int32_t max_l = -32768, min_l = 32767, max_r = -32768, min_r = 32767;
    int64_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four frames at a time in eight 16-bit lanes: the even lanes hold left samples,
        // the odd ones right samples.
        using Lanes = int16_t __attribute__((vector_size(16)));
        Lanes top = {-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768};
        Lanes bottom = {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767};
        for (; i + 4 <= count; i += 4) {
            Lanes x;
            // Copied because the frames may begin two bytes into the buffer, where a 16-byte
            // vector is not aligned.
            std::memcpy(&x, at + 4 * i, sizeof x);
            top = x > top ? x : top;
            bottom = x < bottom ? x : bottom;
        }
        for (int lane = 0; lane < 8; lane += 2) {
            max_l = std::max<int32_t>(max_l, top[lane]), min_l = std::min<int32_t>(min_l, bottom[lane]);
            max_r = std::max<int32_t>(max_r, top[lane + 1]), min_r = std::min<int32_t>(min_r, bottom[lane + 1]);
        }
    }
    // Takes the up to three frames left over, or all of them on a big-endian machine.
    for (; i < count; ++i) {
        const int32_t l = sample_at(at + 4 * i), r = sample_at(at + 4 * i + 2);
        max_l = std::max(max_l, l), min_l = std::min(min_l, l);
        max_r = std::max(max_r, r), min_r = std::min(min_r, r);
    }
    // The coarse values are monotonic in the sample, so their extremes are the coarse values
    // of the raw extremes; the raw ones start from the buffer's starting marks.
    raw_max_left = std::max(raw_max_left, max_l), raw_min_left = std::min(raw_min_left, min_l);
    raw_max_right = std::max(raw_max_right, max_r), raw_min_right = std::min(raw_min_right, min_r);
    coarse_max_left = static_cast<int16_t>(std::max<int32_t>(coarse_max_left, coarse_left(max_l)));
    coarse_min_left = static_cast<int16_t>(std::min<int32_t>(coarse_min_left, coarse_left(min_l)));
    coarse_max_right = static_cast<int16_t>(std::max<int32_t>(coarse_max_right, coarse_right(max_r)));
    coarse_min_right = static_cast<int16_t>(std::min<int32_t>(coarse_min_right, coarse_right(min_r)));
}

void BufferScan::count_rises(const uint8_t* at, int64_t count) {
    // A rise is a frame whose coarse value passes every earlier one of the buffer.
    int32_t top_l = BufferScan{}.coarse_max_left, top_r = BufferScan{}.coarse_max_right;
    // The first frame passes the starting -1000, so even a steady line has one rise; coarse values
    // 0, 3, 2, 5 give three.
    for (int64_t i = 0; i < count; ++i) {
        const int32_t cl = coarse_left(sample_at(at + 4 * i)), cr = coarse_right(sample_at(at + 4 * i + 2));
        rise_left += cl > top_l ? 1 : 0;
        top_l = std::max(top_l, cl);
        rise_right += cr > top_r ? 1 : 0;
        top_r = std::max(top_r, cr);
    }
}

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
    // The floor limits how long old votes count: from -1000 it takes 504 buffers with a louder
    // right side to pass 6, from 0 only four.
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
    // Uses the coarse offset from the start of the buffer, not the OFFleft just set. A peak of 3
    // over an offset of 1 gives 3; a peak at or below the offset gives 1.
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
    // A swing is never negative, so a stored range of 0, as before the first detection, lets
    // nothing lower.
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

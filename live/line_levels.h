// The line settings the monitor keeps adapted to the line: background thresholds and DC
// offsets per channel, the ranges they were taken from, and the polarity vote.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace live {

// A 16-bit little-endian sample of a capture buffer.
inline int16_t sample_at(const uint8_t* at) {
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

// Working values of one capture buffer.
struct BufferScan {
    int32_t raw_max_left = -10000, raw_min_left = 10000;
    int32_t raw_max_right = -10000, raw_min_right = 10000;
    int16_t coarse_max_left = -1000, coarse_min_left = 1000;
    int16_t coarse_max_right = -1000, coarse_min_right = 1000;
    int32_t rise_left = 0, rise_right = 0;
    // Coarse offsets as taken at the start of the buffer.
    int32_t coarse_off_left = 0, coarse_off_right = 0;

    // The left coarse unit is 256, the right one 128; both truncate toward zero.
    static int32_t coarse_left(int32_t sample) { return sample / 256; }
    static int32_t coarse_right(int32_t sample) { return sample / 128; }

    // Extremes and rises of one frame; returns the coarse pair through cl, cr.
    void take(int32_t left, int32_t right, int32_t& cl, int32_t& cr) {
        if (left > raw_max_left) raw_max_left = left;
        if (left < raw_min_left) raw_min_left = left;
        if (right > raw_max_right) raw_max_right = right;
        if (right < raw_min_right) raw_min_right = right;
        cl = coarse_left(left);
        cr = coarse_right(right);
        if (cl > coarse_max_left) {
            coarse_max_left = static_cast<int16_t>(cl);
            ++rise_left;
        }
        if (cr > coarse_max_right) {
            coarse_max_right = static_cast<int16_t>(cr);
            ++rise_right;
        }
        if (cl < coarse_min_left) coarse_min_left = static_cast<int16_t>(cl);
        if (cr < coarse_min_right) coarse_min_right = static_cast<int16_t>(cr);
    }

    // Every frame of a fresh buffer at once: count frames of four bytes at `at`, each a 16-bit
    // little-endian left sample and then a right one. The extremes take() would give frame
    // by frame; the rises, which only the monitored line reads, are counted apart.
    void take_frames(const uint8_t* at, int64_t count);
    void count_rises(const uint8_t* at, int64_t count);

    int32_t left_swing() const { return std::abs(raw_max_left - raw_min_left); }
    int32_t right_swing() const { return std::abs(raw_max_right - raw_min_right); }
};

class LineLevels {
public:
    int32_t BGleft = 0, BGright = 0, OFFleft = 0, OFFright = 0;
    int32_t RangeLeft = 0, RangeRight = 0;
    int32_t PolCount = 0;
    bool DetectPending = false;

    BufferScan begin_buffer() const;

    // Sample less its offset, in 32 bits, limited to -32767..32767. In line: once per frame.
    static int16_t correct(int32_t sample, int32_t offset) {
        int64_t v = static_cast<int64_t>(sample) - offset;
        if (v > 32767) v = 32767;
        if (v < -32767) v = -32767;
        return static_cast<int16_t>(v);
    }

    // Coarse offsets for the estimates: never above the buffer's coarse maximum,
    // so every estimated threshold is at least 1.
    static int32_t estimate_offset(int32_t coarse_max, int32_t coarse_off) {
        return coarse_max < coarse_off ? coarse_max : coarse_off;
    }

    // One vote per buffer of the monitored line; true when the channels are to be swapped
    // (the count is then 0 and full detection is pending).
    bool vote(const BufferScan& scan);

    // Full detection: both channels' offsets and thresholds from this buffer.
    void detect_full(const BufferScan& scan);

    // Lowering: a channel whose swing is below its stored range takes its levels from this
    // buffer. Tells which channels changed.
    void lower(const BufferScan& scan, bool& left_changed, bool& right_changed);

private:
    void take_left(const BufferScan& scan);
    void take_right(const BufferScan& scan);
};

}  // namespace live

/*
 * Works on raw PCM bytes one sample at a time, building and storing values byte by byte so that
 * the host's byte order does not matter. The gain goes through a signed 64-bit value that is
 * scaled, rounded and clamped before it is stored.
 */
#include "platform/audio/sample_gain.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {

int64_t scaled(int64_t sample, double gain, int64_t lo, int64_t hi) {
    // Clamping prevents wrap-around: a 16-bit 30000 at gain 1.5 becomes 32767, not the low bits of
    // 45000.
    return std::clamp(static_cast<int64_t>(std::llround(double(sample) * gain)), lo, hi);
}

}  // namespace

void apply_gain(uint8_t* data, size_t bytes, uint16_t bits_per_sample, double gain) {
    if (gain == 1.0) return;
    if (bits_per_sample == 8) {
        for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<uint8_t>(128 + scaled(int64_t(data[i]) - 128, gain, -128, 127));
        return;
    }
    if (bits_per_sample != 16 && bits_per_sample != 24 && bits_per_sample != 32) return;
    const size_t width = bits_per_sample / 8;
    const int64_t hi = (int64_t(1) << (bits_per_sample - 1)) - 1;
    // Bytes at the end that do not make a whole sample stay as they are.
    for (size_t at = 0; at + width <= bytes; at += width) {
        uint64_t raw = 0;
        for (size_t b = 0; b < width; ++b) raw |= uint64_t(data[at + b]) << (8 * b);
        int64_t sample = static_cast<int64_t>(raw);
        // For 16 bits, raw 65534 has the top bit set and becomes 65534 - 65536 = -2.
        if (raw >> (bits_per_sample - 1)) sample -= int64_t(1) << bits_per_sample;  // sign
        const uint64_t out = static_cast<uint64_t>(scaled(sample, gain, -hi - 1, hi));
        for (size_t b = 0; b < width; ++b) data[at + b] = static_cast<uint8_t>(out >> (8 * b));
    }
}

void widen_to_16_bits(const uint8_t* in, size_t count, uint8_t* out) {
    for (size_t i = 0; i < count; ++i) {
        // Maps 0 to -32768, 128 to 0 and 255 to 32512.
        const uint16_t v = static_cast<uint16_t>((int32_t(in[i]) - 128) * 256);
        out[2 * i] = static_cast<uint8_t>(v);
        out[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
}

}  // namespace platform::audio

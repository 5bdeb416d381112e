// A gain on PCM samples in place: 8-bit unsigned (silence 128), 16-, 24- and 32-bit signed
// little-endian. A gain of 1 leaves them as they are, 0 makes them silence; each sample is
// rounded to the nearest and held within its width.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::audio {

void apply_gain(uint8_t* data, size_t bytes, uint16_t bits_per_sample, double gain);

// 8-bit unsigned samples as 16-bit signed little-endian ones of the same level: `out` takes
// 2 * count bytes.
void widen_to_16_bits(const uint8_t* in, size_t count, uint8_t* out);

}  // namespace platform::audio

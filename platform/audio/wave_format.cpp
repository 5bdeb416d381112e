/*
 * Builds PCM wave formats and converts them to and from an 18-byte little-endian record. Both
 * directions go byte by byte through the same small helpers, so neither the host's byte order nor
 * struct padding reaches the record. The field offsets in the writer and the reader must stay in
 * step.
 */
#include "platform/audio/wave_format.h"

namespace platform::audio {

namespace {
void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

// For 44100, 16 and 2 the block align is 2 * 16 / 8 = 4 and the byte rate 4 * 44100 = 176400.
WaveFormat WaveFormat::pcm(uint32_t rate, uint16_t bits, uint16_t chans) {
    WaveFormat f;
    f.format_tag = kFormatPcm;
    f.channels = chans;
    f.samples_per_sec = rate;
    f.bits_per_sample = bits;
    // Unsigned all the way: a damaged header's counts give a format no device takes, not an overflow.
    f.block_align = static_cast<uint16_t>(uint32_t{chans} * bits / 8);
    f.avg_bytes_per_sec = uint32_t{f.block_align} * rate;
    f.extra_size = 0;
    return f;
}

std::array<uint8_t, 18> WaveFormat::to_bytes() const {
    std::array<uint8_t, 18> b{};
    put16(&b[0], format_tag);
    put16(&b[2], channels);
    put32(&b[4], samples_per_sec);
    put32(&b[8], avg_bytes_per_sec);
    put16(&b[12], block_align);
    put16(&b[14], bits_per_sample);
    put16(&b[16], extra_size);
    return b;
}

// Needs 18 readable bytes. The derived fields are taken as stored, not recomputed or checked
// against the others.
WaveFormat WaveFormat::from_bytes(const uint8_t* b) {
    WaveFormat f;
    f.format_tag = get16(b);
    f.channels = get16(b + 2);
    f.samples_per_sec = get32(b + 4);
    f.avg_bytes_per_sec = get32(b + 8);
    f.block_align = get16(b + 12);
    f.bits_per_sample = get16(b + 14);
    f.extra_size = get16(b + 16);
    return f;
}

}  // namespace platform::audio

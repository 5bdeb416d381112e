// The 18-byte wave format description that opens devices and heads recordings.
#pragma once

#include <array>
#include <cstdint>

namespace platform::audio {

constexpr uint16_t kFormatPcm = 1;

struct WaveFormat {
    uint16_t format_tag = kFormatPcm;
    uint16_t channels = 1;
    uint32_t samples_per_sec = 11025;
    uint32_t avg_bytes_per_sec = 11025;
    uint16_t block_align = 1;
    uint16_t bits_per_sample = 8;
    uint16_t extra_size = 0;

    // PCM format with block align and byte rate derived from the other fields.
    static WaveFormat pcm(uint32_t samples_per_sec, uint16_t bits, uint16_t channels);

    std::array<uint8_t, 18> to_bytes() const;
    static WaveFormat from_bytes(const uint8_t* bytes);  // 18 bytes

    bool operator==(const WaveFormat&) const = default;
};

}  // namespace platform::audio

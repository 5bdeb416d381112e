// Conversion of any wave file libsndfile reads into the player's own format: 8-bit
// unsigned PCM (silence 128), 11025 Hz, one channel. Channels are averaged, the rate is
// changed by libsoxr at high quality, and the file is streamed block by block, so memory
// stays small whatever the recording's length. The output is a plain 44-byte-header WAVE.
#pragma once

#include <cstdint>
#include <filesystem>

namespace platform::convert {

constexpr int32_t kPlayerRate = 11025;
// The rates a wave device plays (the sound layer's own bounds); a recording at any other
// rate is refused.
constexpr int32_t kLowestRate = 1000;
constexpr int32_t kHighestRate = 192000;

// Converts source into target, replacing target only when the conversion is whole (a
// failure leaves any earlier target as it was). Raises platform::basic::Error with the
// reason: 53 missing source, kBadSoundFile unreadable sound or a rate outside the device's,
// 70/76/61/75 for the output.
void convert_to_player_format(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace platform::convert

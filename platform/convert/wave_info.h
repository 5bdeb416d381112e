// What a wave file holds, as the player asks it: bits per sample, compression name,
// rate, channels, the file's length and the length of its sound data. Any WAVE file that
// libsndfile reads is described (PCM 8/16/24/32, float, IMA and MS ADPCM, a-law, µ-law).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::convert {

// The error of a file that exists but cannot be read as WAVE sound.
constexpr int32_t kBadSoundFile = 321;

struct WaveInfo {
    int16_t bits_per_sample = 0;   // 4 for the ADPCM kinds, 8 for a-law and µ-law
    std::string compression;       // "PCM", "IEEE Float", "IMA ADPCM", "MS ADPCM", "A-Law", "u-Law"
    int32_t samples_per_second = 0;
    int16_t channels = 0;
    bool stereo = false;           // two channels or more
    int64_t file_length_bytes = 0;
    int64_t data_length_bytes = 0;  // bytes of the data chunk
    int64_t frames = 0;

    // 8-bit unsigned PCM, 11025 Hz, one channel: the player's own format.
    bool is_player_format() const;
};

// Bytes in the file; 0 when it is missing or not a regular file.
int64_t file_length(const std::filesystem::path& path);

// Reads the file's description. Raises platform::basic::Error 53 for a missing file and
// kBadSoundFile, with the reason, for a file that is not a WAVE file libsndfile can read.
WaveInfo read_wave_info(const std::filesystem::path& path);

}  // namespace platform::convert

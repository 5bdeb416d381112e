// The player's committed WAVE fixtures and small files written by the tests themselves.
#pragma once

#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::convert::test {

inline std::filesystem::path fixture(const std::string& name) {
    const char* dir = std::getenv("QV_SOURCE_DIR");
    return std::filesystem::path(dir ? dir : ".") / "player" / "fixtures" / name;
}

inline std::vector<uint8_t> bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes interleaved samples (-1..1) as a sound file of the given kind.
inline void write_sound(const std::filesystem::path& path, int rate, int channels, const std::vector<float>& samples,
                        int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return;
    sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels)));
    sf_close(f);
}

}  // namespace platform::convert::test

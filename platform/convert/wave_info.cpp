/*
 * Describes a WAVE file from two readings of it: libsndfile supplies the format, rate, channels
 * and frame count, and a separate walk over the chunks finds the size written in the data chunk.
 * read_wave_info runs them in that order, and the walk starts only once libsndfile has shown the
 * file to be WAVE sound in a known compression. is_player_format then tests the finished
 * description without touching the file.
 */
#include "platform/convert/wave_info.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

#include "platform/basic/error.h"

namespace platform::convert {

namespace basic = platform::basic;

namespace {

struct SubtypeName {
    int subtype;
    int16_t bits;
    const char* name;
};

// u-Law has no row here; read_wave_info handles it after searching the table.
constexpr std::array<SubtypeName, 10> kSubtypes{{
    {SF_FORMAT_PCM_U8, 8, "PCM"},
    {SF_FORMAT_PCM_S8, 8, "PCM"},
    {SF_FORMAT_PCM_16, 16, "PCM"},
    {SF_FORMAT_PCM_24, 24, "PCM"},
    {SF_FORMAT_PCM_32, 32, "PCM"},
    {SF_FORMAT_FLOAT, 32, "IEEE Float"},
    {SF_FORMAT_DOUBLE, 64, "IEEE Float"},
    {SF_FORMAT_IMA_ADPCM, 4, "IMA ADPCM"},
    {SF_FORMAT_MS_ADPCM, 4, "MS ADPCM"},
    {SF_FORMAT_ALAW, 8, "A-Law"},
}};

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// The size field of the data chunk, or -1 when the walk finds none.
int64_t data_chunk_size(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return -1;
    while (true) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return -1;
        const uint32_t size = le32(chunk + 4);
        if (std::equal(chunk, chunk + 4, "data")) return size;
        // Chunks are padded to an even length, so a size of 7 skips 8 bytes. Without the pad byte
        // the next header would be read one byte off.
        in.seekg(size + (size & 1), std::ios::cur);
    }
}

}  // namespace

bool WaveInfo::is_player_format() const {
    return bits_per_sample == 8 && compression == "PCM" && samples_per_second == 11025 && channels == 1;
}

int64_t file_length(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

WaveInfo read_wave_info(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) basic::raise(basic::err::FileNotFound, "File not found: " + path.string());
    SF_INFO sf{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &sf), sf_close);
    // There is no handle to ask after a failed open, so the null argument fetches libsndfile's own
    // last error.
    if (!file) basic::raise(kBadSoundFile, sf_strerror(nullptr));
    const int major = sf.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) basic::raise(kBadSoundFile, "Not a WAVE file");
    const int subtype = sf.format & SF_FORMAT_SUBMASK;
    WaveInfo info;
    for (const SubtypeName& s : kSubtypes)
        if (s.subtype == subtype) {
            info.bits_per_sample = s.bits;
            info.compression = s.name;
        }
    if (subtype == SF_FORMAT_ULAW) {
        info.bits_per_sample = 8;
        info.compression = "u-Law";
    }
    // An empty name means that neither the table nor the u-Law case matched.
    if (info.compression.empty()) basic::raise(kBadSoundFile, "Unsupported WAVE compression");
    info.samples_per_second = sf.samplerate;
    info.channels = static_cast<int16_t>(sf.channels);
    info.stereo = sf.channels >= 2;
    info.frames = sf.frames;
    info.file_length_bytes = file_length(path);
    // A walk that finds no data chunk gives -1, which the clamp turns into 0. A claimed 5000 bytes
    // in a 1044-byte file becomes 1044.
    info.data_length_bytes = data_chunk_size(path);
    // A damaged size field cannot promise more than the file holds.
    info.data_length_bytes = std::clamp<int64_t>(info.data_length_bytes, 0, info.file_length_bytes);
    return info;
}

}  // namespace platform::convert

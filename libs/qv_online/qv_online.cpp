// Exports of the segmenter library over its one store, and the WAVE data-offset finder.
#include "libs/qv_online/online_store.h"
#include "libs/qv_online/qv_online.h"

#include <cstdio>
#include <limits>

namespace libs::qv_online {
namespace {

// Background and offset are indexed by channel, but divisor by position in a frame: with swap 0
// the first sample, and so div0, belongs to channel 1. Nothing is checked here; the store refuses
// bad settings.
Settings settings_of(int32_t bg0, int32_t bg1, int32_t off0, int32_t off1, int32_t div0,
                     int32_t div1, int32_t swap, int32_t bufBytes) {
    Settings s;
    s.background[0] = bg0;
    s.background[1] = bg1;
    s.offset[0] = off0;
    s.offset[1] = off1;
    s.divisor[0] = div0;
    s.divisor[1] = div1;
    s.swap = swap;
    s.bufferBytes = bufBytes;
    return s;
}

// ASCII letters only, whatever locale the host set.
unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

bool is_data_tag(const unsigned char w[4]) {
    return lower(w[0]) == 'd' && lower(w[1]) == 'a' && lower(w[2]) == 't' && lower(w[3]) == 'a';
}

// Scans from offset 22 for the tag "DATA" in any letter case and returns the offset after
// it and its 4-byte size. The file is read once, front to back.
int32_t wav_start(std::FILE* f) {
    constexpr int64_t kFirst = 22;
    // A file shorter than 26 bytes, too short for these 22 and a tag, gives -1.
    for (int64_t i = 0; i < kFirst; ++i) {
        if (std::getc(f) == EOF) return -1;
    }
    unsigned char w[4];
    if (std::fread(w, 1, 4, f) != 4) return -1;
    int64_t at = kFirst;
    // The window moves one byte at a time, so the tag is found at any alignment, and at stays the
    // offset of w[0]. A tag at 36 takes 14 moves and returns 44.
    while (!is_data_tag(w)) {
        const int c = std::getc(f);
        if (c == EOF) return -1;
        w[0] = w[1];
        w[1] = w[2];
        w[2] = w[3];
        w[3] = static_cast<unsigned char>(c);
        ++at;
    }
    unsigned char size[4];
    // The size must be present, but its value is not used.
    if (std::fread(size, 1, 4, f) != 4) return -1;
    const int64_t start = at + 8;
    // The 64-bit offset lets a start beyond the return type be seen and refused.
    return start <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(start) : -1;
}

}  // namespace
}  // namespace libs::qv_online

using libs::qv_online::online_store;
using libs::qv_online::settings_of;

extern "C" {

// Returns the samples now held per channel. When the store would overflow, the oldest samples go
// first, so earlier positions shift.
QV_ONLINE_API int32_t onlineAddBuffer(const int16_t* pcm) { return online_store().addBuffer(pcm); }

// Held samples stay as converted; new divisors and swap affect later buffers only, while new
// offsets and backgrounds apply to held samples at the next cut.
QV_ONLINE_API int32_t onlineChange(int32_t bg0, int32_t bg1, int32_t off0, int32_t off1,
                                   int32_t div0, int32_t div1, int32_t swap, int32_t bufBytes) {
    const bool ok = online_store().change(settings_of(bg0, bg1, off0, off1, div0, div1, swap, bufBytes));
    return ok ? 0 : QV_ONLINE_BAD_SETTINGS;
}

// Copies without consuming, so out needs room for every held sample; any chan other than 0 selects
// channel 1.
QV_ONLINE_API int32_t onlineGetVoiceBuffer(int32_t chan, uint8_t* out) {
    return online_store().getVoiceBuffer(chan, out);
}

QV_ONLINE_API int32_t onlineGetWavStart(const char* path) {
    if (!path) return -1;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    const int32_t start = libs::qv_online::wav_start(f);
    std::fclose(f);
    return start;
}

QV_ONLINE_API int32_t onlineInit(int32_t bg0, int32_t bg1, int32_t off0, int32_t off1,
                                 int32_t div0, int32_t div1, int32_t swap, int32_t bufBytes) {
    // Refused settings also leave the held samples in place.
    const bool ok = online_store().init(settings_of(bg0, bg1, off0, off1, div0, div1, swap, bufBytes));
    return ok ? 0 : QV_ONLINE_BAD_SETTINGS;
}

// A delivered segment removes everything up to its end from both channels; on other codes the
// outputs are not written.
QV_ONLINE_API int32_t onlineSegmentcut(uint8_t* out, int32_t* len, int32_t* chan) {
    return online_store().segmentcut(out, len, chan);
}

}  // extern "C"

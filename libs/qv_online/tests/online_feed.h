// Feeding the segmenter: per-sample levels of each channel (distance from the centre in
// 8-bit units) become 16-bit frames with divisor 32, added in buffers.
#pragma once

#include "libs/qv_online/qv_online.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace libs::qv_online::test {

constexpr int32_t kLoud = 20;  // well above the threshold of background 4 + 2
constexpr int32_t kQuiet = 0;

using Runs = std::vector<std::pair<int32_t, int32_t>>;  // loud from..to, inclusive

inline std::vector<int32_t> levels(int32_t n, const Runs& loud) {
    std::vector<int32_t> v(static_cast<size_t>(n), kQuiet);
    for (auto [from, to] : loud) std::fill(v.begin() + from, v.begin() + to + 1, kLoud);
    return v;
}

// Background 4 on both channels, no offsets, divisor 32, first sample to channel 0.
inline void init(int32_t bufBytes = 4) { onlineInit(4, 4, 0, 0, 32, 32, 1, bufBytes); }

// Adds the two channels' levels (of equal length) in buffers of at most 9000 frames,
// changing the buffer size for each.
inline void feed(const std::vector<int32_t>& ch0, const std::vector<int32_t>& ch1) {
    for (size_t at = 0; at < ch0.size();) {
        const size_t frames = std::min<size_t>(9000, ch0.size() - at);
        std::vector<int16_t> pcm(2 * frames);
        for (size_t f = 0; f < frames; ++f) {
            pcm[2 * f] = static_cast<int16_t>(ch0[at + f] * 32);
            pcm[2 * f + 1] = static_cast<int16_t>(ch1[at + f] * 32);
        }
        onlineChange(4, 4, 0, 0, 32, 32, 1, static_cast<int32_t>(4 * frames));
        onlineAddBuffer(pcm.data());
        at += frames;
    }
}

inline std::vector<uint8_t> held(int32_t chan) {
    std::vector<uint8_t> out(QV_ONLINE_STORE_SIZE);
    out.resize(static_cast<size_t>(onlineGetVoiceBuffer(chan, out.data())));
    return out;
}

}  // namespace libs::qv_online::test

#include "libs/qv_online/online_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace libs::qv_online {
namespace {

constexpr int32_t kLead = 100;          // a segment opens this far before its second loud sample
constexpr int32_t kQuietEnd = 1500;     // more quiet samples than this end a segment
constexpr int32_t kLongest = 22000;     // a segment growing past this is cut
constexpr int32_t kShortest = 1500;     // candidates of this length or less are dropped
constexpr int32_t kChannelLead = 1500;  // channel 1 wins unless channel 0 starts this much earlier

uint8_t to_byte(int16_t sample, int32_t divisor) {
    // Only the low 8 bits are kept: with divisor 32, 4096 stores 0 and -4128 stores 255.
    const double v = std::floor(sample / static_cast<double>(divisor) + 128.0);
    return static_cast<uint8_t>(static_cast<int64_t>(v) & 0xFF);
}

}  // namespace

bool OnlineStore::valid(const Settings& s) {
    return s.divisor[0] != 0 && s.divisor[1] != 0 && s.bufferBytes >= 0 &&
           s.bufferBytes <= QV_ONLINE_MAX_BUFFER_BYTES;
}

bool OnlineStore::change(const Settings& s) {
    if (!valid(s)) return false;
    settings_ = s;
    return true;
}

bool OnlineStore::init(const Settings& s) {
    if (!change(s)) return false;
    held_ = 0;
    drop_ = 0;
    return true;
}

void OnlineStore::shiftBuffers() {
    const int32_t drop = std::clamp(drop_, 0, held_);
    for (auto& channel : store_) std::memmove(channel, channel + drop, static_cast<size_t>(held_ - drop));
    held_ -= drop;
    drop_ = 0;
}

int32_t OnlineStore::addBuffer(const int16_t* pcm) {
    const int32_t c = settings_.bufferBytes / 4;
    if (!pcm || c <= 0) return held_;
    if (held_ + c > QV_ONLINE_MAX_HELD) {
        drop_ = c;
        shiftBuffers();
    }
    uint8_t* first = store_[settings_.swap != 0 ? 0 : 1];
    uint8_t* second = store_[settings_.swap != 0 ? 1 : 0];
    for (int32_t f = 0; f < c; ++f) {
        first[held_ + f] = to_byte(pcm[2 * f], settings_.divisor[0]);
        second[held_ + f] = to_byte(pcm[2 * f + 1], settings_.divisor[1]);
    }
    held_ += c;
    return held_;
}

int32_t OnlineStore::getVoiceBuffer(int32_t chan, uint8_t* out) const {
    if (!out) return 0;
    std::memcpy(out, store_[chan == 0 ? 0 : 1], static_cast<size_t>(held_));
    return held_;
}

Found OnlineStore::findSegment(int k) const {
    const int32_t held = held_;
    if (held <= 1) return {};
    const uint8_t* store = store_[k];
    const int64_t offset = settings_.offset[k];
    // Levels are 16-bit values, as the segmenter has always kept them.
    auto level = [&](int32_t i) {
        return std::abs(static_cast<int32_t>(static_cast<int16_t>(store[i] - offset - 128)));
    };
    const int64_t T = int64_t{settings_.background[k]} + 2;

    bool open = false;
    int64_t quiet = 0, start = 0;
    for (int32_t i = 1; i < held; ++i) {
        const int32_t before = level(i - 1);
        if (!open) {
            if (before <= T || level(i) <= T) continue;
            open = true;
            start = i < kLead ? 0 : i - kLead;
            quiet = 0;
        }
        const int64_t E = i - quiet + kLead;
        if (before >= T && E - start <= kLongest) {
            quiet = 0;
            continue;
        }
        ++quiet;
        if (quiet > kQuietEnd || E - start > kLongest) {
            const int64_t end = E - 1;
            if (end - start > kShortest) {
                // A cut near the newest samples can still end past them; segmentcut
                // decides what that means, since the other channel may win.
                const int32_t code = end - start > held ? QV_ONLINE_TOO_LONG : QV_ONLINE_SEGMENT;
                return {code, static_cast<int32_t>(start), static_cast<int32_t>(end)};
            }
            open = false;
            quiet = 0;
        }
    }
    return {};
}

int32_t OnlineStore::segmentcut(uint8_t* out, int32_t* len, int32_t* chan) {
    if (!out || !len || !chan) return QV_ONLINE_NO_SEGMENT;
    const Found f0 = findSegment(0);
    const Found f1 = findSegment(1);
    if (f0.code != QV_ONLINE_SEGMENT || f1.code != QV_ONLINE_SEGMENT) {
        if (f0.code == QV_ONLINE_TOO_LONG || f1.code == QV_ONLINE_TOO_LONG) return QV_ONLINE_TOO_LONG;
        if (f0.code != QV_ONLINE_SEGMENT && f1.code != QV_ONLINE_SEGMENT) return QV_ONLINE_NO_SEGMENT;
    }

    int k;
    Found d;
    if (f1.code != QV_ONLINE_SEGMENT) {
        k = 0;
        d = f0;
    } else if (f0.code != QV_ONLINE_SEGMENT || f1.start <= f0.start || f1.start - f0.start < kChannelLead) {
        k = 1;
        d = f1;
    } else {
        k = 0;
        d = f0;
        if (d.end > f1.start) d.end = f1.start;
    }
    // The chosen segment ends past the held samples: wait for them to arrive rather than
    // deliver bytes that are not held and drop more than the store holds.
    if (d.end > held_) return QV_ONLINE_TOO_LONG;

    std::memcpy(out, store_[k] + d.start, static_cast<size_t>(d.end - d.start));
    *len = d.end - d.start;
    *chan = k;
    drop_ = d.end;
    shiftBuffers();
    return QV_ONLINE_SEGMENT;
}

OnlineStore& online_store() {
    static OnlineStore store;
    return store;
}

}  // namespace libs::qv_online

// The segmenter's process-wide store: two channels of 8-bit samples, their levels and the
// conversion settings, with the energy segmenter that cuts voice out of them.
#pragma once

#include "libs/qv_online/qv_online.h"

#include <cstdint>

namespace libs::qv_online {

struct Settings {
    int32_t offset[2] = {0, 0};      // distance of each channel's rest level from 128
    int32_t background[2] = {0, 0};  // noise level; the segment threshold is 2 above it
    int32_t divisor[2] = {1, 1};  // of the first and the second sample of a frame
    int32_t swap = 0;
    int32_t bufferBytes = 0;
};

// A candidate found in one channel: samples start..end-1.
struct Found {
    int32_t code = QV_ONLINE_NO_SEGMENT;
    int32_t start = 0;
    int32_t end = 0;
};

class OnlineStore {
public:
    static bool valid(const Settings& s);

    // False, and nothing changed, for settings that valid() refuses.
    bool change(const Settings& s);
    bool init(const Settings& s);

    int32_t addBuffer(const int16_t* pcm);
    int32_t getVoiceBuffer(int32_t chan, uint8_t* out) const;
    int32_t segmentcut(uint8_t* out, int32_t* len, int32_t* chan);

    Found findSegment(int k) const;
    void shiftBuffers();

    int32_t held() const { return held_; }

private:
    uint8_t store_[2][QV_ONLINE_STORE_SIZE] = {};
    Settings settings_;
    int32_t held_ = 0;
    int32_t drop_ = 0;
};

// The one store of the loaded library.
OnlineStore& online_store();

}  // namespace libs::qv_online

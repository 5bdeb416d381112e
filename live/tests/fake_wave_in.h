// A scripted capture instance: the test hands it filled buffers.
#pragma once

#include <string>
#include <vector>

#include "live/wave_in.h"
#include "platform/basic/error.h"

namespace live::testing {

class FakeWaveIn : public WaveIn {
public:
    std::string filename;
    bool save = false;
    int32_t record_result = 0;  // what WaveInRecord answers
    int32_t record_error = 0;   // non-zero: WaveInRecord raises this number
    std::vector<std::string> calls;
    std::vector<uint8_t> copy = std::vector<uint8_t>(CaptureSettings::kBufferSize, 0);
    bool capturing = false;

    void set_WaveInFilename(const std::string& name) override { filename = name; }
    void set_WaveInSaveToFile(bool s) override { save = s; }
    bool WaveInSaveToFile() const override { return save; }
    int32_t WaveInBufferSize() const override { return CaptureSettings::kBufferSize; }
    int32_t WaveInRecord() override {
        calls.push_back("record");
        if (record_error) platform::basic::raise(record_error);
        capturing = record_result == 0;
        return record_result;
    }
    void WaveInStop() override {
        calls.push_back("stop");
        capturing = false;
    }
    void WaveInClose() override {
        calls.push_back("close");
        capturing = false;
    }
    std::vector<uint8_t> WaveInGetBuffer() override { return copy; }

    // One filled buffer: its bytes go to the copy block, then the host hears of it.
    void fill(const std::vector<uint8_t>& bytes) {
        std::copy(bytes.begin(), bytes.end(), copy.begin());
        WaveInBufferReady(static_cast<int32_t>(bytes.size()));
    }
};

// 22000 bytes of stereo frames from per-frame left and right samples.
inline std::vector<uint8_t> stereo(const std::vector<std::pair<int16_t, int16_t>>& frames,
                                   size_t bytes = CaptureSettings::kBufferSize) {
    std::vector<uint8_t> out(bytes, 0);
    for (size_t f = 0; f < frames.size() && f * 4 + 3 < bytes; ++f) {
        const uint16_t l = static_cast<uint16_t>(frames[f].first), r = static_cast<uint16_t>(frames[f].second);
        out[f * 4] = uint8_t(l & 0xFF), out[f * 4 + 1] = uint8_t(l >> 8);
        out[f * 4 + 2] = uint8_t(r & 0xFF), out[f * 4 + 3] = uint8_t(r >> 8);
    }
    return out;
}

// A whole buffer whose every frame is (left, right).
inline std::vector<uint8_t> constant(int16_t left, int16_t right) {
    return stereo(std::vector<std::pair<int16_t, int16_t>>(CaptureSettings::kBufferSize / 4, {left, right}));
}

}  // namespace live::testing

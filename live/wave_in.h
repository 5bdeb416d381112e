// The capture side of the full-duplex wave control, as the line monitor drives it.
// The program's implementation wraps a DuoWav control created by class identity; tests
// may hand the line monitor a scripted one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/wave_device.h"
#include "platform/component/event.h"

namespace live {

class WaveIn {
public:
    virtual ~WaveIn() = default;

    virtual void set_WaveInFilename(const std::string& name) = 0;
    virtual void set_WaveInSaveToFile(bool save) = 0;
    virtual bool WaveInSaveToFile() const = 0;
    virtual int32_t WaveInBufferSize() const = 0;
    // 0 started, 1 not.
    virtual int32_t WaveInRecord() = 0;
    virtual void WaveInStop() = 0;
    virtual void WaveInClose() = 0;
    // A new copy of the last filled buffer, WaveInBufferSize bytes.
    virtual std::vector<uint8_t> WaveInGetBuffer() = 0;
    // The sound the capture lost since its last start, each stretch in order.
    virtual std::vector<platform::audio::LostSound> WaveInLostSound() const { return {}; }

    // Raised by the implementation.
    platform::component::Event<int32_t> WaveInBufferReady;  // BytesRecorded
    platform::component::Event<> WaveInAbortedDiskFull;
    platform::component::Event<> WaveInDeviceLost;
};

// The design settings of the line monitor's capture instance.
struct CaptureSettings {
    static constexpr int32_t kSamplesPerSecond = 11025;
    static constexpr int32_t kBitsPerSample = 16;
    static constexpr int32_t kChannels = 2;
    static constexpr int32_t kBufferSize = 22000;  // 5500 stereo frames, about 0.499 s
};

}  // namespace live

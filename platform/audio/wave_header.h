// One block of samples passed between a wave device and its user, and the
// position record a device reports.
#pragma once

#include <cstdint>

namespace platform::audio {

namespace whdr {
constexpr uint32_t Done = 0x01;      // the device has finished with the block
constexpr uint32_t Prepared = 0x02;  // prepared for the device
constexpr uint32_t InQueue = 0x10;   // held by the device
}  // namespace whdr

// The user owns the header and its data; the device only borrows them between
// add/write and the notification that returns them.
struct WaveHeader {
    uint8_t* data = nullptr;
    uint32_t buffer_length = 0;
    uint32_t bytes_recorded = 0;  // capture: bytes filled; playback: unused
    intptr_t user = 0;
    uint32_t flags = 0;
    uint32_t loops = 1;
};

struct WaveTime {
    enum class Unit { Ms, Samples, Bytes, Smpte, Midi, Ticks };
    Unit unit = Unit::Bytes;  // asked for; the device may answer in another unit
    uint32_t value = 0;
};

}  // namespace platform::audio

// Result codes of the wave devices and their texts. The numbers follow the
// classic multimedia numbering, which the controls above show and compare.
#pragma once

#include <cstdint>
#include <string>

namespace platform::audio {

using WaveResult = int32_t;

namespace wr {
constexpr WaveResult Ok = 0;
constexpr WaveResult Error = 1;          // unspecified
constexpr WaveResult BadDeviceId = 2;
constexpr WaveResult NotEnabled = 3;
constexpr WaveResult Allocated = 4;      // device in use
constexpr WaveResult InvalidHandle = 5;
constexpr WaveResult NoDriver = 6;
constexpr WaveResult NoMemory = 7;
constexpr WaveResult NotSupported = 8;
constexpr WaveResult InvalidFlag = 10;
constexpr WaveResult InvalidParam = 11;
constexpr WaveResult BadFormat = 32;
constexpr WaveResult StillPlaying = 33;  // buffers still held
constexpr WaveResult Unprepared = 34;
}  // namespace wr

// Text of a device result, at most 160 characters.
std::string wave_error_text(WaveResult code);

}  // namespace platform::audio

// Whether a mixer device has a wave line: a wave-out source with a volume under a speakers
// destination, the line through which the playback volume is set. A sound server's mixer
// has none (only its speakers' volume), and neither has a machine with no mixer device.
#pragma once

#include <cstdint>

namespace platform::mixer {

bool has_wave_line(uint32_t device = 0);

}  // namespace platform::mixer

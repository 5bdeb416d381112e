// The sound mixer's process-wide state: which implementation the mixer window chose.
#pragma once

#include <cstdint>

namespace mixer {

struct MixerState {
    // -1 while the expert mixer is the active implementation, 0 for the simple one. Set once
    // by the mixer window's load.
    int16_t UseMixerBase = 0;

    void reset() { *this = MixerState{}; }
};

MixerState& mixer_state();

}  // namespace mixer

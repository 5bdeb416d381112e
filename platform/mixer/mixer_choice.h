// The mixer that goes with the sound card the program chose: the real card's mixer with the
// real card, the simulated card's with the simulated line input. The caller keeps the system
// and installs it with set_mixer_system.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/mixer/mixer_system.h"

namespace platform::mixer {

enum class MixerChoice { Simulated, Real };

// Real: the capture device's mixer first, then the other ALSA cards (none on a machine
// without a sound card or server). Simulated: one standard simulated card, which keeps its
// values in sim_state_file when one is named, so that it holds them across runs as a real
// card does (and a crashed run's changes can be put back).
std::unique_ptr<MixerSystem> make_mixer_system(MixerChoice choice, const std::string& capture_device = "default",
                                               const std::filesystem::path& sim_state_file = {});

}  // namespace platform::mixer

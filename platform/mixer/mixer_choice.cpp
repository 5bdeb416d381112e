#include "platform/mixer/mixer_choice.h"

#include "platform/mixer/alsa/alsa_mixer.h"
#include "platform/mixer/sim/sim_mixer.h"

namespace platform::mixer {

std::unique_ptr<MixerSystem> make_mixer_system(MixerChoice choice, const std::string& capture_device) {
    if (choice == MixerChoice::Real) return std::make_unique<alsa::AlsaMixerSystem>(capture_device);
    return std::make_unique<sim::SimMixerSystem>(sim::SimVariant::Standard);
}

}  // namespace platform::mixer

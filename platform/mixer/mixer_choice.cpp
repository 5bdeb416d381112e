/*
 * Builds either mixer system behind the one MixerSystem interface, so that code past this call
 * need not know which it got.
 */
#include "platform/mixer/mixer_choice.h"

#include "platform/mixer/alsa/alsa_mixer.h"
#include "platform/mixer/sim/sim_mixer.h"

namespace platform::mixer {

std::unique_ptr<MixerSystem> make_mixer_system(MixerChoice choice, const std::string& capture_device,
                                               const std::filesystem::path& sim_state_file) {
    // The state file plays no part here, just as the capture device plays none below.
    if (choice == MixerChoice::Real) return std::make_unique<alsa::AlsaMixerSystem>(capture_device);
    auto system = std::make_unique<sim::SimMixerSystem>(sim::SimVariant::Standard);
    if (!sim_state_file.empty()) system->card(0).keep_state_in(sim_state_file);
    return system;
}

}  // namespace platform::mixer

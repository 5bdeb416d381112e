// SimulatedMixer.txt as the simulated card takes it at start: afterwards every control
// holds values its card could be given.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/mixer/mixer_layout.h"
#include "platform/mixer/sim/sim_mixer.h"
#include "platform/mixer/sim/sim_mixer_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace pm = platform::mixer;
    const auto file = qv_fuzz::put_file(qv_fuzz::scratch() / pm::sim::kSimMixerStateFileName, data, size);
    pm::sim::SimMixerCard card(pm::sim::sim_layout(pm::sim::SimVariant::Standard));
    card.keep_state_in(file);
    for (const auto& [id, values] : card.state()) {
        const pm::MixerControl& c = pm::control_at(card.layout(), *pm::find_control(card.layout(), id)).control;
        if (!pm::is_meter_control(c) && !pm::raw_values_fit(c, values)) std::abort();
    }
    return 0;
}

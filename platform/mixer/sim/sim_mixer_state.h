// The simulated card's values as a file keeps them between runs, as a real card keeps its
// own: a header line naming the card, then one line per control, its ID and its values
// (per channel or item, comma-separated).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::mixer::sim {

inline constexpr const char* kSimMixerStateFileName = "SimulatedMixer.txt";

using SimValues = std::map<uint32_t, std::vector<int32_t>>;

std::string sim_state_text(const std::string& product, const SimValues& values);
// The values of a file written for the card of that product; nothing for any other text.
// Lines that cannot be read are left out.
std::optional<SimValues> sim_state_values(const std::string& text, const std::string& product);

}  // namespace platform::mixer::sim

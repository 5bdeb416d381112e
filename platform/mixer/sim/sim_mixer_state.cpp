/*
 * Turns the simulated card's values into text and back. Both directions build the same header from
 * the product name, so text with any other first line gives nullopt, while an unreadable later
 * line is only skipped.
 */
#include "platform/mixer/sim/sim_mixer_state.h"

#include <sstream>

#include "platform/mixer/mixer_restore_file.h"
#include "platform/mixer/mixer_values_text.h"

namespace platform::mixer::sim {

namespace {

constexpr const char* kHeader = "TavrixPro simulated mixer 1\t";

}  // namespace

std::string sim_state_text(const std::string& product, const SimValues& values) {
    std::string text = kHeader + restore_plain(product) + "\n";
    for (const auto& [id, v] : values) text += std::to_string(id) + "\t" + values_text(v) + "\n";
    return text;
}

std::optional<SimValues> sim_state_values(const std::string& text, const std::string& product) {
    std::stringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader + restore_plain(product)) return std::nullopt;
    SimValues values;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        // At most ten digits, the length of 4294967295, so stoull below cannot overflow; ten-digit
        // numbers above that are dropped by the UINT32_MAX check. If an ID occurs twice, the later
        // line wins.
        if (tab == 0 || tab == std::string::npos || tab > 10) continue;
        const std::string id = line.substr(0, tab);
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        const unsigned long long n = std::stoull(id);
        const auto v = values_of_text(line.substr(tab + 1));
        if (n > UINT32_MAX || !v || v->empty()) continue;
        values[static_cast<uint32_t>(n)] = *v;
    }
    return values;
}

}  // namespace platform::mixer::sim

// The interpretation of a finished RISK test: a fixed table of rules over the decision
// counters and the subject's baseline picks the sentences of four paragraphs (excitement,
// confusion, stress, SOS) and three lines (thinking level, outsmarting, risk), closed by the
// calibration values. No number is printed; every word is a localised text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace live {
class VelOnlineCompb;
}

namespace testrun {

struct InterpretationInputs {
    std::array<int32_t, 17> counts{};  // MsgCounts
    double analysed = 0;               // TestStats(0), the denominator of every share
    double jq_baseline = 0;            // calibration table (2, 6, 0)
    double avg_baseline = 0;           // calibration table (3, 6, 0)
    std::string calibration_caption;   // the calibration-values label
};

// The block, lines ending in CR LF; "" when nothing was analysed.
std::string interpretation_block(const InterpretationInputs& in);

// Interp := the block for the present test's records, the online component's baseline and
// the calibration-values caption given.
void BuildInterpretation(std::string& Interp, live::VelOnlineCompb& online, const std::string& calibration_caption);

}  // namespace testrun

// The calibration verdict: one rule table over the subject's baseline (SPT, SPJ, JQ, AVJ of
// the calibration table's row 6, channel 0) picks one of the texts 37..45. Every rule is
// tested in order and the last one that holds decides; 37 when none does.
#pragma once

#include <cstdint>
#include <string>

#include "platform/basic/variant.h"

namespace live {
class VelOnlineCompb;
}

namespace testrun {

struct Baseline {
    double spt = 0, spj = 0, jq = 0, avj = 0;
};

int32_t verdict_text_number(const Baseline& b);

// The baseline row of the calibration table the online component hands out.
Baseline baseline_of(const platform::basic::VariantArray& cals);

// Fetches the table, sets CalVerdict to the verdict's text and returns it.
std::string run_calibration_verdict(live::VelOnlineCompb& online);

// True while the baseline row is all zero: no calibration has ended since the table was
// cleared, so a verdict would judge nothing.
bool baseline_empty(const Baseline& b);

}  // namespace testrun

/*
 * Turns the calibration table's baseline row into one localised text. The row becomes four
 * doubles, the rule table turns them into a text number, and the text found is kept in the shared
 * test state, where the end report reads it.
 */
#include "testrun/calibration_verdict.h"

#include "live/vel_online_compb.h"
#include "localisation/fr_ezloc.h"
#include "testrun/test_run_state.h"

namespace testrun {

int32_t verdict_text_number(const Baseline& b) {
    // With jq 45 and spt 900, n goes 38, 41, 45.
    int32_t n = 37;
    if (b.jq > 28) n = 38;
    if (b.avj > 5.5) n = 39;
    if (b.spt < 80) n = 40;
    if (b.spt > 800) n = 41;
    if (b.spj < 100) n = 43;
    if (b.spj > 500) n = 42;
    if (b.spt > 1200) n = 44;
    if (b.jq > 40) n = 45;
    return n;
}

Baseline baseline_of(const platform::basic::VariantArray& cals) {
    using platform::basic::cdbl;
    return {cdbl(cals.get({0, 6, 0})), cdbl(cals.get({1, 6, 0})), cdbl(cals.get({2, 6, 0})), cdbl(cals.get({3, 6, 0}))};
}

std::string run_calibration_verdict(live::VelOnlineCompb& online) {
    platform::basic::VariantArray cals;
    online.Get_Cal_vals(cals);
    const int32_t n = verdict_text_number(baseline_of(cals));
    state().CalVerdict = localisation::FR_EZLOC().EZloc1.SFind(n);
    return state().CalVerdict;
}

bool baseline_empty(const Baseline& b) { return b.spt == 0 && b.spj == 0 && b.jq == 0 && b.avj == 0; }

}  // namespace testrun

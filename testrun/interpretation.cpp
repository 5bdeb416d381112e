/*
 * Chooses the sentences that interpret a RISK test. BuildInterpretation gathers the counters from
 * the shared state and the baseline from the online component, and interpretation_block works on
 * those inputs alone. Each slot runs its rules from mild to strong and a later match overwrites an
 * earlier one, so the order of the pick calls is part of the rules.
 */
#include "testrun/interpretation.h"

#include "live/vel_online_compb.h"
#include "localisation/fr_ezloc.h"
#include "testrun/calibration_verdict.h"
#include "testrun/test_run_state.h"

namespace testrun {

namespace {

const std::string kCrLf = "\r\n";
const std::string kSeparator = "---------------------";

std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

// A slot of a paragraph: the picked text and a line break; the last rule that holds wins.
struct Slot {
    std::string value;
    void pick(bool holds, int32_t n) {
        if (holds) value = text(n) + kCrLf;
    }
};

// The slots joined, or the none text when none was picked, then the severity text.
std::string paragraph(std::initializer_list<const Slot*> slots, int32_t none, bool severe = false,
                      int32_t severity = 0) {
    // A picked text brings its own line break, the none and severity texts add none. The block
    // adds one break after each paragraph, so an empty line follows when a slot was filled and no
    // severity text was added.
    std::string p;
    for (const Slot* s : slots) p += s->value;
    if (p.empty()) p = text(none);
    if (severe) p += text(severity);
    return p;
}

}  // namespace

std::string interpretation_block(const InterpretationInputs& in) {
    // Leaves before P can divide by zero.
    if (in.analysed == 0) return {};
    // P gives a share in percent and N the plain count: 3 of 40 segments is P 7.5 and N 3, so the
    // limits of the two are not interchangeable.
    auto P = [&](int k) { return static_cast<double>(in.counts[static_cast<size_t>(k)]) / in.analysed * 100; };
    auto N = [&](int k) { return in.counts[static_cast<size_t>(k)]; };

    Slot a1, a2, a3;
    a1.pick(P(2) > 0, 166);
    a1.pick(P(2) > 10, 167);
    a2.pick(P(6) > 1, 168);
    a2.pick(P(6) > 10, 169);
    // Counter 11 shares this slot with counter 6 and outranks it: with P(6) at 12 and N(11) at 2
    // the slot goes 168, 169, 170.
    a2.pick(N(11) > 1, 170);
    a2.pick(N(11) > 10, 171);
    a3.pick(N(10) > 0, 172);
    a3.pick(N(10) > 10, 173);
    const std::string A = paragraph({&a1, &a2, &a3}, 165, P(2) + N(10) + N(11) > 50, 174);

    Slot b1, b2, b3;
    b1.pick(P(3) > 1, 175);
    b1.pick(P(3) > 10, 176);
    b2.pick(P(7) > 1, 177);
    b2.pick(P(7) > 10, 178);
    b3.pick(N(12) > 1, 179);
    b3.pick(N(12) > 5, 180);
    b3.pick(N(12) > 25, 181);
    const std::string B = paragraph({&b1, &b2, &b3}, 182, P(3) + P(7) + N(12) > 30, 183);

    Slot c1, c2, c3;
    c1.pick(in.jq_baseline > 35, 184);
    c2.pick(P(5) > 15, 185);
    c2.pick(P(5) > 35, 186);
    // From here counter 9 replaces whatever counter 5 picked.
    c2.pick(P(9) > 1, 187);
    c2.pick(P(9) > 10, 188);
    c3.pick(N(13) > 1, 189);
    c3.pick(N(13) > 5, 190);
    c3.pick(N(13) > 25, 191);
    const std::string C = paragraph({&c1, &c2, &c3}, 192, P(5) + P(9) + N(13) > 30, 193);

    Slot d1, d2;
    d1.pick(P(4) > 0.3, 194);
    d1.pick(P(4) > 1.5, 195);
    d2.pick(N(8) > 1, 196);
    d2.pick(N(8) > 5, 197);
    d2.pick(N(8) > 15, 198);
    const std::string D = paragraph({&d1, &d2}, 199);

    std::string E;
    // From 3.2 to 6, both included, E stays empty and its line in the block is blank.
    if (in.avg_baseline > 6) E = text(200);
    if (in.avg_baseline < 3.2) E = text(201);

    std::string F;
    if (N(16) > 0) F = text(202);
    if (N(16) > 4) F = text(203);
    if (N(16) > 10) F = text(204);

    std::string G = text(205);
    const int32_t n15 = N(15);
    const double p14 = P(14), p15 = P(15);
    struct GRule {
        bool holds;
        int32_t n;
    };
    // All rules are tried and the last match stays. With 50 analysed, 6 in counter 14 and 3 in
    // counter 15, p14 is 12 and p15 is 6, so G goes through 210 to 215 and ends at 215; with both
    // counters at 0 it keeps 205.
    for (const GRule& r : {GRule{n15 == 1 && p14 < 2, 206}, GRule{n15 == 0 && p14 > 0, 207},
                           GRule{n15 == 0 && p14 > 5, 208}, GRule{n15 == 0 && p14 > 10, 209},
                           GRule{n15 > 1 && p14 > 0, 210}, GRule{n15 > 1 && p14 > 5, 211},
                           GRule{n15 > 1 && p14 > 10, 212}, GRule{p15 > 5 && p14 > 0, 213},
                           GRule{p15 > 5 && p14 > 5, 214}, GRule{p15 > 5 && p14 > 10, 215}, GRule{p15 > 15, 216},
                           GRule{p15 > 35, 217}})
        if (r.holds) G = text(r.n);

    return A + kCrLf + B + kCrLf + C + kCrLf + D + kCrLf + E + kCrLf + kSeparator + kCrLf + F + kCrLf + G + kCrLf +
           kSeparator + kCrLf + text(218) + in.calibration_caption + kCrLf;
}

void BuildInterpretation(std::string& Interp, live::VelOnlineCompb& online, const std::string& calibration_caption) {
    // Cleared before the early return, so a test without segments cannot hand back the caller's
    // previous text.
    Interp.clear();
    const TestRunState& st = state();
    if (st.TestStats[0] == 0) return;
    platform::basic::VariantArray cals;
    online.Get_Cal_vals(cals);
    const Baseline b = baseline_of(cals);
    InterpretationInputs in;
    in.counts = st.MsgCounts;
    in.analysed = st.TestStats[0];
    in.jq_baseline = b.jq;
    in.avg_baseline = b.avj;
    in.calibration_caption = calibration_caption;
    Interp = interpretation_block(in);
}

}  // namespace testrun

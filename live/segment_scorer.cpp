/*
 * Turns six measured values of a talk segment into either a calibration sample or a decision code
 * with a lie score, separately per channel. ScoreSegment8 picks the stage from the count held in
 * the calibration table: six accepted segments fill the sample rows, the sixth also folds them
 * into the baseline row, and later ones go to score. That method rates the segment against the
 * baseline, chooses the code and then moves the baseline towards the segment, so results depend on
 * the order in which segments arrive. Progress and results go out through the host.
 */
#include "live/segment_scorer.h"

#include <cmath>

#include "platform/basic/number_text.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/rounding.h"

namespace live {

const char* decision_label(int16_t code) {
    switch (code) {
    case 1: return "Truth";
    case 2: return "Excitement";
    case 3: return "Confusion";
    case 5: return "Stress";
    case 6: return "High Excitement";
    case 7: return "High Confusion";
    case 9: return "High Stress";
    case 11: return "Extreme Excitement";
    case 12: return "Extreme Confusion";
    case 13: return "Extreme Stress";
    case 14: return "Inaccuracy";
    case 15: return "HIGH RISK";
    case 16: return "Out Smart!";
    default: return "";
    }
}

void SegmentScorer::ScoreSegment8(double spt, double spj, double jq, double avj, double sos, double lj,
                                  int16_t channel, const Thresholds& t) {
    platform::basic::ResumeNext steps;
    const int ch = channel;
    // A calibration starts on a clean channel: the start of a test leaves the last test's
    // values in the table until here, and the baseline's sum below begins with row 6.
    if (table_.CalCounts(ch) == 0) table_.clear_channel(ch);

    ScoredSegment r;
    r.spt = spt, r.spj = spj, r.jq = jq, r.avj = avj, r.sos = sos, r.lj = lj;
    r.channel = channel;
    const std::string chan = std::to_string(channel);
    // The index here is the table's parameter index p; score lists the values in the same order.
    const double values[6] = {spt, spj, jq, avj, sos, lj};

    if (table_.CalCounts(ch) < 6) {
        const int32_t count = table_.CalCounts(ch);
        steps.step([&] { host_.trace(">>>> Calibrating:" + std::to_string(count)); });
        // The limits themselves pass: avj of exactly 2 or 12 and sos of exactly 1 are accepted.
        const bool bad = spt < 50 || spj < 30 || sos > 1 || jq > 40 || avj < 2 || avj > 12 || lj > 20;
        if (bad) {
            r.kind = ScoredSegment::Kind::Bad;
            r.MsgX = -3;
            steps.step([&] { host_.segment_scored(r); });
            steps.step([&] { host_.set_status(chan + ":Bad Cal Sample!"); });
            // Leaves before the count goes up, so the next segment is tried for the same sample
            // row.
            return;
        }
        for (int p = 0; p < 6; ++p) table_.CalVals(p, count, ch) = static_cast<float>(values[p]);
        steps.step([&] { host_.set_status(chan + ":Calibrating..."); });
        r.kind = ScoredSegment::Kind::Calibrating;
        r.MsgX = -1;
        r.LieStress = count;
    }

    table_.CalCounts(ch) += 1;
    const int32_t count = table_.CalCounts(ch);
    if (count == 6) {
        steps.step([&] { host_.trace(">>>> Fin. Calibrating! S:" + std::to_string(count)); });
        for (int p = 0; p < 6; ++p) {
            float sum = table_.CalVals(p, CalibrationTable::kBaselineRow, ch);
            for (int row = 0; row < 6; ++row) sum = sum + table_.CalVals(p, row, ch);
            // The sum is rounded first, then the integer division drops the remainder: 1234.6
            // becomes 1235 and gives a baseline of 205.
            const int32_t whole = static_cast<int32_t>(platform::basic::round_half_even(sum));
            table_.CalVals(p, CalibrationTable::kBaselineRow, ch) = static_cast<float>(whole / 6);
        }
        steps.step([&] { host_.set_status(chan + ":Finalizing Calibration"); });
        r.kind = ScoredSegment::Kind::CalibrationEnd;
        r.MsgX = -2;
        steps.step([&] { host_.calibration_endded(channel); });
        steps.step([&] { host_.trace(">>>> Fin. Calibrating! E:" + std::to_string(count)); });
    }
    // The sixth accepted segment only completes the baseline; the seventh is the first to be
    // scored.
    if (count >= 7) {
        r.kind = ScoredSegment::Kind::Scored;
        score(r, t);
    }

    r.EmoStress = table_.CalVals(0, CalibrationTable::kPercentRow, ch);
    r.CogStress = table_.CalVals(1, CalibrationTable::kPercentRow, ch);
    r.GlbStress = table_.CalVals(2, CalibrationTable::kPercentRow, ch);
    steps.step([&] { host_.segment_scored(r); });
}

void SegmentScorer::score(ScoredSegment& r, const Thresholds& t) {
    platform::basic::ResumeNext steps;
    const int ch = r.channel;
    const std::string chan = std::to_string(r.channel);
    steps.step([&] { host_.trace(">>>> Buf Analyze S:"); });

    auto base = [&](int p) { return static_cast<double>(table_.CalVals(p, CalibrationTable::kBaselineRow, ch)); };
    auto pct = [&](int p) -> float& { return table_.CalVals(p, CalibrationTable::kPercentRow, ch); };
    // A zero divisor leaves the cell as it was.
    if (r.spt != 0) pct(0) = static_cast<float>(100 + 100 * (base(0) / r.spt - 1) / 3.7);
    // Baseline over value, so a fall raises the percentage: baseline 50 and spj 40 give 100 + 100
    // * 0.25 / 2.5 = 110.
    if (r.spj != 0) pct(1) = static_cast<float>(100 + 100 * (base(1) / r.spj - 1) / 2.5);
    // Value over baseline, so here a rise raises it: baseline 20 and jq 23 give 110.
    if (base(2) != 0) pct(2) = static_cast<float>(100 + 100 * (r.jq / base(2) - 1) / 1.5);
    if (base(3) != 0) pct(3) = static_cast<float>(100 * r.avj / base(3));
    if (base(4) != 0) pct(4) = static_cast<float>(100 * r.sos / base(4));
    if (base(5) != 0) pct(5) = static_cast<float>(100 * r.lj / base(5));
    for (int p = 0; p < 3; ++p) {
        if (pct(p) > 300) pct(p) = 300;
        if (pct(p) < 50) pct(p) = 50;
    }
    const double spt_p = pct(0), spj_p = pct(1), jq_p = pct(2);

    // Later matches overwrite earlier ones: a higher level replaces a lower one, and within a
    // level jq wins over spj, and spj over spt.
    int16_t code = 1;
    if (spt_p > t.T_Excite) code = 2;
    if (spj_p > t.T_Confuse) code = 3;
    if (jq_p > t.T_Confuse) code = 5;  // "Stress" is compared with the confusion threshold
    if (spt_p > t.T_High) code = 6;
    if (spj_p > t.T_High) code = 7;
    if (jq_p > t.T_High) code = 9;
    if (spt_p > t.T_Extreme) code = 11;
    if (spj_p > t.T_Extreme) code = 12;
    if (jq_p > t.T_Extreme) code = 13;

    // The weights add up to 9, so three percentages of 100 give a score of 100.
    double L = static_cast<float>((3 * jq_p + 2 * spt_p + 4 * spj_p) / 9);
    bool single = true;
    if (r.sos > 1) L = L * r.sos, single = false;
    // Low sos pushes the score away from the middle: at sos 0.5, 80 drops by 12 to 68 and 120
    // grows to 144, while 90 to 110 stays.
    if (r.sos < 0.6) {
        if (L < 90) L = L - 10 * (1.7 - r.sos), single = false;
        if (L > 110) L = L * (1.7 - r.sos), single = false;
    }
    if (r.jq > 50) L = L + 5, single = false;
    if (L < 50) L = 50;
    if (L > 300) L = 300;
    r.LieIsSingle = single;

    // The lie score overrides the stress code. The floor of 50 above leaves 50 up to 65 for code
    // 16.
    if (L > t.T_Inacc) code = 14;
    if (L > t.T_False) code = 15;
    if (L < 65) code = 16;
    r.MsgX = code;
    r.LieStress = L;
    steps.step([&] { host_.trace(">>>> Buf Analyze E:"); });

    steps.step([&] {
        host_.set_state("EXC:" + platform::basic::general_number(pct(0)) + "   COG:" + platform::basic::general_number(pct(1)) + "    STR:" +
                        platform::basic::general_number(pct(2)) + "\r\nLIE:" +
                        (single ? platform::basic::general_number(static_cast<float>(L))
                                : platform::basic::general_number(L)));
    });
    steps.step([&] { host_.set_status(chan + ":" + decision_label(code)); });

    const double values[6] = {r.spt, r.spj, r.jq, r.avj, r.sos, r.lj};
    // Runs after scoring, so a segment is never measured against itself. The old baseline weighs
    // seven eighths: 80 with a new value of 160 becomes 90.
    for (int p = 0; p < 6; ++p) {
        float& b = table_.CalVals(p, CalibrationTable::kBaselineRow, ch);
        const float seven_b = 7.0f * b;
        b = static_cast<float>((static_cast<double>(seven_b) + values[p]) / 8);
    }
    steps.step([&] { host_.trace(">>>> Fine tune E:"); });
}

}  // namespace live

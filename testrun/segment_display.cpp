/*
 * Turns one reported segment into captions, counters and pictures. SegmentDetected8 drops the
 * tester's segments unless the menu lets them in, then the test mode sends the rest to risk or to
 * love_path. In risk the sign of the decision code chooses the work: positive codes count and move
 * the meter, negative ones belong to calibration, and zero changes no decision caption but is
 * still drawn. Counters, meter and issue rows live in the shared state(), and the drawing comes
 * last, where a failure costs just its own step.
 */
#include "testrun/segment_display.h"

#include <cmath>

#include "display/multi_graph.h"
#include "live/trace.h"
#include "live/vel_online_compb.h"
#include "localisation/fr_ezloc.h"
#include "platform/basic/number_text.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/rounding.h"
#include "programstate/main_state.h"
#include "testrun/calibration_verdict.h"
#include "testrun/msg_look.h"
#include "testrun/test_run_state.h"

namespace testrun {



namespace {

using platform::basic::cdbl;
using platform::basic::ResumeNext;

// Wave colour for codes -1 and -3, whose caption still takes its colour from the message table.
constexpr ui::Colour kCalibrationWave = ui::RGB(255, 224, 192);

std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

// The risk meter's messages start just while the strip is idle, so they do not cut off one that is
// running.
bool strip_idle(mainform::MainForm& main) { return main.LabelEffect1.CurAction().empty(); }

// A decision code as a number; an empty or unreadable code counts as none.
double code_of(const Variant& v) {
    if (v.is_empty()) return 0;
    try {
        return cdbl(v);
    } catch (const platform::basic::Error&) {
        return 0;
    }
}

void set_caption(mainform::MainForm& main, const Variant& caption, const Variant& colour) {
    ui::Label& l = main.LBL_MSGx(0);
    l.ForeColor = static_cast<ui::Colour>(platform::basic::clng(colour));
    l.Caption = platform::basic::cstr(caption);
    l.Refresh();
}

}  // namespace

int32_t lamp_frame(const Variant& MsgX, const Variant& LieStress) {
    // A code that is empty, unreadable, zero or negative takes this branch. Halves round to the
    // even frame: a LieStress of 2.5 gives 11.5 and frame 12, and 3.5 gives 12.5 and frame 12 too.
    if (code_of(MsgX) <= 0) {
        const double lie = LieStress.is_empty() ? 0 : cdbl(LieStress);
        return static_cast<int32_t>(platform::basic::round_half_even(lie + 9));
    }
    // The last test that holds wins, so the order of the lines is the table: 65 passes the first
    // three and ends at frame 2, 50 ends at 9, and 150 goes through 5 to 6. Scores from 90 to 120
    // match none and keep frame 0.
    const double lie = cdbl(LieStress);
    int32_t frame = 0;
    if (lie < 90) frame = 3;
    if (lie < 80) frame = 4;
    if (lie < 70) frame = 2;
    if (lie < 60) frame = 1;
    if (lie <= 50) frame = 9;
    if (lie > 120) frame = 5;
    if (lie > 140) frame = 6;
    if (lie > 180) frame = 7;
    if (lie > 200) frame = 8;
    return frame;
}

SegmentDisplay::SegmentDisplay(mainform::MainForm& main, live::VelOnlineCompb& online) : main_(main), online_(online) {}

void SegmentDisplay::SegmentDetected8(Segment& s) {
    live::trace_line("* Seg8 Event S:");
    const bool tester = !s.LeftRight.is_empty() && cdbl(s.LeftRight) == 1;
    // The return comes before any counter or ActorState is touched, so a skipped segment leaves
    // just a cleared wave picture.
    if (tester && !main_.MNU_SELmic.Checked()) {
        main_.PIC_WAVE.Cls();
        live::trace_line("* Seg8 Event E (Tester Talk):");
        return;
    }
    // Stays 0 outside LOVE mode, which clears an animation state left over from before. In LOVE
    // mode the state love_path has set is read back, so the assignment below keeps it.
    int32_t actor_state = 0;
    if (programstate::state().SysSet.TestMode == 0) {
        risk(s);
    } else if (programstate::state().SysSet.TestMode == 1) {
        if (love_path) love_path(s);
        actor_state = state().ActorState;
    }
    live::trace_line("* Seg8 Event -Pic Show S:");
    state().ActorState = actor_state;
    live::trace_line("* Seg8 Event -Pic Show E:");
}

void SegmentDisplay::risk(Segment& s) {
    TestRunState& st = state();
    auto& sys = programstate::state();
    // Steps 1 to 9 trap nothing: an error ends the call, and the component goes on.
    if (st.DisplayMode == 4 && sys.SysSet.VornOn == -1) {
        // Labels 1 to 4 take these messages; label 0 is the decision caption's. Their colours are
        // fetched and dropped.
        Variant m[4];
        online_.get_VornMsgs(m[0], m[1], m[2], m[3]);
        for (int16_t k = 1; k <= 4; ++k) {
            Variant unused;
            main_.LBL_MSGx(k).Caption = platform::basic::cstr(GetMsgLook(m[k - 1], unused));
        }
    }
    live::trace_line("* Seg8 Event -MSGx1 S:");
    main_.GUI1.Set_FL_GENSTRESS(Variant(int16_t(cdbl(s.jq) > 30 ? 1 : 0)));

    Variant colour;
    const Variant caption = GetMsgLook(s.MsgX, colour);
    const double code = code_of(s.MsgX);
    bool issue_mark = false;
    if (code > 0) {
        const int k = static_cast<int>(code);
        // The lock holds back the caption alone: counters and meter below still move. Code 15 sets
        // it after its own caption is written, so that caption is the one that stays. Negative
        // codes write theirs whatever the lock says.
        if (sys.LockDecision == 0) {
            set_caption(main_, caption, colour);
            if (k == 15 && main_.MNU_LOCKfalse.Checked()) sys.LockDecision = -1;
        }
        // MsgCounts has 17 places, so this range check also keeps the index inside the array.
        // TestStats[0] becomes the number of scored segments that the report's percentages are
        // taken of.
        if (k >= 1 && k <= 16) {
            st.TestStats[0] += 1;
            st.MsgCounts[static_cast<size_t>(k)] += 1;
        } else {
            live::trace_line("* Seg8 Event: decision code " + std::to_string(k) + " counted nowhere");
        }
        // The meter stays within -1 and 5. Ten codes below 6 take back what one of 14, 15 or 16
        // adds, and the limits keep a long run of either kind from outweighing what follows.
        if (k < 6) {
            st.RiskMeter -= 0.1;
            if (st.RiskMeter < -1) st.RiskMeter = -1;
            st.TestStats[1] += 1;
        }
        if (k == 6) st.TestStats[2] += 1;
        // Codes 11 and 12 weigh double in the same totals as 6 and 7 or 8; code 14 further down
        // weighs half of 15.
        if (k == 11) st.TestStats[2] += 2;
        if (k == 7 || k == 8) st.TestStats[3] += 1;
        if (k == 12) st.TestStats[3] += 2;
        if (k == 13) st.TestStats[4] += 1;
        if (k == 14 || k == 15 || k == 16) {
            issue_mark = true;
            if (k == 14) st.TestStats[5] += 0.5;
            if (k == 15) st.TestStats[5] += 1;
            if (k == 16) st.TestStats[6] += 1;
            st.RiskMeter += 1;
            if (st.RiskMeter > 5) st.RiskMeter = 5;
            // From 0, three issue codes in a row bring the meter to 3 and text 113; the fifth
            // brings it to 5 and text 112. The idle check is made afresh for the second message,
            // as the first may just have taken the strip.
            if (st.RiskMeter > 4 && strip_idle(main_)) main_.LabelEffect1.Show_Flash(text(112), 3, 300);
            if (st.RiskMeter > 2 && st.RiskMeter < 4.1 && strip_idle(main_)) main_.LabelEffect1.Show_Disolve(text(113), 40);
        }
    }
    if (issue_mark) log_issue_position(s, caption);
    Variant wave_colour = colour;
    if (code == -1 || code == -3) {
        set_caption(main_, caption, colour);
        wave_colour = Variant(static_cast<int32_t>(kCalibrationWave));
    }
    if (code == -2) {
        set_caption(main_, caption, colour);
        // Must run before st.CalVerdict is read for the strip and for the copy below.
        run_calibration_verdict(online_);
        platform::basic::VariantArray cals;
        online_.Get_Cal_vals(cals);
        const Baseline b = baseline_of(cals);
        main_.Label17.Caption = text(114) + platform::basic::format_number(b.spt, "0") + text(115) +
                                platform::basic::format_number(b.spj, "0") + text(116) +
                                platform::basic::format_number(b.jq, "0.00");
        main_.LabelEffect1.Show_Disolve(text(46) + st.CalVerdict, 9);
        // A copy of its own, because writing the end report judges the baseline again and
        // overwrites CalVerdict; the report quotes both.
        st.CalVerdictAtCal = st.CalVerdict;
    }
    live::trace_line("* Seg8 Event -MSGx1 E:");

    // From here on every step is guarded on its own.
    ResumeNext rn;
    rn.step([&] { draw_wave(s, wave_colour); });
    live::trace_line("* Seg8 Event -Wave Draw E:");
    rn.step([&] { main_.GUI1.tellTargetLights(lamp_frame(s.MsgX, s.LieStress)); });
    rn.step([&] {
        const double sos = cdbl(s.sos);
        if (sos > 1) {
            main_.GUI1.Set_FL_HighSOS(Variant(int16_t{1}));
            // An sos of 1.2 counts in slot 4 and one of 1.3 in slot 8, the slots decision codes 4
            // and 8 use. TestStats[0] does not move here.
            st.MsgCounts[sos < 1.3 ? 4 : 8] += 1;
        } else {
            main_.GUI1.Set_FL_HighSOS(Variant(int16_t{0}));
        }
    });
    // Calibration segments stay out of the issue's means.
    if (code > 0) rn.step([&] { credit_issue(s); });
    live::trace_line("* Seg8 Event -Lights E:");
    rn.step([&] { graphs(s); });
    if (st.DisplayMode == 3) rn.step([&] { bars(s); });
    if (st.DisplayMode == 4) rn.step([&] { readouts(s); });
}

void SegmentDisplay::draw_wave(const Segment& s, const Variant& colour) {
    ui::PictureBox& p = main_.PIC_WAVE;
    p.Cls();
    p.Scale(0, 0, static_cast<float>(s.DataLeng), 256);
    p.ForeColor = static_cast<ui::Colour>(platform::basic::clng(colour));
    // Without a buffer the picture stays empty, already cleared and scaled.
    if (!s.DataBuffer) return;
    const std::vector<uint8_t>& d = *s.DataBuffer;
    // Index 0 of the buffer is no sample: the segment's samples are 1..DataLeng.
    for (int32_t i = 1; i <= s.DataLeng - 151 + 1; i += 150) {
        const size_t a = static_cast<size_t>(i), b = static_cast<size_t>(i + 150);
        // Stops the reading when the buffer is shorter than DataLeng says.
        if (b >= d.size()) break;
        p.Line(static_cast<float>(i - 1), d[a], static_cast<float>(i + 149), d[b]);
    }
}

void SegmentDisplay::graphs(const Segment& s) {
    display::MultiGraph& g = main_.MultiGraph1;
    // Puts avg on a percent scale where 5 is 100, rounded down: 3.27 gives 65. The read-outs use
    // the same formula.
    const double think = std::floor(cdbl(s.avg) / 5 * 100);
    const Variant values[6] = {s.LieStress, s.GlbStress, s.EmoStress, s.CogStress, Variant(think),
                               Variant(cdbl(s.sos) * 10)};
    for (int16_t k = 1; k <= 6; ++k) {
        // SelGraph picks the graph that the next NewVal goes to, so it has to be set first.
        g.SelGraph = k;
        g.NewVal = values[k - 1];
    }
}

void SegmentDisplay::bars(const Segment& s) {
    // The global score comes last here but second in graphs, so the two lists cannot be swapped.
    // The width keeps the fraction and the label drops it: 47.9 reads "47%".
    const Variant values[4] = {s.LieStress, s.EmoStress, s.CogStress, s.GlbStress};
    for (int16_t k = 0; k < 4; ++k) {
        const double v = cdbl(values[k]);
        main_.Shape2(k).Width = static_cast<float>(v);
        main_.Lbl_Bar_Val(k).Caption = platform::basic::format_number(std::floor(v), "0") + "%";
        main_.Lbl_Bar_Val(k).Refresh();
    }
}

void SegmentDisplay::readouts(const Segment& s) {
    // All values are converted before a label is written, so one unreadable value leaves every
    // read-out as it was. The label's Tag is the text put before the number.
    const std::pair<int16_t, double> values[] = {
        {0, cdbl(s.spt)},       {1, cdbl(s.spj)},       {2, cdbl(s.jq)},         {3, cdbl(s.avg)},
        {4, cdbl(s.sos)},       {8, cdbl(s.LieStress)}, {9, cdbl(s.EmoStress)}, {10, cdbl(s.CogStress)},
        {11, std::floor(cdbl(s.avg) / 5 * 100)}};
    for (const auto& [k, v] : values)
        main_.Label16(k).Caption = main_.Label16(k).Tag() + platform::basic::format_number(v, "0.00");
}

void SegmentDisplay::credit_issue(const Segment& s) {
    TestRunState& st = state();
    const int r = st.CurIssueRow;
    if (r < 0 || r >= static_cast<int>(st.IssueStats.size())) return;  // no such row: counted nowhere
    IssueRow& row = st.IssueStats[static_cast<size_t>(r)];
    const double n = row[0];
    const double values[5] = {cdbl(s.LieStress), cdbl(s.EmoStress), cdbl(s.CogStress), cdbl(s.GlbStress), cdbl(s.avg)};
    // Running mean, column by column in the order of values: with 3 segments at a mean of 40, a
    // new 60 gives (120 + 60) / 4 = 45. The count in row[0] goes up only afterwards, since the
    // formula needs the old one.
    for (int c = 1; c <= 5; ++c) row[static_cast<size_t>(c)] = (row[static_cast<size_t>(c)] * n + values[c - 1]) / (n + 1);
    if (cdbl(s.sos) > row[6]) row[6] = cdbl(s.sos);
    row[0] = n + 1;
    // The count goes into the row the segments are credited to.
    ui::FlexGrid& grid = main_.Grid_Issues;
    if (r < grid.Rows() && grid.Cols() > 2) grid.SetTextMatrix(r, 2, platform::basic::format_number(row[0], "0"));
}

void SegmentDisplay::log_issue_position(const Segment& s, const Variant& caption) {
    // The position in seconds from the test's start: buffers tested, each about half a
    // second of sound, less the segment's own length in samples at 11025 a second.
    TestRunState& st = state();
    // For example, EndPoint 20 and 11025 samples give 9.98 - 1 = 8.98, listed as "9.0".
    const double seconds = s.EndPoint * (22000.0 / 4 / 11025) - s.DataLeng / 11025.0;
    ResumeNext rn;
    // Guarded by itself, so that a failing list entry does not cost the stored position.
    rn.step([&] {
        main_.List2.AddItem(platform::basic::cstr(caption) + " (" + platform::basic::format_number(seconds, "0.0") + ")");
    });
    if (st.IssuePosIndex >= 0 && st.IssuePosIndex < static_cast<double>(st.IssuePos.size())) {
        st.IssuePos[static_cast<size_t>(st.IssuePosIndex)] = seconds;
        // The log is bounded: it fills up to its last place and then keeps that one current.
        if (st.IssuePosIndex + 1 < static_cast<double>(st.IssuePos.size())) st.IssuePosIndex += 1;
    }
}

}  // namespace testrun

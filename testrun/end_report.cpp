/*
 * Builds the report of an ended test and puts it on screen. WriteEndReport first collects the
 * parts, each in a ResumeNext step of its own, so a part that fails keeps its default and the
 * later ones still run. compose_end_report then joins the shared test state and those parts into
 * text. The verdict has to be judged before composing, because risk_part reads CalVerdict from the
 * state.
 */
#include "testrun/end_report.h"

#include "live/vel_online_compb.h"
#include "localisation/fr_ezloc.h"
#include "platform/basic/number_text.h"
#include "platform/basic/resume_next.h"
#include "testrun/interpretation.h"
#include "testrun/issue_ranking.h"
#include "testrun/love_rating.h"

namespace testrun {

namespace {

using platform::basic::format_number;

const std::string kCrLf = "\r\n";

std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }
std::string F0(double v) { return format_number(v, "0"); }
std::string F1(double v) { return format_number(v, "0.0"); }
std::string F2(double v) { return format_number(v, "0.00"); }

std::string risk_part(const TestRunState& st, const EndReportParts& parts) {
    // The caller lets this run with more than 10 segments, so no share divides by zero; 3 messages
    // of 40 segments print as 7.5.
    const double n = st.TestStats[0];
    auto P = [&](int k) { return F1(static_cast<double>(st.MsgCounts[static_cast<size_t>(k)]) / n * 100); };
    std::string r;
    r += text(153) + kCrLf;
    r += text(49) + kCrLf;
    r += text(154) + st.CalVerdictAtCal + text(155) + st.CalVerdict + kCrLf;
    r += text(50) + "L-" + P(2) + "%, H-" + P(6) + "%, E-" + P(11) + "%, {NEG:" + P(10) + "%}" + kCrLf;
    r += text(51) + "L-" + P(3) + "%, H-" + P(7) + "%, E-" + P(12) + "%" + kCrLf;
    r += text(52) + "L-" + P(5) + "%, H-" + P(9) + "%, E-" + P(13) + "%" + kCrLf;
    r += text(53) + F1(st.TestStats[6] / n * 100) + "%" + kCrLf;
    r += kCrLf;
    r += text(54) + F1(st.TestStats[5] / n * 100) + "%" + kCrLf;
    r += kCrLf;
    r += std::string(23, '=') + kCrLf;
    r += parts.interpretation;
    r += text(156) + text(114) + F0(parts.baseline.spt) + text(115) + F0(parts.baseline.spj) + text(116) +
         F2(parts.baseline.jq) + kCrLf;
    r += std::string(21, '-') + kCrLf;
    return r;
}

}  // namespace

std::string compose_end_report(const TestRunState& st, const EndReportParts& parts) {
    std::string r;
    if (st.TestStats[0] > 10)
        r += risk_part(st, parts);
    else if (st.TestStats[12] <= 5)
        r += text(55) + kCrLf;
    if (st.TestStats[12] > 5) {
        // By now r holds text just when the RISK part was written, since text 55 needs 5 or fewer
        // LOVE segments.
        if (!r.empty()) r += kCrLf + std::string(17, '-') + kCrLf;
        r += text(57) + kCrLf;
        r += love_rating_lines(st.TestStats, st.MaxLoveLevel);
    }
    // If reading the grid failed, the row count is still 1 and the issues are left out.
    if (parts.issue_grid_rows > 2) r += text(162) + kCrLf + parts.issue_block + kCrLf;
    return r;
}

void show_report(platform::ui::RichTextBox& box, const std::string& report) {
    box.SetText(report);
    // The colour applies to the selection, so the whole text is selected first.
    box.SelStart = 0;
    box.SelLength = box.length();
    box.SetSelColor(platform::ui::RGB(255, 255, 255));
    box.SelStart = 0;
}

void WriteEndReport(mainform::MainForm& main, live::VelOnlineCompb& online) {
    platform::basic::ResumeNext rn;
    TestRunState& st = state();
    EndReportParts parts;
    if (st.TestStats[0] > 10) {
        rn.step([&] {
            platform::basic::VariantArray cals;
            online.Get_Cal_vals(cals);
            parts.baseline = baseline_of(cals);
        });
        // If the fetch above failed, the baseline is still all zero and the rules give 43: spt 0
        // sets 40, then spj 0 sets 43.
        rn.step([&] { st.CalVerdict = text(verdict_text_number(parts.baseline)); });
        rn.step([&] { main.LabelEffect1.Show_Disolve(text(152) + st.CalVerdict, 9); });
        rn.step([&] { BuildInterpretation(parts.interpretation, online, main.Label17.Caption()); });
    }
    // Runs even without a RISK part, because the ranking also fills the issue grid.
    rn.step([&] { parts.issue_block = RankIssues(main); });
    rn.step([&] { parts.issue_grid_rows = main.Grid_Issues.Rows(); });
    std::string report;
    rn.step([&] { report = compose_end_report(st, parts); });
    rn.step([&] { show_report(main.RTB1, report); });
}

}  // namespace testrun

/*
 * Composes the profile of the present test and puts it into the report box. The figures and the
 * calibration verdict come from the shared test state. Showing the panel during a test first
 * renews the verdict there and then builds the report, which prints it; the order must stay so, or
 * the report would show the earlier verdict.
 */
#include "mainwindow/profile_report.h"

#include "live/vel_online_compb.h"
#include "localisation/fr_ezloc.h"
#include "platform/basic/number_text.h"
#include "platform/basic/resume_next.h"
#include "programstate/main_state.h"
#include "testrun/calibration_verdict.h"
#include "testrun/end_report.h"
#include "testrun/love_rating.h"

namespace mainwindow {

namespace {

const std::string kCrLf = "\r\n";

constexpr int32_t kTextCalibrating = 145;

std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

}  // namespace

std::string profile_text(const testrun::TestRunState& st, int32_t test_mode, int16_t Final) {
    std::string r;
    if (test_mode == 0) {
        const double n = st.TestStats[0];
        // Too few counts give text 55 instead of figures; the test also keeps n from being zero in
        // the division below.
        if (n > 10) {
            r += text(Final != 0 ? 48 : 47) + kCrLf;
            r += text(49) + st.CalVerdict + kCrLf;
            struct Line {
                int32_t text;
                size_t k;
            };
            // Each share is a part of n: with n at 40 and a count of 10 the line shows 25 with one
            // decimal. Slot 6 comes before slot 5 because the lines follow the text numbers.
            for (const Line& l : {Line{50, 2}, Line{51, 3}, Line{52, 4}, Line{53, 6}, Line{54, 5}})
                r += text(l.text) + platform::basic::format_number(st.TestStats[l.k] / n * 100, "0.0") + "%" + kCrLf;
        } else {
            r += text(55) + kCrLf;
        }
    } else {
        r += text(Final != 0 ? 57 : 56) + kCrLf;
        if (st.TestStats[12] > 5)
            r += testrun::love_rating_lines(st.TestStats, st.MaxLoveLevel);
        else
            r += text(55) + kCrLf;
    }
    return r;
}

void BuildProfileReport(mainform::MainForm& form, int16_t Final) {
    platform::basic::ResumeNext rn;
    std::string r;
    // If composing fails, r stays empty and the next step still runs with it.
    rn.step([&] { r = profile_text(testrun::state(), programstate::state().SysSet.TestMode, Final); });
    rn.step([&] { testrun::show_report(form.RTB1, r); });
}

void show_profile(mainform::MainForm& form, live::VelOnlineCompb* online) {
    mainform::MainForm::show_in_front(form.Pic_PNL(2));
    if (!testrun::state().TestRunning) {
        form.Timer1.Enabled = true;
        return;
    }
    platform::basic::ResumeNext rn;
    testrun::Baseline b;
    rn.step([&] {
        // Without an online object b keeps its initial value.
        if (!online) return;
        platform::basic::VariantArray cals;
        online->Get_Cal_vals(cals);
        b = testrun::baseline_of(cals);
    });
    // Until this test's calibration ends the table holds the last test's baseline, which is
    // judged. Before the first calibration of the run it is all zero: there is nothing to
    // judge, and the verdict stays as it is.
    if (testrun::baseline_empty(b)) {
        rn.step([&] { form.LabelEffect1.Show_Disolve(text(kTextCalibrating), 9); });
    } else {
        testrun::TestRunState& st = testrun::state();
        rn.step([&] { st.CalVerdict = text(testrun::verdict_text_number(b)); });
        rn.step([&] { form.LabelEffect1.Show_Disolve(text(46) + st.CalVerdict, 9); });
    }
    BuildProfileReport(form, 0);
}

}  // namespace mainwindow

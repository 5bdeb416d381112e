/*
 * Takes one LOVE segment from raw samples to statistics and display. The installed callback calls
 * run, which copies the samples into the shared buffer, runs the spectrum, turns the shared bands
 * into shares and then updates the test state and the main window. A segment without a spectrum or
 * with bands summing to 0 leaves before any statistic changes. State changes stand outside the
 * ResumeNext steps, so a failing control does not lose them, and the level must be computed before
 * the read-out, actor, verdict and lamps that use it.
 */
#include "testrun/love_path.h"

#include <cmath>

#include "analysis/analysis_shared.h"
#include "display/multi_graph.h"
#include "live/trace.h"
#include "localisation/fr_ezloc.h"
#include "platform/basic/number_text.h"
#include "platform/basic/random.h"
#include "platform/basic/resume_next.h"
#include "programstate/main_state.h"
#include "programstate/user_note.h"
#include "testrun/love_rules.h"
#include "testrun/test_run_state.h"

namespace testrun {

namespace {

using platform::basic::cdbl;
using platform::basic::format_number;
using platform::basic::ResumeNext;

constexpr int32_t kTextSpectrumUnavailable = 360;

std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

// The strip counts as busy while it names a current action.
bool strip_idle(mainform::MainForm& main) { return main.LabelEffect1.CurAction().empty(); }

// An empty Variant, such as a result left unset, counts as 0 and does not reach cdbl.
double number(const Variant& v) {
    if (v.is_empty()) return 0;
    return cdbl(v);
}

}  // namespace

void copy_love_samples(const std::vector<uint8_t>& data, int32_t DataLeng) {
    auto& buf = analysis::shared().SampleBuf;
    // Samples start at data[1] and land at buf[0], so data needs DataLeng + 1 bytes for a full
    // copy; the loop stops early at the end of either one.
    for (int32_t i = 1; i <= DataLeng; ++i) {
        const size_t to = static_cast<size_t>(i - 1);
        if (to >= buf.size() || static_cast<size_t>(i) >= data.size()) break;
        // Moves unsigned bytes around zero: 0 becomes -128, 128 becomes 0 and 200 becomes 72.
        buf[to] = static_cast<int16_t>(int16_t{data[static_cast<size_t>(i)]} - 128);
    }
}

LovePath::LovePath(mainform::MainForm& main, analysis::SpectrumFunction* spectrum)
    : main_(main), spectrum_(spectrum) {}

bool LovePath::spectrum(const Segment& s) {
    auto& sh = analysis::shared();
    sh.SpecDegRad = 3.14128 / 180;
    sh.ScanWindow = int32_t{1024};
    sh.SpecBandOffset = int32_t{9};
    Variant count(s.DataLeng), bands(int32_t{16}), windows(int32_t{1}), further(int32_t{0});
    Variant result0, result1, result2, result3;
    int32_t rc = 0;
    try {
        // A spectrum function given to the constructor is used for the call; null takes the
        // overload that needs none.
        if (spectrum_)
            rc = analysis::RunSpectrum(spectrum_, count, sh.ScanWindow, sh.SpecDegRad, bands, sh.SpecBandOffset,
                                       windows, further, result0, result1, result2, result3);
        else
            rc = analysis::RunSpectrum(count, sh.ScanWindow, sh.SpecDegRad, bands, sh.SpecBandOffset, windows,
                                       further, result0, result1, result2, result3);
    } catch (const platform::basic::Error& e) {
        tell_spectrum_unavailable(e.what());
        return false;
    }
    // A non-zero return is handled like a thrown Error: it is reported and the segment is skipped.
    if (rc != 0) {
        tell_spectrum_unavailable("the spectrum function refused its arguments (" + std::to_string(rc) + ")");
        return false;
    }
    // Kept as members because both run and band_picture read them; a failed call returns earlier
    // and leaves them alone.
    spec_res1_ = result1;
    spec_res3_ = result3;
    return true;
}

void LovePath::tell_spectrum_unavailable(const std::string& why) {
    live::trace_line("* Seg8 Event LOVE: no spectrum, segment skipped: " + why);
    TestRunState& st = state();
    if (st.SpectrumFailureTold) return;
    // Told once a test, when the strip is free; until then the next failure tries again.
    ResumeNext rn;
    rn.step([&] {
        if (!strip_idle(main_)) return;
        main_.LabelEffect1.Show_Scroll(text(kTextSpectrumUnavailable), 50, 1);
        programstate::log_note({text(kTextSpectrumUnavailable)});
        // Set last, so an error while scrolling or logging leaves it clear and the next failure
        // tries again.
        st.SpectrumFailureTold = true;
    });
}

void LovePath::band_picture(const double* share, double middle) {
    ui::PictureBox& p = main_.PIC_WAVE;
    p.Cls();
    // Puts 0 at the top and 60 at the bottom, so bars grow upward: a share of 25 reaches from 60
    // to 35.
    p.Scale(0, 0, 16, 60);
    ui::Colour pen = ui::RGB(255, 224, 192);
    if (middle > 30) pen = ui::RGB(192, 255, 192);
    // Tested after the middle band, so a third result above 5 decides the colour even when middle
    // is over 30.
    if (number(spec_res3_) > 5) pen = ui::RGB(255, 192, 192);
    p.ForeColor = pen;
    for (int i = 1; i <= kLoveBands; ++i)
        p.Line(static_cast<float>(i - 1), 60, static_cast<float>(i), static_cast<float>(60 - share[i]), ui::kForeColor,
               ui::BoxStyle::Filled);
}

void LovePath::run(Segment& s) {
    TestRunState& st = state();
    ResumeNext rn;
    // 1-3: the samples, the spectrum and the shares; without them the segment is skipped.
    if (s.DataBuffer) rn.step([&] { copy_love_samples(*s.DataBuffer, s.DataLeng); });
    if (!spectrum(s)) return;
    // Reads the shared spectrum output, so it must follow the spectrum call for this same segment.
    const std::optional<BandShareResult> shares = BandShares(analysis::shared().SpecOut.data(), kLoveBands);
    if (!shares) {
        live::trace_line("* Seg8 Event LOVE: the bands sum to 0, segment skipped");
        return;
    }
    const BandShareResult& b = *shares;
    double res1 = 0, res3 = 0;
    // Two steps, so if one result cannot be converted it stays 0 and the other is still read.
    rn.step([&] { res1 = number(spec_res1_); });
    rn.step([&] { res3 = number(spec_res3_); });

    // 4: the graphs.
    const double graph_values[4] = {b.middle, res3, res1, b.high};
    for (int16_t g = 1; g <= 4; ++g) {
        rn.step([&] {
            // The graph is selected before its value is set; graphs 1 to 4 get middle, res3, res1
            // and high.
            main_.MultiGraph1.SelGraph = g;
            main_.MultiGraph1.NewVal = Variant(graph_values[g - 1]);
        });
    }
    // 5-6: the band picture and the read-out.
    rn.step([&] { band_picture(b.Share.data(), b.middle); });
    // Declared outside the step because the level line is added further down, once the new level
    // is known.
    std::string readout;
    rn.step([&] {
        readout = text(117) + "\r\n" + text(118) + format_number(b.middle, "0.0") + "\r\n" + text(119) +
                  format_number(b.low, "0.0") + "\r\n" + text(120) + format_number(b.high, "0.0") + "\r\n" +
                  text(121) + format_number(res1, "0.0");
    });
    // 7-9: the statistics, the level and the read-out's last line.
    st.TestStats[12] += 1;
    // Elements 7 to 10 are running sums, not means; element 12 is the number of segments they
    // cover.
    st.TestStats[7] += b.middle;
    st.TestStats[8] += b.low;
    st.TestStats[9] += b.high;
    st.TestStats[10] += res1;
    // The new level builds on the previous one, so this may run just once per segment. LoveBoost
    // uses the Basic True, -1.
    st.LoveLevel = next_love_level(st.LoveLevel, programstate::state().LoveBoost == -1,
                                   analysis::shared().SpecExtra, b.middle, res1);
    rn.step([&] {
        main_.Lbl_LOve.Caption = readout + "\r\n" + text(122) + format_number(st.LoveLevel, "0.0");
    });
    // 10: the love run.
    const LoveRunStep run = next_love_run(st.LoveRun, res3);
    st.LoveRun = run.run;
    if (run.counted) st.TestStats[11] += 1;
    // 11: at most one message starts.
    rn.step([&] {
        // The strip is asked again before each message, so the order is the priority: the love run
        // first, then the high level, then the middle one.
        if (st.LoveRun > 0 && strip_idle(main_)) main_.LabelEffect1.Show_Flash(text(123), 3, 300);
        if (st.LoveLevel > 4 && strip_idle(main_)) main_.LabelEffect1.Show_Shoot(text(124), 30);
        // A level of 4.05 meets this rule and the one above; the strip, busy with the first
        // message, holds this one back.
        if (st.LoveLevel > 2 && st.LoveLevel < 4.1f && strip_idle(main_))
            main_.LabelEffect1.Show_Scroll(text(125), 20, 1);
    });
    // 12: the actor.
    const ActorStep actor = next_actor(st.ActorState, st.LoveLevel, st.LoveRun,
                                       programstate::state().SysSet.ActorSet, [] { return platform::basic::rnd(); });
    st.ActorState = actor.state;
    // TGotoFrame counts frames from 0, while actor.frame counts from 1.
    rn.step([&] { main_.Flash1.TGotoFrame("/Actor", actor.frame - 1); });
    rn.step([&] { main_.Flash1.TPlay("/Actor"); });
    // 13: the bars, from the top of their 0..100 frames.
    const double tops[3] = {100 - 2 * b.middle, 100 - 10 * res3, 100 - 2 * res1};
    // The bars stand on 100 and grow upward: a middle of 30 gives top 40 and height 60. A negative
    // value puts the top below 100, and the height is held at 0.
    for (int16_t k = 0; k < 3; ++k) {
        rn.step([&] {
            ui::Shape& bar = main_.Shape3(k);
            bar.Top = static_cast<float>(tops[k]);
            bar.Height = static_cast<float>(std::max(0.0, 100 - tops[k]));
        });
    }
    // 14-16: the verdict, the top level and the lamps.
    const LoveVerdict v = love_verdict(st.LoveLevel);
    rn.step([&] {
        main_.LBL_MSGx(0).ForeColor = v.colour;
        main_.LBL_MSGx(0).Caption = text(128) + text(v.text);
    });
    // The end report hands this top level to its LOVE rows.
    st.MaxLoveLevel = next_max_love_level(st.MaxLoveLevel, st.LoveLevel);
    rn.step([&] { main_.Flash1.TGotoFrame("/LoveLits", love_lamp_frame(st.LoveLevel)); });
    rn.step([&] { main_.Flash1.GotoFrame(st.LoveLevel > 4 ? 1 : 0); });
    // The steps carry on past their errors, so a failed one is reported here, after the segment is
    // done.
    if (rn.last_error() != 0) live::trace_line("* Seg8 Event LOVE: a step failed: " + rn.last_error_text());
}

void install_love_path(SegmentDisplay& display, mainform::MainForm& main, analysis::SpectrumFunction* spectrum) {
    // The callback shares ownership of the path and keeps it alive as long as the display holds
    // it. The form and the spectrum function are not owned and must outlive it.
    auto path = std::make_shared<LovePath>(main, spectrum);
    display.love_path = [path](Segment& s) { path->run(s); };
}

}  // namespace testrun

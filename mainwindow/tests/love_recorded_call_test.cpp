// A LOVE test from the front panel on a call of recorded human speech (made by the build
// from Debian's telephone prompts), with the real spectrum library: every rule of the LOVE
// path holds on some segments and not on others, the actor holds each pose it is given, and
// the report's love-run row follows the count. Prints what each segment gave, and writes it
// to qv_love_recorded_call.txt in the temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "analysis/analysis_shared.h"
#include "mainform/love_movie.h"
#include "mainwindow/tests/program_on_card_fixture.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/basic/random.h"
#include "testrun/love_rating.h"
#include "testrun/love_rules.h"
#include "testrun/test_run_state.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;

// What one LOVE segment gave and what the panel showed after it.
struct SeenSegment {
    // Scales: r1 runs from 0 to 100, r3 from 0 to 10 and r4 from 1 to 16; the test checks these
    // limits for each record.
    double r1 = 0, r3 = 0, r4 = 0;
    double low = 0, middle = 0, high = 0;
    // The level just before and just after the program's path ran, so their difference is this
    // segment's own step.
    float level_before = 0, level = 0;
    bool counted_in_run = false;
    int32_t love_run = 0;
    // actor_frame is the movie's current frame plus one; the pose check takes the one off again.
    int32_t actor_state = 0, actor_frame = 0;
    ui::Colour pen = 0;
    bool embarrassment_above_middle = false;
    std::string message;  // the caption strip's effect that this segment started
    int32_t verdict = 60;
    bool top_level_raised = false;
};

struct Spread {
    double min, p10, median, p90, max;
};
// Sorts its own copy, so the caller's order stays, and picks the nearest rank without
// interpolating. With 41 values p10 is index 4 (0.1 * 40 + 0.5, cut to a whole number), the median
// index 20 and p90 index 36. The vector must hold at least one value.
Spread spread_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[static_cast<size_t>(q * double(v.size() - 1) + 0.5)]; };
    return {v.front(), at(0.1), at(0.5), at(0.9), v.back()};
}

// Wraps the program's LOVE path in a recorder: watch() adds one record to seen for each analysed
// segment, survey() turns the records into a table, and the test body checks them. watch() needs
// the loaded window with its tools form and has to come before the test is started, or the first
// segments go unrecorded.
class LoveRecordedCallTest : public test::ProgramOnCardFixture {
protected:
    LoveRecordedCallTest() : ProgramOnCardFixture({"libqv_online.so", "libqv_aglobal.so", "libspectrum.so"}) {}

    // Watches every LOVE segment around the program's own LOVE path.
    void watch(MainWindow& w) {
        testrun::SegmentDisplay& display = w.FR_Tools()->display();
        // A copy of the program's own handler, captured by value below; calling display.love_path
        // from inside its replacement would call the replacement again without end.
        auto path = display.love_path;
        display.love_path = [this, &w, path](testrun::Segment& s) {
            const testrun::TestRunState& st = testrun::state();
            // Taken before the handler runs. st is a reference, so after path(s) the same fields
            // show the new values and can be compared with these copies.
            const double counted = st.TestStats[12], runs = st.TestStats[11];
            const float level = st.LoveLevel;
            const int16_t top = st.MaxLoveLevel;
            // Noted beforehand so that a message still running from an earlier segment isn't
            // credited to this one.
            const bool strip_idle = w.form.LabelEffect1.CurAction().empty();
            // The pose of the last segment, held once its move has had time to end.
            const int32_t shown = w.form.Flash1.TCurrentFrame("/Actor");
            // Measured on the fake loop's clock. A segment that follows the last recorded one by
            // less than 200 ms is left out of the check, as the actor may still be moving.
            if (!seen.empty() && loop_.now_ms() - last_segment_ms_ >= 200) {
                ++held_checked;
                if (shown != mainform::actor_stop_frame(seen.back().actor_frame - 1)) ++not_held;
            }
            path(s);
            // Only an analysed segment changes this count. Returning here also leaves the time and
            // pose of the last recorded segment in place for the next pose check.
            if (st.TestStats[12] == counted) return;  // skipped
            last_segment_ms_ = loop_.now_ms();
            SeenSegment g;
            const auto& sh = analysis::shared();
            g.r4 = sh.SpecExtra;
            // When no shares come back the three fields stay 0, and such a segment counts among
            // those with the middle below 17.
            const auto b = testrun::BandShares(sh.SpecOut.data(), testrun::kLoveBands);
            if (b) {
                g.low = b->low;
                g.middle = b->middle;
                g.high = b->high;
            }
            // Results 1 and 3 as the bars show them.
            g.r3 = (100 - w.form.Shape3(1).Top()) / 10;
            // A smaller Top is a taller bar. Here Top 20 gives 40 and Top 50 gives 25, so "above
            // its middle" is r1 > 25; on the bar for result 3, Top 30 gives 7 and the middle is 5.
            // Both are read after path(s) has set the bars.
            g.r1 = (100 - w.form.Shape3(2).Top()) / 2;
            g.embarrassment_above_middle = w.form.Shape3(1).Top() < 50;
            g.level_before = level;
            g.level = st.LoveLevel;
            g.counted_in_run = st.TestStats[11] > runs;
            g.love_run = st.LoveRun;
            g.actor_state = st.ActorState;
            g.actor_frame = w.form.Flash1.TCurrentFrame("/Actor") + 1;
            g.pen = w.form.PIC_WAVE.ForeColor();
            // Needs the strip idle before and busy after. Otherwise the message stays empty and
            // the segment counts under none of the three texts.
            if (strip_idle && !w.form.LabelEffect1.CurAction().empty()) g.message = w.form.LabelEffect1.Caption();
            g.verdict = testrun::love_verdict(st.LoveLevel).text;
            g.top_level_raised = st.MaxLoveLevel > top;
            seen.push_back(g);
        };
    }

    // Builds the printed table: the spread of four measures, then how many segments met each
    // condition. It changes nothing, and it reads text_123 to text_125, which must be set by then.
    std::string survey() const {
        std::ostringstream o;
        auto count = [&](auto pred) {
            return std::count_if(seen.begin(), seen.end(), pred);
        };
        std::vector<double> r1, r3, r4, mid;
        for (const SeenSegment& g : seen) {
            r1.push_back(g.r1);
            r3.push_back(g.r3);
            r4.push_back(g.r4);
            mid.push_back(g.middle);
        }
        char line[200];
        o << seen.size() << " LOVE segments\n";
        o << "            min    p10 median    p90    max\n";
        // The pairs hold pointers, so the columns are copied only once, by spread_of for its sort.
        for (auto [name, v] : {std::pair{"result 1", &r1}, {"result 3", &r3}, {"result 4", &r4}, {"middle", &mid}}) {
            const Spread s = spread_of(*v);
            std::snprintf(line, sizeof line, "%-9s %6.2f %6.2f %6.2f %6.2f %6.2f\n", name, s.min, s.p10, s.median, s.p90,
                          s.max);
            o << line;
        }
        const ui::Colour red = ui::RGB(255, 192, 192), green = ui::RGB(192, 255, 192);
        // The rows are counted independently and overlap: a middle of 55 counts under rules 3, 4
        // and 5 alike, so the counts aren't meant to add up to the number of segments.
        const auto rows = {
            std::pair{"5  band picture green (middle > 30, result 3 not above 5)",
                      count([&](const SeenSegment& g) { return g.pen == green; })},
            {"5  band picture red (result 3 > 5)", count([&](const SeenSegment& g) { return g.pen == red; })},
            {"8  rule 2: result 4 > 9.5", count([](const SeenSegment& g) { return g.r4 > 9.5; })},
            {"8  rule 3: middle > 32", count([](const SeenSegment& g) { return g.middle > 32; })},
            {"8  rule 4: middle > 37", count([](const SeenSegment& g) { return g.middle > 37; })},
            {"8  rule 5: middle > 50", count([](const SeenSegment& g) { return g.middle > 50; })},
            {"8  rule 6: middle < 17", count([](const SeenSegment& g) { return g.middle < 17; })},
            {"8  rule 7: result 1 > 40 and middle > 40",
             count([](const SeenSegment& g) { return g.r1 > 40 && g.middle > 40; })},
            {"8  the level rose", count([](const SeenSegment& g) { return g.level > g.level_before; })},
            {"8  the level fell", count([](const SeenSegment& g) { return g.level < g.level_before; })},
            {"8  rules 8, 9: the level at -1", count([](const SeenSegment& g) { return g.level == -1.0f; })},
            {"8  rules 8, 9: the level at 5", count([](const SeenSegment& g) { return g.level == 5.0f; })},
            {"10 love run counted (result 3 > 7)", count([](const SeenSegment& g) { return g.counted_in_run; })},
            {"10 love run 1", count([](const SeenSegment& g) { return g.love_run == 1; })},
            {"11 text 123 flashed", count([&](const SeenSegment& g) { return g.message == text_123; })},
            {"11 text 124 shot", count([&](const SeenSegment& g) { return g.message == text_124; })},
            {"11 text 125 scrolled", count([&](const SeenSegment& g) { return g.message == text_125; })},
            {"12 actor state 0..2", count([](const SeenSegment& g) { return g.actor_state <= 2; })},
            {"12 actor state 3", count([](const SeenSegment& g) { return g.actor_state == 3; })},
            {"12 actor state 4", count([](const SeenSegment& g) { return g.actor_state == 4; })},
            {"12 actor state 5", count([](const SeenSegment& g) { return g.actor_state == 5; })},
            {"13 embarrassment bar above its middle", count([](const SeenSegment& g) { return g.embarrassment_above_middle; })},
            {"13 concentration bar above its middle (result 1 > 25)", count([](const SeenSegment& g) { return g.r1 > 25; })},
            {"14 verdict 126", count([](const SeenSegment& g) { return g.verdict == 126; })},
            {"14 verdict 127", count([](const SeenSegment& g) { return g.verdict == 127; })},
            {"14 verdict 63", count([](const SeenSegment& g) { return g.verdict == 63; })},
            {"15 top level raised", count([](const SeenSegment& g) { return g.top_level_raised; })},
            {"16 timeline frame 1 (level > 4)", count([](const SeenSegment& g) { return g.level > 4; })},
        };
        for (const auto& [what, n] : rows) {
            std::snprintf(line, sizeof line, "%-58s %4ld\n", what, static_cast<long>(n));
            o << line;
        }
        return o.str();
    }

    // One record per analysed segment, in the order they came; back() is therefore the pose the
    // actor should be holding when the next one arrives.
    std::vector<SeenSegment> seen;
    // How many poses were old enough to check, and how many of those had changed.
    int held_checked = 0, not_held = 0;
    // Filled by the test before watch(). Left empty, they would match each segment that started no
    // message.
    std::string text_123, text_124, text_125;

private:
    int64_t last_segment_ms_ = 0;
};

TEST_F(LoveRecordedCallTest, EveryRuleHoldsOnSomeSegmentsAndNotOnOthers) {
    platform::basic::seed_random(27);  // the actor's draws, so the printout repeats
    auto source = std::make_shared<platform::audio::sim::WaveFileSource>(QV_RECORDED_CALL, false);
    ASSERT_TRUE(source->ok()) << QV_RECORDED_CALL;
    card_.set_source(source);
    MainWindow& w = load_program();
    // Must hold before watch(), which uses the tools form without a check of its own.
    ASSERT_NE(w.FR_Tools(), nullptr);
    text_123 = text(123);
    text_124 = text(124);
    text_125 = text(125);
    watch(w);

    w.GUI1_FScommand("SETMODE", "");
    ASSERT_EQ(programstate::state().SysSet.TestMode, 1);
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    // Moves simulated time in steps of 100 ms until the recording has been read; the guard ends
    // the loop after 5000 steps, 500 simulated seconds, if the source never finishes.
    for (int guard = 0; !source->finished() && guard < 5000; ++guard) loop_.advance(100);
    // Two more simulated seconds, for work still due on the loop after the last samples.
    loop_.advance(2000);

    // Printed and saved ahead of the checks, so the figures are there to read when one of them
    // fails.
    const std::string printed = survey();
    std::printf("%s", printed.c_str());
    std::ofstream(fs::temp_directory_path() / "qv_love_recorded_call.txt") << printed;

    ASSERT_GT(seen.size(), 40u);
    // Passes only when the count is strictly between none and all: with 41 segments, 1 to 40. A
    // condition that is stuck either way fails, and since these are EXPECTs the remaining
    // conditions are still tried.
    auto some_not_all = [&](const char* what, auto pred) {
        const auto n = std::count_if(seen.begin(), seen.end(), pred);
        EXPECT_GT(n, 0) << what;
        EXPECT_LT(n, static_cast<long>(seen.size())) << what;
    };
    some_not_all("a love run", [](const SeenSegment& g) { return g.counted_in_run; });
    some_not_all("text 123", [&](const SeenSegment& g) { return g.message == text_123; });
    some_not_all("the red band picture", [](const SeenSegment& g) { return g.pen == ui::RGB(255, 192, 192); });
    some_not_all("the embarrassment bar above its middle", [](const SeenSegment& g) { return g.embarrassment_above_middle; });
    some_not_all("actor state 5", [](const SeenSegment& g) { return g.actor_state == 5; });
    some_not_all("result 4 above 9.5", [](const SeenSegment& g) { return g.r4 > 9.5; });
    some_not_all("result 1 above 40 with the middle above 40", [](const SeenSegment& g) { return g.r1 > 40 && g.middle > 40; });
    some_not_all("the middle above 32", [](const SeenSegment& g) { return g.middle > 32; });
    some_not_all("the middle below 17", [](const SeenSegment& g) { return g.middle < 17; });
    some_not_all("a level above 1", [](const SeenSegment& g) { return g.level > 1; });
    // Each result on its scale.
    for (const SeenSegment& g : seen) {
        EXPECT_GE(g.r1, 0);
        EXPECT_LE(g.r1, 100);
        EXPECT_GE(g.r3, 0);
        EXPECT_LE(g.r3, 10);
        EXPECT_GE(g.r4, 1);
        EXPECT_LE(g.r4, 16);
    }
    // The actor held the pose of the last segment whenever it had time to.
    EXPECT_GT(held_checked, 10);
    // Zero would also be the result if no pose had been checked, which is why held_checked has to
    // pass 10 first.
    EXPECT_EQ(not_held, 0);

    // The report's love-run row follows the count.
    const testrun::TestRunState& st = testrun::state();
    // Copied before ENDTEST, so the expected row is worked out from the counts as they stood
    // during the run.
    const double runs = st.TestStats[11], segments = st.TestStats[12];
    // Each flagged record stands for a rise of the run total, so equality also shows that no rise
    // was larger than one and that no skipped segment added to it.
    EXPECT_EQ(runs, double(std::count_if(seen.begin(), seen.end(), [](const SeenSegment& g) { return g.counted_in_run; })));
    // Set before ENDTEST, so that a file dialog opened while the test ends is answered with a
    // cancel.
    dialogs_.cancel_file();
    w.GUI1_FScommand("ENDTEST", "");
    ASSERT_FALSE(testrun::state().TestRunning);
    // The share is a percentage: 12 runs in 48 segments give 25. The division has a nonzero
    // divisor because more than 40 records were required above, and each one needed a change in
    // the segment count. The line end is part of the row, so a longer line that merely starts the
    // same doesn't match.
    const std::string row = text(66) + text(testrun::love_rating_text(runs / segments * 100, 5, 20)) + "\r\n";
    EXPECT_NE(w.form.RTB1.Text().find(row), std::string::npos) << w.form.RTB1.Text();
}

}  // namespace
}  // namespace mainwindow

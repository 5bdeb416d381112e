/*
 * Drives a SegmentScorer with hand-made segment parameters and checks what reaches the calibration
 * table and the host. On a channel, six acceptable segments build a baseline, and later ones are
 * turned into percentages against it, a lie score and a decision code. Each test gets a fresh
 * Fixture, whose table and recording host are shared with the scorer, so results can be read from
 * either. Tests of scoring write a finished baseline straight into the table instead of playing
 * six segments first.
 */
#include "live/segment_scorer.h"

#include <gtest/gtest.h>

#include <vector>

namespace live {
namespace {

// Keeps what the scorer reports. Traces, status captions, calibration ends and segments share one
// log, so a test can check their order; the state caption is kept only as its latest value.
struct RecordingScorerHost : ScorerHost {
    std::vector<std::string> log;  // events and captions in order
    std::vector<ScoredSegment> results;
    std::string status, state;
    void trace(const std::string& text) override { log.push_back("trace " + text); }
    void set_status(const std::string& caption) override {
        status = caption;
        log.push_back("status " + caption);
    }
    void set_state(const std::string& caption) override { state = caption; }
    void calibration_endded(int16_t channel) override { log.push_back("ended " + std::to_string(channel)); }
    void segment_scored(const ScoredSegment& r) override {
        results.push_back(r);
        log.push_back("segment " + std::to_string(r.MsgX));
    }
};

// The defaults lie inside every calibration bound, so a test that changes one value knows that
// this value alone decided the outcome.
struct Params {
    double spt = 100, spj = 60, jq = 20, avj = 5, sos = 0.5, lj = 10;
};

// The percentages are tested around 120, 140 and 160, the lie score around 130 and 150. For
// example, a lie score of 129 leaves code 12 standing, while 131.6 gives 14 and 166.7 gives 15.
Thresholds thresholds() {
    Thresholds t;
    t.T_Excite = 120, t.T_Confuse = 120, t.T_High = 140, t.T_Extreme = 160, t.T_Inacc = 130, t.T_False = 150;
    return t;
}

struct Fixture {
    CalibrationTable table;
    RecordingScorerHost host;
    // Declared after table and host because it is built from both, and members are constructed in
    // order of declaration.
    SegmentScorer scorer{table, host};
    void score(const Params& p, int16_t channel = 0) {
        scorer.ScoreSegment8(p.spt, p.spj, p.jq, p.avj, p.sos, p.lj, channel, thresholds());
    }
    // A calibrated channel 0 with the given baseline; the next segment is scored.
    void calibrated(float spt, float spj, float jq, float avj = 5, float sos = 1, float lj = 10) {
        // Six counted segments mean that calibration is over, so the next call takes the scoring
        // path.
        table.CalCounts(0) = 6;
        // The order is the table's first index: SPT, SPJ, JQ, AVJ, SOS, LJ. In the second index, 0
        // to 5 are the calibration samples, 6 is the baseline and 7 the latest percentage.
        const float b[6] = {spt, spj, jq, avj, sos, lj};
        for (int p = 0; p < 6; ++p) table.CalVals(p, 6, 0) = b[p];
    }
    // Needs at least one scored or calibrating segment before it, since back() on an empty vector
    // is undefined.
    const ScoredSegment& last() const { return host.results.back(); }
    float pct(int p) const { return table.CalVals(p, 7, 0); }
};

TEST(SegmentScorer, BadCalibrationSamples) {
    struct Case {
        const char* name;
        Params p;
        bool bad;
    };
    // Applies one change to a fresh set of good defaults, so the cases do not affect each other.
    auto with = [](auto f) {
        Params p;
        f(p);
        return p;
    };
    const Case cases[] = {
        {"SPT 49.9", with([](Params& p) { p.spt = 49.9; }), true},
        {"SPJ 29.9", with([](Params& p) { p.spj = 29.9; }), true},
        {"SOS 1.01", with([](Params& p) { p.sos = 1.01; }), true},
        {"JQ 40.1", with([](Params& p) { p.jq = 40.1; }), true},
        {"AVJ 1.9", with([](Params& p) { p.avj = 1.9; }), true},
        {"AVJ 12.1", with([](Params& p) { p.avj = 12.1; }), true},
        {"LJ 20.1", with([](Params& p) { p.lj = 20.1; }), true},
        {"bounds are good", with([](Params& p) { p.spt = 50, p.spj = 30, p.sos = 1, p.jq = 40, p.avj = 2, p.lj = 20; }),
         false},
        {"AVJ 12 is good", with([](Params& p) { p.avj = 12; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.table.CalVals(3, 8, 0) = 9;  // a count of 0 clears the channel, bad segments included
        f.score(c.p);
        ASSERT_EQ(f.host.results.size(), 1u);
        EXPECT_EQ(f.last().MsgX, c.bad ? -3 : -1);
        EXPECT_EQ(f.last().kind, c.bad ? ScoredSegment::Kind::Bad : ScoredSegment::Kind::Calibrating);
        // A bad segment does not use up one of the six calibration places.
        EXPECT_EQ(f.table.CalCounts(0), c.bad ? 0 : 1);
        EXPECT_EQ(f.host.status, c.bad ? "0:Bad Cal Sample!" : "0:Calibrating...");
        EXPECT_EQ(f.table.CalVals(3, 8, 0), 0.0f);
    }
}

TEST(SegmentScorer, SixSegmentsCalibrateThenTheSeventhIsScored) {
    Fixture f;
    const double spt[6] = {50, 50, 50, 50, 50, 53};
    for (int i = 0; i < 6; ++i) {
        Params p;
        p.spt = spt[i];
        f.score(p);
        // While calibrating, the lie score field carries the number of segments accepted before
        // this one, 0 to 5.
        EXPECT_EQ(f.last().LieStress, i);
        EXPECT_EQ(f.last().EmoStress, 0.0f);
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.host.results[static_cast<size_t>(i)].MsgX, -1);
    EXPECT_EQ(f.last().MsgX, -2);
    EXPECT_EQ(f.host.status, "0:Finalizing Calibration");
    // CalibrationEndded comes before the sixth segment's event.
    std::vector<std::string> events;
    // Traces and status captions are dropped so that only the order of the calibration end and the
    // segment events is compared.
    for (const auto& line : f.host.log)
        if (line.rfind("trace", 0) != 0 && line.rfind("status", 0) != 0) events.push_back(line);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "ended 0");
    EXPECT_EQ(events.back(), "segment -2");
    EXPECT_EQ(f.table.CalVals(0, 6, 0), 50.0f);  // 303 \ 6, not 50.5
    EXPECT_EQ(f.table.CalVals(0, 5, 0), 53.0f);

    // After calibration a segment that would have been bad is scored.
    Params bad;
    // An SPT of 10 is under the calibration minimum of 50, but that check no longer applies once
    // six segments are counted.
    bad.spt = 10;
    f.score(bad);
    EXPECT_EQ(f.last().kind, ScoredSegment::Kind::Scored);
    EXPECT_EQ(f.table.CalCounts(0), 7);
}

// The rounded sum is divided as an integer, dropping the remainder. With 305.5 the result shows
// the rounding: 305 would give 50, but 306 gives 51.
TEST(SegmentScorer, BaselineSumsRoundHalfToEvenBeforeDividing) {
    struct Case {
        int param;
        double first, rest;  // one value then five equal ones
        float baseline;
    };
    const Case cases[] = {
        {0, 54.5, 50, 50},  // 304.5 -> 304 -> 50
        {0, 55.5, 50, 51},  // 305.5 -> 306 -> 51
        {4, 0.9, 0.9, 0},   // SOS 5.4 -> 5 -> 0
        {4, 0.95, 0.95, 1}, // SOS 5.7 -> 6 -> 1
    };
    for (const auto& c : cases) {
        Fixture f;
        for (int i = 0; i < 6; ++i) {
            Params p;
            (c.param == 0 ? p.spt : p.sos) = i == 0 ? c.first : c.rest;
            f.score(p);
        }
        EXPECT_EQ(f.table.CalVals(c.param, 6, 0), c.baseline) << c.first;
    }
}

// The baseline moves before SPT% is taken: 50 against 100 first moves it to 93.75, and 93.75 / 50
// is then damped to 127.027. SPT% and SPJ% rise as the value falls, JQ% rises with the value, and
// results are held within 50 to 300.
TEST(SegmentScorer, PercentagesAndClamps) {
    struct Case {
        float b_spt, b_spj, b_jq;
        double spt, spj, jq;
        float spt_p, spj_p, jq_p;
    };
    const Case cases[] = {
        {100, 50, 10, 50, 25, 40, 127.027f, 140, 300},
        {100, 50, 10, 200, 50, 45, 86.4865f, 100, 300},  // 333.33 clamped
        {100, 50, 10, 100, 50, 2, 100, 100, 50},         // 46.67 clamped
    };
    for (const auto& c : cases) {
        Fixture f;
        f.calibrated(c.b_spt, c.b_spj, c.b_jq);
        Params p;
        p.spt = c.spt, p.spj = c.spj, p.jq = c.jq;
        f.score(p);
        EXPECT_NEAR(f.pct(0), c.spt_p, 0.001);
        EXPECT_NEAR(f.pct(1), c.spj_p, 0.001);
        EXPECT_NEAR(f.pct(2), c.jq_p, 0.001);
        EXPECT_EQ(f.last().EmoStress, f.pct(0));
        EXPECT_EQ(f.last().GlbStress, f.pct(2));
    }
}

TEST(SegmentScorer, ZeroBaselineLeavesItsPercentageAsItWas) {
    Fixture f;
    f.calibrated(100, 50, 10, 5, 0, 10);
    // A marker value: finding 77 afterwards shows that the zero baseline was skipped rather than
    // divided by, while LJ beside it was still computed.
    f.table.CalVals(4, 7, 0) = 77;
    Params p;
    p.sos = 0;  // keeps the SOS baseline at 0 after the move
    f.score(p);
    EXPECT_EQ(f.pct(4), 77.0f);
    EXPECT_EQ(f.pct(5), 100.0f);
}

// The uncorrected score weighs SPT%, SPJ% and JQ% as 2:4:3, over 9. The odd baselines make all
// three equal: SPT 100 on 26 moves the baseline to 35.25 and gives 80. The JQ 55 case has
// percentages of 100, so its extra 5 does not come from them.
TEST(SegmentScorer, LieScoreCorrections) {
    // Percentages all equal to x give L = x before the corrections.
    struct Case {
        const char* name;
        float b_spt, b_spj, b_jq;
        double spt, spj, jq, sos;
        double lie;
        bool single;
    };
    const Case cases[] = {
        {"100", 100, 50, 10, 100, 50, 10, 1.0, 100, true},
        {"SOS 1.2 multiplies", 100, 50, 10, 100, 50, 10, 1.2, 120, false},
        {"SOS 0.5 leaves 100", 100, 50, 10, 100, 50, 10, 0.5, 100, true},
        {"80 with SOS 0.5", 26, 25, 10, 100, 50, 7, 0.5, 68, false},
        {"120 with SOS 0.5", 174, 75, 10, 100, 50, 13, 0.5, 144, false},
        {"JQ 55 adds 5", 100, 50, 55, 100, 50, 55, 1.0, 105, false},
        {"floor 50", 100, 50, 10, 1000, 500, 1, 0.1, 50, false},  // 61.9 - 16 -> 50
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.calibrated(c.b_spt, c.b_spj, c.b_jq);
        Params p;
        p.spt = c.spt, p.spj = c.spj, p.jq = c.jq, p.sos = c.sos;
        f.score(p);
        EXPECT_NEAR(f.last().LieStress, c.lie, 1e-4);
        // Without a correction the score stays a Single.
        EXPECT_EQ(f.last().LieIsSingle, c.single);
    }
}

// Several rules can match one segment, and a later match replaces an earlier one: JQ 40 on a
// baseline of 10 gives JQ% 300, above every percentage threshold, yet the lie score of 166.7 makes
// it 15. Comparisons are strict, as the cases at exactly 140 and 160 show.
TEST(SegmentScorer, DecisionTableLastRuleWins) {
    struct Case {
        const char* name;
        float b_spt, b_spj, b_jq;
        double spt, spj, jq;
        int16_t code;
    };
    const Case cases[] = {
        {"truth", 100, 50, 10, 100, 50, 10, 1},
        {"excitement", 100, 50, 10, 47, 50, 10, 2},               // SPT% 130.48
        {"confusion", 100, 50, 10, 100, 28, 10, 3},               // SPJ% 131.4
        {"SPJ% at T_High is no more", 100, 50, 10, 100, 25, 10, 3},  // SPJ% 140 exactly
        {"stress on T_Confuse", 100, 50, 10, 100, 50, 13.3, 5},   // JQ% 122
        {"high excitement", 100, 50, 10, 35, 50, 10, 6},          // SPT% 150.2
        {"high confusion", 100, 50, 10, 100, 24, 10, 7},          // SPJ% 143.3
        {"SPJ% at T_Extreme is no more", 100, 50, 10, 100, 20, 10, 7},  // SPJ% 160 exactly
        {"high stress", 100, 50, 10, 100, 50, 17.5, 9},           // JQ% 150
        {"extreme confusion", 100, 50, 10, 100, 19, 10, 12},      // SPJ% 165.3, L 129
        {"extreme stress", 100, 50, 10, 100, 50, 20, 13},         // JQ% 166.7, L 122.2
        {"high risk over extreme", 100, 50, 10, 100, 50, 40, 15},  // JQ% 300, L 166.7
        {"extreme excitement", 470, 50, 10, 100, 50, 10, 11},     // SPT% 200, L 122
        {"inaccuracy over extreme", 100, 50, 10, 100, 18, 10, 14},  // SPJ% 171.1, L 131.6
        {"out smart", 100, 50, 10, 1000, 500, 1, 16},             // L 61.9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.calibrated(c.b_spt, c.b_spj, c.b_jq);
        Params p;
        p.spt = c.spt, p.spj = c.spj, p.jq = c.jq, p.sos = 1.0;
        f.score(p);
        EXPECT_EQ(f.last().MsgX, c.code);
        EXPECT_EQ(f.host.status, std::string("0:") + decision_label(c.code));
    }
}

TEST(SegmentScorer, BaselineMovesAnEighthAndCaptionShowsPercentages) {
    Fixture f;
    f.calibrated(100, 50, 10);
    Params p;
    p.spt = 140, p.spj = 50, p.jq = 10, p.sos = 1;
    f.score(p);
    EXPECT_EQ(f.table.CalVals(0, 6, 0), 105.0f);
    EXPECT_EQ(f.table.CalVals(1, 6, 0), 50.0f);
    // SPT% comes from the moved baseline, 105 / 140, and the lie score is (2 * 92.278 + 4 * 100 +
    // 3 * 100) / 9 = 98.284.
    EXPECT_EQ(f.host.state, "EXC:92.27799   COG:100    STR:100\r\nLIE:98.284");
}

}  // namespace
}  // namespace live

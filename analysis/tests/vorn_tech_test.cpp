/*
 * Checks how VornTech gates a segment, measures it once per layer, calibrates and then turns later
 * segments into a code per layer. Process stores the gated samples in shared().SampleBuf and
 * passes six measurements per layer to AnalyzeLayer, which other tests here call directly with
 * chosen numbers. The calibration table is indexed by layer, parameter, slot and channel: slots 0
 * to 5 hold calibration calls, slot 6 the baseline and slot 7 the latest percentages. One counter
 * per channel serves its layers together, so the order of calls decides which slot is filled and
 * when scoring begins.
 */
#include "analysis/vorn_tech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/analysis_shared.h"
#include "programstate/main_state.h"
#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"
#include "platform/basic/program_folder.h"

namespace analysis {
namespace {

namespace pb = platform::basic;
using pb::Variant;

using pb::testing::error_of;

// Bytes as the line monitor delivers them; element 0 is not read.
Variant bytes(const std::vector<int>& values) {
    std::vector<uint8_t> b{128};
    for (int v : values) b.push_back(static_cast<uint8_t>(v));
    return Variant(pb::VariantArray::bytes(std::move(b)));
}

// m4 starts as "kept" to show that the three-layer Process leaves the fourth code alone.
struct Codes {
    Variant m1, m2, m3, m4{"kept"};
};

// Runs one segment through the three-layer form. The size is one less than the element count
// because element 0 is not read, and named copies are passed so that the caller's data can be used
// again.
Codes process(VornTech& vt, const Variant& data, int32_t channel = 0) {
    Codes c;
    Variant size = static_cast<int32_t>(data.as_array().size() - 1);
    Variant d = data, vol = int32_t{128}, lr = channel;
    vt.Process(size, d, vol, c.m1, c.m2, c.m3, c.m4, lr);
    return c;
}

class VornTechTest : public ::testing::Test {
protected:
    // Both objects are process-wide, so samples, status and thresholds would otherwise carry over
    // between tests. The VornTech object is new for each test, and its table and counters with it.
    void SetUp() override {
        shared().reset();
        programstate::state().reset();
    }
    VornTech vt;
};

// The gate needs a distance of 16 from 128: 144 opens it, while 143 and 113, both 15 away, do not.
// The first segment stores 1 + 100 + 1 samples. The second stores 1 + 101, and its last two values
// are dropped.
TEST_F(VornTechTest, GateKeepsQuietRunsUpToAHundredAndStoresTheClosingOne) {
    std::vector<int> v{128, 144};
    v.insert(v.end(), 100, 130);
    v.push_back(144);
    process(vt, bytes(v));
    EXPECT_EQ(vt.GatedCount(), 102);
    // Stored values are just the byte less 128, so 144 gives 16 although a volume of 128 is
    // passed.
    EXPECT_EQ(shared().SampleBuf[0], 16);
    EXPECT_EQ(shared().SampleBuf[101], 16);

    v = {144};
    v.insert(v.end(), 101, 130);
    v.push_back(143);  // |d| = 15 does not reopen
    v.push_back(113);
    process(vt, bytes(v));
    EXPECT_EQ(vt.GatedCount(), 102);
}

TEST_F(VornTechTest, SilentSegmentGivesEveryLayerZerosAndStillCalibrates) {
    const auto c = process(vt, bytes(std::vector<int>(500, 140)));
    EXPECT_EQ(vt.GatedCount(), 0);
    EXPECT_EQ(pb::cstr(shared().ScanStatus), "No. of samples not transmitted !");
    EXPECT_EQ(pb::cint(c.m1), -1);
    EXPECT_EQ(pb::cint(c.m3), -1);
    EXPECT_EQ(pb::cstr(c.m4), "kept");
    // Even an empty segment uses up three calibration calls, so layer l has its zeros in slot l.
    for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(vt.CalTable(layer, 0, layer, 0), 0.0);
}

TEST_F(VornTechTest, OverlongSegmentStopsAtTheEndOfTheSampleBufferAndIsScanned) {
    std::vector<int> v(40000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (i % 7 < 3) ? 200 : 60;
    // A mark in the last element of the buffer, index 30000, to show that the segment reaches it.
    shared().SampleBuf[30000] = 1234;
    Codes c;
    EXPECT_EQ(error_of([&] { c = process(vt, bytes(v)); }), 0);
    EXPECT_EQ(vt.GatedCount(), 20500);  // 30001 stored, the scan caps at 20500
    // Each input is loud, so stored and input positions agree. 30000 % 7 is 5, so the expected
    // value is 60 - 128 = -68.
    EXPECT_EQ(shared().SampleBuf[30000], (30000 % 7 < 3) ? 72 : -68);
    EXPECT_EQ(pb::cdbl(shared().ScanWindow), 2050.0);
    EXPECT_EQ(pb::cint(c.m1), -1);
}

TEST_F(VornTechTest, SixteenBitSamplesAreCentredTooAndAMissingElementRaises) {
    // Four elements, 0..3, which makes the size 3. The values become 40, -40 and 0, and the quiet
    // 0 is kept because the gate is open. Asking for 5 samples below runs past element 3.
    pb::VariantArray a(pb::VarType::Integer, {{0, 4}});
    a.set({1}, int16_t{128 + 40});
    a.set({2}, int16_t{128 - 40});
    a.set({3}, int16_t{128});
    Variant data(std::move(a));
    process(vt, data);
    EXPECT_EQ(vt.GatedCount(), 3);
    EXPECT_EQ(shared().SampleBuf[1], -40);

    Variant size = int32_t{5}, vol, lr = int32_t{0};
    Codes c;
    EXPECT_EQ(error_of([&] { vt.Process(size, data, vol, c.m1, c.m2, c.m3, c.m4, lr); }), pb::err::SubscriptOutOfRange);
}

// Each segment makes three calls on one counter, so the layers fill slots 0, 1, 2 and then 3, 4,
// 5. The sixth call belongs to layer 2, which therefore gets the baseline and the code -2, while
// layers 0 and 1 still answer -1.
TEST_F(VornTechTest, SharedCounterCalibratesLayerTwoOnlyAndScoresFromTheThirdSegment) {
    // A voiced segment: a sawtooth-like wave with thorns and flat runs.
    std::vector<int> v;
    for (int i = 0; i < 3000; ++i) {
        const int phase = i % 40;
        v.push_back(128 + (phase < 10 ? 60 : phase < 20 ? 61 : phase < 30 ? -50 : -20 + (i % 3)));
    }
    const Variant seg = bytes(v);
    vt.RESTEVORN();
    auto c = process(vt, seg);
    EXPECT_EQ(pb::cint(c.m1), -1);
    EXPECT_EQ(pb::cint(c.m2), -1);
    EXPECT_EQ(pb::cint(c.m3), -1);
    c = process(vt, seg);
    EXPECT_EQ(pb::cint(c.m1), -1);
    EXPECT_EQ(pb::cint(c.m2), -1);
    EXPECT_EQ(pb::cint(c.m3), -2);
    EXPECT_EQ(vt.panel().Label2(0).Caption(), "Calibrating... ");
    EXPECT_EQ(vt.panel().Label2(2).Caption(), "Calibration DONE! ");
    // Process handles layers 0 to 2, so the fourth label keeps its default caption.
    EXPECT_EQ(vt.panel().Label2(3).Caption(), "Label2");
    EXPECT_EQ(vt.CalCount(0), 6);
    EXPECT_EQ(vt.CalCount(1), 0);
    EXPECT_EQ(vt.CalTable(0, 0, VornTech::kBaselineSlot, 0), 0.0);
    EXPECT_GT(vt.CalTable(2, 0, 6, 0), 0.0);
    c = process(vt, seg);
    EXPECT_EQ(pb::cint(c.m1), 16);  // layers 0 and 1 score against a zero baseline first
    EXPECT_EQ(pb::cint(c.m2), 16);
    EXPECT_GE(pb::cint(c.m3), 1);
}

TEST_F(VornTechTest, OneWalkGivesEachLayerWhatItsOwnLayerScanGives) {
    // Small wandering peaks and troughs, so that the layers count different thorns.
    std::vector<int> v;
    uint32_t seed = 7;
    int level = 0;
    for (int i = 0; i < 6000; ++i) {
        // Unsigned arithmetic wraps, so the fixed seed gives the same signal on every run. The top
        // four bits give steps of -7..8, and the clamp keeps the level within 40 of the centre.
        seed = seed * 1664525u + 1013904223u;
        level = std::clamp(level + static_cast<int>(seed >> 28) - 7, -40, 40);
        v.push_back(128 + level);
    }
    vt.RESTEVORN();
    process(vt, bytes(v));  // first segment: layer l keeps its six values in slot l
    const int16_t levels[3] = {5, 8, 11};
    std::vector<int16_t> spts;
    for (int layer = 0; layer < 3; ++layer) {
        int16_t spt, spj, jq, lj;
        float avj, sos;
        // Scans the gated samples that process left behind, so it has to come before another
        // segment is processed. Each layer differs from the others just in its thorn threshold.
        vt.scan_tj_D(levels[layer], spt, spj, jq, avj, sos, lj);
        const double want[6] = {double(spt), double(spj), double(jq), double(avj), double(sos), double(lj)};
        for (int p = 0; p < 6; ++p) EXPECT_EQ(vt.CalTable(layer, p, layer, 0), want[p]) << layer << " " << p;
        spts.push_back(spt);
    }
    // With equal counts the loop above could not show that each layer used its own threshold.
    EXPECT_GT(spts[0], spts[2]);  // the layers do differ
}

// Six calibration calls on channel 0: layers 0, 1, 2, 0, 1, 2 with the given layer-2 samples.
void calibrate(VornTech& vt, const double a[6], const double b[6]) {
    Variant m;
    const double ones[6] = {1, 1, 1, 1, 1, 1};
    vt.AnalyzeLayer(0, ones[0], ones[1], ones[2], ones[3], ones[4], ones[5], 0, m);
    vt.AnalyzeLayer(1, ones[0], ones[1], ones[2], ones[3], ones[4], ones[5], 0, m);
    vt.AnalyzeLayer(2, a[0], a[1], a[2], a[3], a[4], a[5], 0, m);
    vt.AnalyzeLayer(0, ones[0], ones[1], ones[2], ones[3], ones[4], ones[5], 0, m);
    vt.AnalyzeLayer(1, ones[0], ones[1], ones[2], ones[3], ones[4], ones[5], 0, m);
    vt.AnalyzeLayer(2, b[0], b[1], b[2], b[3], b[4], b[5], 0, m);
    EXPECT_EQ(pb::cint(m), -2);
}

TEST_F(VornTechTest, BaselineIsTheRoundedSumOverSixInWholeNumbersExceptSos) {
    const double a[6] = {100, 10, 12, 8.25, 0.5, 6};
    const double b[6] = {101, 11, 12, 8.25, 1.0, 6};
    calibrate(vt, a, b);
    // Layer 2 has samples in two of the six slots, yet the sum is divided by 6. Whole-number
    // division drops the rest: 201 / 6 gives 33 and 21 / 6 gives 3. For parameter 4 the fraction
    // is kept, so 1.5 / 6 = 0.25.
    EXPECT_EQ(vt.CalTable(2, 0, 6, 0), 33.0);
    EXPECT_EQ(vt.CalTable(2, 1, 6, 0), 3.0);
    EXPECT_EQ(vt.CalTable(2, 3, 6, 0), 2.0);   // 16.5 rounds to 16
    EXPECT_EQ(vt.CalTable(2, 4, 6, 0), 0.25);
    EXPECT_EQ(vt.CalTable(0, 0, 6, 0), 0.0);   // layers 0 and 1 get no baseline

    // A second object calibrates from the start, as the counter and table belong to the object.
    VornTech other;
    const double c[6] = {1, 1, 1, 8.75, 0, 1};
    calibrate(other, c, c);
    // 18 / 6 = 3, whereas cutting 17.5 down to 17 would have given 2.
    EXPECT_EQ(other.CalTable(2, 3, 6, 0), 3.0);  // 17.5 rounds to 18
}

TEST_F(VornTechTest, FirstScoredCallOfAnUncalibratedLayerIsOutSmartAndAdapts) {
    const double a[6] = {100, 10, 12, 8, 0.5, 6};
    calibrate(vt, a, a);
    auto& t = programstate::state().thresholds;
    t.T_Excite = t.T_High = t.T_Confuse = t.T_Extreme = t.T_Inacc = t.T_False = -1000;  // every rule holds
    Variant m;
    vt.AnalyzeLayer(0, 80, 40, 16, 8, 0.5, 4, 0, m);
    EXPECT_EQ(pb::cint(m), 16);
    EXPECT_EQ(vt.panel().Label2(0).Caption(), "Out Smart!");
    // With a zero baseline SPT% is 100 * (1 - 1 / 4.1) and SPJ% is 100 * (1 - 1 / 2.7).
    EXPECT_NEAR(vt.CalTable(0, 0, 7, 0), 75.61, 0.005);
    EXPECT_NEAR(vt.CalTable(0, 1, 7, 0), 62.96, 0.005);
    // The zero baseline cannot be divided by, so JQ% keeps its earlier 0 and the lower clamp
    // raises it to 50. Parameter 3 has no clamp and stays at 0.
    EXPECT_EQ(vt.CalTable(0, 2, 7, 0), 50.0);
    EXPECT_EQ(vt.CalTable(0, 3, 7, 0), 0.0);
    // The baseline then moves an eighth of the way to the segment: (7 * 0 + 80) / 8 = 10.
    EXPECT_EQ(vt.CalTable(0, 0, 6, 0), 10.0);
    EXPECT_EQ(vt.CalTable(0, 4, 6, 0), 0.5 / 8);
}

struct Scored {
    double spt, spj, jq, avj, sos, lj;
};

class VornScoreTest : public VornTechTest {
protected:
    // Calibrated channel 0, then layer 2's baseline set as given.
    void baseline(const Scored& b) {
        // Calibration has to come first: it takes the counter to 6 so that the next call scores,
        // and its last call would overwrite a baseline set earlier.
        const double a[6] = {1, 1, 1, 1, 1, 1};
        calibrate(vt, a, a);
        const double v[6] = {b.spt, b.spj, b.jq, b.avj, b.sos, b.lj};
        for (int p = 0; p < 6; ++p) vt.set_CalTable(2, p, 6, 0, v[p]);
    }
    int16_t score(const Scored& s) {
        Variant m;
        vt.AnalyzeLayer(2, s.spt, s.spj, s.jq, s.avj, s.sos, s.lj, 0, m);
        return pb::cint(m);
    }
    double pct(int p) const { return vt.CalTable(2, p, 7, 0); }
};

TEST_F(VornScoreTest, PercentagesAndClamps) {
    struct Case {
        Scored base, seg;
        int param;
        double expect;
    } cases[] = {
        {{40, 10, 20, 5, 1, 5}, {80, 10, 20, 5, 1, 5}, 0, 87.80487804878},
        {{40, 10, 20, 5, 1, 5}, {20, 10, 20, 5, 1, 5}, 0, 124.39024390244},
        {{40, 10, 20, 5, 1, 5}, {40, 10, 40, 5, 1, 5}, 2, 162.5},
        {{40, 10, 20, 5, 1, 5}, {40, 10, 160, 5, 1, 5}, 2, 300.0},  // 537.5 clamped
        {{40, -5, 20, 5, 1, 5}, {40, 10, 20, 5, 1, 5}, 1, 50.0},    // 44.4 raised to 50
        {{40, 10, 20, 5, 1, 5}, {40, 10, 20, 20, 1, 5}, 3, 400.0},  // not clamped
        {{40, 10, 20, 5, 1, 5}, {40, 10, 20, 5, 4, 5}, 4, 400.0},
        {{40, 10, 20, 5, 1, 5}, {40, 10, 20, 5, 1, 2}, 5, 40.0},
    };
    for (const auto& k : cases) {
        // Puts the counter back to 0, which calibrate inside baseline relies on for each new case.
        vt.RESTEVORN();
        baseline(k.base);
        score(k.seg);
        EXPECT_NEAR(pct(k.param), k.expect, 1e-9) << "param " << k.param;
    }
}

TEST_F(VornScoreTest, ZeroBaselineKeepsThePreviousPercentage) {
    baseline({40, 10, 20, 5, 1, 5});
    score({40, 10, 20, 10, 1, 5});
    EXPECT_EQ(pct(3), 200.0);
    vt.set_CalTable(2, 3, 6, 0, 0.0);
    score({40, 10, 20, 30, 1, 5});
    EXPECT_EQ(pct(3), 200.0);
}

TEST_F(VornScoreTest, LastRuleThatHoldsWins) {
    auto& t = programstate::state().thresholds;
    t = {};
    t.T_Excite = t.T_High = t.T_Confuse = t.T_Extreme = t.T_Inacc = t.T_False = 1000;
    baseline({40, 30, 20, 5, 1, 5});
    // A segment equal to its baseline also leaves the baseline where it was, so parameters 3 to 5
    // stay at 100 percent in the next call.
    EXPECT_EQ(score({40, 30, 20, 5, 1, 5}), 1);  // all at 100: L = 100, "Truth"
    EXPECT_EQ(vt.panel().Label2(2).Caption(), "Truth");

    // SPT% 80, SPJ% 60, JQ% 60: L = 64.44 -> Out Smart!
    vt.set_CalTable(2, 0, 6, 0, 100.0 * (1 - 0.2 * 4.1));  // SPT% = 80 at spt 100
    vt.set_CalTable(2, 1, 6, 0, 100.0 * (1 - 0.4 * 2.7));  // SPJ% = 60 at spj 100 (negative baseline)
    vt.set_CalTable(2, 2, 6, 0, 100.0 / (1 - 0.4 * 1.6));  // JQ% = 60 at jq 100
    EXPECT_EQ(score({100, 100, 100, 5, 1, 5}), 16);
    EXPECT_NEAR(pct(0), 80, 1e-9);
    EXPECT_NEAR(pct(1), 60, 1e-9);
    EXPECT_NEAR(pct(2), 60, 1e-9);

    // With T_High 100: SOS% 71 is "Extreme SOS" (above 100 - 30) unless JQ% is above 100.
    t = {};
    t.T_Excite = t.T_Confuse = t.T_Extreme = t.T_Inacc = t.T_False = 1000;
    t.T_High = 100;
    vt.RESTEVORN();
    baseline({40, 30, 20, 5, 1, 5});
    EXPECT_EQ(score({40, 30, 20, 5, 0.71, 5}), 8);
    EXPECT_EQ(vt.panel().Label2(2).Caption(), "Extreme SOS");
    // The last call moved the SOS baseline to (7 * 1 + 0.71) / 8 = 0.96375. Setting it back to 1
    // keeps SOS% at 71, while JQ 24 over 20 gives 112.5 percent and so the other code.
    vt.set_CalTable(2, 2, 6, 0, 20);
    vt.set_CalTable(2, 4, 6, 0, 1);
    EXPECT_EQ(score({40, 30, 24, 5, 0.71, 5}), 9);

    // L above T_False with every other threshold out of reach.
    t.T_High = 1000;
    t.T_False = 120;
    t.T_Inacc = 110;
    vt.RESTEVORN();
    baseline({40, 30, 20, 5, 1, 5});
    // SPT% is 124.4, SPJ% 137.0 and JQ% 162.5, with the other three at 100.
    EXPECT_EQ(score({20, 15, 40, 5, 1, 5}), 15);
    EXPECT_EQ(vt.panel().Label2(2).Caption(), "False Statement!");
}

TEST_F(VornScoreTest, ScoredCallAdaptsTheBaselineAfterLabelling) {
    baseline({33, 10, 20, 5, 1, 5});
    score({101, 10, 20, 5, 1, 5});
    // (7 * 33 + 101) / 8 = 41.5: unlike the calibrated baseline, the adapted one keeps its
    // fraction.
    EXPECT_EQ(vt.CalTable(2, 0, 6, 0), 41.5);
}

TEST_F(VornScoreTest, FailedScoringConditionOnlyAdvancesTheCounter) {
    baseline({40, 10, 20, 5, 1, 5});
    vt.panel().Label2(2).Caption = "before";
    // One case each with SPT, SPJ or JQ at zero. Such a call leaves the code, percentages,
    // baseline and label as they were.
    for (Scored s : {Scored{0, 10, 20, 5, 1, 5}, Scored{40, 0, 20, 5, 1, 5}, Scored{40, 10, 0, 5, 1, 5}}) {
        const int32_t count = vt.CalCount(0);
        Variant m;  // stays Empty
        vt.AnalyzeLayer(2, s.spt, s.spj, s.jq, s.avj, s.sos, s.lj, 0, m);
        EXPECT_TRUE(m.is_empty());
        EXPECT_EQ(vt.CalCount(0), count + 1);
        EXPECT_EQ(vt.CalTable(2, 0, 6, 0), 40.0);
        EXPECT_EQ(pct(0), 0.0);
        EXPECT_EQ(vt.panel().Label2(2).Caption(), "before");
    }
}

TEST_F(VornTechTest, ChannelsAreIndependentAndBadIndicesRaise) {
    Variant m;
    vt.AnalyzeLayer(0, 1, 1, 1, 1, 1, 1, 1, m);
    EXPECT_EQ(vt.CalCount(1), 1);
    EXPECT_EQ(vt.CalCount(0), 0);
    EXPECT_EQ(error_of([&] { vt.AnalyzeLayer(4, 1, 1, 1, 1, 1, 1, 0, m); }), pb::err::SubscriptOutOfRange);
    EXPECT_EQ(error_of([&] { vt.AnalyzeLayer(0, 1, 1, 1, 1, 1, 1, 2, m); }), pb::err::SubscriptOutOfRange);
    // A call that raises does not advance the channel's counter, so calibration can go on in step.
    EXPECT_EQ(vt.CalCount(0), 0);
    vt.RESTEVORN();
    EXPECT_EQ(vt.CalCount(1), 0);
    EXPECT_EQ(vt.CalTable(0, 0, 0, 1), 0.0);
}

}  // namespace
}  // namespace analysis

namespace analysis {
namespace {

// The library form runs every layer through the scan library loaded by name.
TEST(VornLibraryScanTest, CalibratesEveryLayerThroughTheLibraryAndRefusesNonBytes) {
    shared().reset();
    programstate::state().reset();
    // The library is found in the program's folder; the loader's own search cannot be relied
    // on (under the address sanitizer it never sees the test's run path).
    const char* bin = std::getenv("QV_BIN_DIR");
    // Stops here if the variable is missing, before the null pointer is used as a folder.
    ASSERT_NE(bin, nullptr);
    pb::set_program_folder(bin);
    VornTech vt;
    std::vector<int> v(3000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (i % 9 < 4) ? 190 : 70;
    Variant data = bytes(v);
    Variant size = static_cast<int32_t>(v.size()), vol = int32_t{128}, lr = int32_t{0};
    Codes c;
    // Cleared because VC_Process fills the fourth code as well, unlike Process.
    c.m4 = Variant();
    vt.VC_Process(size, data, vol, c.m1, c.m2, c.m3, c.m4, lr);
    for (const Variant* m : {&c.m1, &c.m2, &c.m3, &c.m4}) EXPECT_EQ(pb::cint(*m), -1);

    Variant text = "not bytes";
    EXPECT_EQ(error_of([&] { vt.VC_Process(size, text, vol, c.m1, c.m2, c.m3, c.m4, lr); }), pb::err::TypeMismatch);
    // The program folder is process-wide, so it is set back to empty for tests that run later.
    pb::set_program_folder({});
}

}  // namespace
}  // namespace analysis

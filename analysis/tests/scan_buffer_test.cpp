/*
 * Checks the gate, smoothing, thorn-and-jump scan, spectrum and drawing of ScanBuffer against
 * inputs worked out by hand. Samples reach the work buffer in two ways: load_work_buffer takes
 * them ungated, while Process scales and gates a segment before scanning it. Results come back
 * through reference arguments, but the status text, window and band offset go through the
 * process-wide shared() object, which the fixture resets before each test. Calls within one test
 * often build on each other, because the buffer and the stored band offset outlive a call.
 */
#include "analysis/scan_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_shared.h"
#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"

namespace analysis {
namespace {

namespace pb = platform::basic;
using platform::ui::RGB;

using pb::testing::error_of;

std::string zeros_text(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "0 ";
    return s;
}

// The outputs start at -5 and "untouched", which no scan expected here produces, so a test can
// tell a refused scan from one that wrote zeros.
struct Scan {
    int16_t spt = -5, spj = -5, jq = -5, lj = -5;
    float avj = -5, sos = -5;
    std::string cog = "untouched";
    void run(ScanBuffer& sb) { sb.scan_tj_N(spt, spj, jq, avj, sos, lj, cog); }
};

class ScanBufferTest : public ::testing::Test {
protected:
    void SetUp() override { shared().reset(); }
    ScanBuffer sb;
};

TEST_F(ScanBufferTest, PureToneGivesTheReferenceResults) {
    std::vector<int16_t> x(1000);
    // Twenty periods of 50 samples. floor moves negative values away from zero, so 12.53 becomes
    // 12 but -12.53 becomes -13, and the two halves of a period are not exact mirror images.
    for (int i = 0; i < 1000; ++i) x[static_cast<size_t>(i)] = static_cast<int16_t>(std::floor(100.0 * std::sin(2.0 * M_PI * i / 50.0)));
    sb.load_work_buffer(x);
    Scan s;
    s.run(sb);
    // The window is 1000 / 10 = 100 samples and each one covers two periods. One thorn per peak
    // and one per trough make 4, and floor(6000 * 4 / 100) + 1 = 241.
    EXPECT_EQ(s.spt, 241);
    EXPECT_EQ(s.spj, 241);
    EXPECT_EQ(s.jq, 0);
    EXPECT_EQ(s.avj, 3.0f);
    EXPECT_EQ(s.sos, 0.0f);
    EXPECT_EQ(s.lj, 6);
    EXPECT_EQ(s.cog, "0 0 180 " + zeros_text(97));
    EXPECT_EQ(pb::cstr(shared().ScanStatus), "0 flics. Thorns & Jumps scan completed O.K");
    EXPECT_EQ(pb::cdbl(shared().ScanWindow), 100.0);
    // Smoothed in place, upward: x(1) = trunc((12 + 24) / 2); the last two keep their values.
    EXPECT_EQ(sb.WorkBuf()[1], 18);
    EXPECT_EQ(sb.WorkBuf()[998], x[998]);
    EXPECT_EQ(sb.WorkBuf()[997], static_cast<int16_t>((x[997] + x[998]) / 2));
}

TEST_F(ScanBufferTest, TooFewSamplesLeaveResultsBufferAndWindowAlone) {
    shared().ScanWindow = 7.0;
    std::vector<int16_t> x(250);
    // The subtraction is done in size_t and wraps below 45; the cast to int16_t brings the value
    // back, so i = 0 gives -45 and the range is -45..44.
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<int16_t>((i * 37) % 90 - 45);
    sb.load_work_buffer(x);
    Scan s;
    s.run(sb);
    EXPECT_EQ(s.spt, -5);
    EXPECT_EQ(s.avj, -5.0f);
    EXPECT_EQ(s.cog, "untouched");
    EXPECT_EQ(pb::cstr(shared().ScanStatus), "No. of samples not transmitted !");
    EXPECT_EQ(pb::cdbl(shared().ScanWindow), 7.0);
    // Smoothing would have made this trunc((-8 + 29) / 2) = 10. Finding -8 shows that the scan
    // refuses before it changes the buffer.
    EXPECT_EQ(sb.WorkBuf()[1], x[1]);
}

// The flat run never meets the step that would end it, so it is neither a jump nor a histogram
// entry. Both rates then fall to their base value of 1, not 0.
TEST_F(ScanBufferTest, ConstantInputIsOneEndlessRunAndLongInputIsCapped) {
    sb.load_work_buffer(std::vector<int16_t>(30000, 40));
    Scan s;
    s.run(sb);
    EXPECT_EQ(s.spt, 1);
    EXPECT_EQ(s.spj, 1);
    EXPECT_EQ(s.jq, 0);
    EXPECT_EQ(s.lj, 0);
    EXPECT_EQ(s.avj, 0.0f);
    EXPECT_EQ(s.sos, 0.0f);
    EXPECT_EQ(s.cog, zeros_text(100));
    EXPECT_EQ(pb::cstr(shared().ScanStatus), "0 flics. Thorns & Jumps scan completed O.K");
    // The window is a tenth of the capped count, 20500 / 10, not of the 30000 samples handed in.
    EXPECT_EQ(sb.SampleCount(), 20500);
    EXPECT_EQ(pb::cdbl(shared().ScanWindow), 2050.0);
}

// A segment as the online component passes it: 8-bit values less 128, element 0 unused.
std::vector<int16_t> segment(const std::vector<int>& d) {
    std::vector<int16_t> v{0};
    for (int x : d) v.push_back(static_cast<int16_t>(x));
    return v;
}

// Returns how many samples passed the gate. The scale factor is 127 / volume, so the default of
// 128 turns 60 into floor(59.53) = 59. The size leaves out the unused element 0.
int32_t gated(ScanBuffer& sb, const std::vector<int16_t>& data, int32_t volume = 128) {
    int32_t size = static_cast<int32_t>(data.size()) - 1;
    std::vector<float> res;
    std::string spec, cog;
    sb.Process(size, data, volume, res, spec, cog);
    return sb.SampleCount();
}

TEST_F(ScanBufferTest, GateOpensAboveTheLevelAfterRoundingDown) {
    // f = 127/128: 29 and -28 become 28 and -28, 28 and -27 become 27 and -27.
    struct Case {
        int d;
        int32_t stored;
    } cases[] = {{29, 1}, {-28, 1}, {28, 0}, {-27, 0}};
    // The leading 0 is dropped. A sample that opens the gate is stored, and so is the quiet 0
    // after it because the gate is open by then, hence 2 or 0.
    for (const auto& k : cases) EXPECT_EQ(gated(sb, segment({0, k.d, 0})), k.stored + (k.stored ? 1 : 0)) << k.d;
}

TEST_F(ScanBufferTest, GateClosesOnTheHundredAndFirstQuietSampleAndLoudOnesResetTheCount) {
    std::vector<int> d{60};
    d.insert(d.end(), 100, 0);
    d.push_back(60);
    EXPECT_EQ(gated(sb, segment(d)), 102);  // 100 quiet keep it open

    d = {60};
    d.insert(d.end(), 101, 0);
    d.push_back(10);  // dropped: the gate closed on the 101st
    d.push_back(60);  // opens again, joined with no marker
    // One opening sample, 101 quiet ones including the one that closes the gate, and one more
    // after it reopens make 103.
    EXPECT_EQ(gated(sb, segment(d)), 103);
    // 103 samples are too few for the scan, so nothing has been smoothed and the last stored
    // sample, at index 102, still has its gated value.
    EXPECT_EQ(sb.WorkBuf()[102], 59);

    // While open, |v| = 27 (d = 28, -27) is loud and restarts the quiet count; d = 27 and
    // d = -26 round down to |v| = 26 and are quiet, so the gate closes 40 zeros later.
    struct Case {
        int d;
        int32_t stored;
    } cases[] = {{28, 163}, {-27, 163}, {27, 102}, {-26, 102}};
    // A loud k.d gives 1 + 60 + 1 + 100, plus the first 10 as the 101st quiet sample: 163. A quiet
    // k.d is itself the 61st, so the total is 1 + 60 + 1 + 40 = 102. A magnitude of 27 thus holds
    // an open gate but cannot open a closed one.
    for (const auto& k : cases) {
        d = {60};
        d.insert(d.end(), 60, 0);
        d.push_back(k.d);
        d.insert(d.end(), 100, 0);
        d.push_back(10);
        d.push_back(10);
        EXPECT_EQ(gated(sb, segment(d)), k.stored) << k.d;
    }
}

// Each sample is averaged with its right-hand neighbour while that is still raw. The spike 0, 100,
// 0 becomes the equal pair 50, 50, which has no strict maximum; 50, 100, 60, 20 becomes 75, 80,
// 40, which has one. Working downward would give other values, such as 25 instead of the first 50.
TEST_F(ScanBufferTest, SmoothingFlattensAOneSampleSpikeButKeepsAnAsymmetricPeak) {
    struct Case {
        std::vector<int16_t> around;    // x(498..502)
        std::vector<int16_t> smoothed;  // x(498..501) after the scan
        int16_t spt;
    } cases[] = {
        {{0, 0, 100, 0, 0}, {0, 50, 50, 0}, 1},    // no strict maximum: no thorn
        {{0, 50, 100, 60, 20}, {25, 75, 80, 40}, 61},  // one thorn in one non-empty segment
    };
    for (const auto& k : cases) {
        std::vector<int16_t> x(1000, 0);
        std::copy(k.around.begin(), k.around.end(), x.begin() + 498);
        sb.load_work_buffer(x);
        Scan s;
        s.run(sb);
        EXPECT_EQ(std::vector<int16_t>(sb.WorkBuf().begin() + 498, sb.WorkBuf().begin() + 502), k.smoothed);
        EXPECT_EQ(s.spt, k.spt);
        // The zero stretches around the peak are longer than 50, so they do not count as jumps.
        EXPECT_EQ(s.spj, 1);
    }
}

TEST_F(ScanBufferTest, ProcessFillsResultVectorAndTextsAndRaisesForBadInput) {
    std::vector<int16_t> data{0};
    for (int i = 0; i < 1000; ++i) data.push_back(static_cast<int16_t>(std::floor(100.0 * std::sin(2.0 * M_PI * i / 50.0))));
    int32_t size = 1000, volume = 127;  // f = 1
    // Shorter than the 21 results and filled with 9, so the checks show that Process sets the size
    // itself.
    std::vector<float> res{9, 9};
    std::string spec = "x", cog;
    sb.Process(size, data, volume, res, spec, cog);
    ASSERT_EQ(res.size(), 21u);
    EXPECT_GT(res[0], 1.0f);
    EXPECT_EQ(res[6], 0.0f);  // spectrum off
    EXPECT_EQ(spec, "");
    const std::string lbl = sb.panel().Lbl_D.Caption();
    EXPECT_EQ(lbl.rfind("Results:\r\n>SPT:", 0), 0u) << lbl;
    EXPECT_NE(lbl.find("\r\n>COG. Str.:" + cog), std::string::npos);

    // All outputs hold old values here, to show that Process clears them before the zero volume
    // raises. A caller that catches the error does not see the previous segment's results.
    volume = 0;
    res = {9};
    cog = "old";
    spec = "old";
    EXPECT_EQ(error_of([&] { sb.Process(size, data, volume, res, spec, cog); }), pb::err::DivisionByZero);
    EXPECT_EQ(res, std::vector<float>(21, 0.0f));
    EXPECT_EQ(cog, "");
    EXPECT_EQ(spec, "");

    volume = 128;
    size = 1001;  // one past the data
    EXPECT_EQ(error_of([&] { sb.Process(size, data, volume, res, spec, cog); }), pb::err::SubscriptOutOfRange);

    // A size of 0 is not an error: the scan finds too few samples, says so in the status, and the
    // results stay zero.
    size = 0;
    sb.Process(size, data, volume, res, spec, cog);
    EXPECT_EQ(sb.SampleCount(), 0);
    EXPECT_EQ(pb::cstr(shared().ScanStatus), "No. of samples not transmitted !");
    EXPECT_EQ(res, std::vector<float>(21, 0.0f));
    EXPECT_EQ(cog, "");
}

// A Process that raises re-makes WorkBuf: the scans that follow stay inside it
// (AddressSanitizer and the library's container checks watch in the sanitizer build).
TEST_F(ScanBufferTest, FailedProcessLeavesACountItsBufferHolds) {
    std::vector<int16_t> data{0};
    for (int i = 0; i < 20000; ++i) data.push_back(static_cast<int16_t>(std::floor(100.0 * std::sin(2.0 * M_PI * i / 50.0))));
    int32_t size = 20000, volume = 127;
    std::vector<float> res;
    std::string spec, cog;
    sb.Process(size, data, volume, res, spec, cog);
    EXPECT_GT(sb.SampleCount(), 1201);

    // The failing call re-makes the buffer with elements 0..10 before it raises. A count left over
    // from the first call, above 1201, would send the next scan far past the end.
    size = 10;
    volume = 0;
    EXPECT_EQ(error_of([&] { sb.Process(size, data, volume, res, spec, cog); }), pb::err::DivisionByZero);
    EXPECT_EQ(sb.WorkBuf().size(), 11u);
    EXPECT_LE(sb.SampleCount(), 10);
    Scan scan;
    scan.run(sb);
    EXPECT_EQ(pb::cstr(shared().ScanStatus), "No. of samples not transmitted !");
    EXPECT_EQ(scan.cog, "untouched");
    float amp = 0, fcen = 0, fq = 0, sub_cog = 0, sub_emo = 0, anticip = 0;
    double amp_val = 0;
    int16_t fx = 0, flic = 0;
    std::string freq = "untouched";
    // The spectrum has its own minimum count and its own status text, so it must refuse separately
    // from the scan.
    sb.calc_spectrum_N(amp, amp_val, fcen, fx, fq, flic, freq, sub_cog, sub_emo, anticip);
    EXPECT_EQ(pb::cstr(shared().ScanStatus), " - No. OF samples provided is wrong!");
    EXPECT_EQ(freq, "untouched");
}

TEST_F(ScanBufferTest, DrawingFollowsTheGateColour) {
    sb.panel().Check1.Value = 1;
    gated(sb, segment({0, 60, 0}));
    const auto& pic = sb.panel().Picture1;
    EXPECT_EQ(pic.ScaleWidth(), 3.0f);
    const auto& ops = pic.display_list();
    // One drawing operation per incoming sample, dropped ones included: red while the gate is
    // closed, green once it is open. The height is 128 plus the scaled value floor(60 * 127 / 128)
    // = 59.
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].colour, RGB(255, 0, 0));
    EXPECT_EQ(ops[1].colour, RGB(0, 255, 0));
    EXPECT_EQ(ops[1].y2, 128.0f + 59);
    EXPECT_EQ(ops[2].x2, 3.0f);

    // An empty segment clears the picture and keeps its scale (a width of 0 is refused).
    gated(sb, segment({}));
    EXPECT_TRUE(pic.display_list().empty());
    EXPECT_EQ(pic.ScaleWidth(), 3.0f);
}

// Spectrum -----------------------------------------------------------------------------

const double kBandStep = (2.0 * M_PI / 16.0) * (M_PI / 180.0);  // radians per sample per band unit

// Builds a sum of sines given as pairs of band units and amplitude. Band b at offset o lies at b +
// o units, so 5 + 9 = 14 units is about 0.096 radians per sample, a period of roughly 65 samples.
std::vector<int16_t> tones(const std::vector<std::pair<double, double>>& units_and_amplitudes, int n = 3000) {
    std::vector<int16_t> x(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        double v = 0;
        for (auto [u, a] : units_and_amplitudes) v += a * std::sin(u * kBandStep * (k - 10));
        x[static_cast<size_t>(k)] = static_cast<int16_t>(std::lround(v));
    }
    return x;
}

// The -3 and "untouched" marks reveal a refused call. cog, emo and ant start at 0 instead, because
// calc_spectrum_N adds to what they hold.
struct Spec {
    float amp = -3, fcen = -3, fq = -3, cog = 0, emo = 0, ant = 0;
    double ampval = -3;
    int16_t fx = -3, flic = -3;
    std::string text = "untouched";
    void run(ScanBuffer& sb) { sb.calc_spectrum_N(amp, ampval, fcen, fx, fq, flic, text, cog, emo, ant); }
    // Each band value is followed by one space, so counting spaces counts bands; "untouched" gives
    // 0.
    int bands() const {
        int n = 0;
        for (char c : text) n += c == ' ';
        return n;
    }
};

TEST_F(ScanBufferTest, SpectrumNeedsMoreThan1200Samples) {
    sb.load_work_buffer(tones({{14, 80}}, 1200));
    Spec s;
    s.run(sb);
    EXPECT_EQ(s.text, "untouched");
    EXPECT_EQ(s.amp, -3.0f);
    EXPECT_EQ(pb::cstr(shared().ScanStatus), " - No. OF samples provided is wrong!");

    sb.load_work_buffer(tones({{14, 80}}, 1201));
    s.run(sb);
    EXPECT_EQ(s.bands(), 16);
    EXPECT_EQ(pb::cstr(shared().ScanStatus), "");
    EXPECT_EQ(pb::cdbl(shared().ScanWindow), 1024.0);
}

TEST_F(ScanBufferTest, SpectrumFindsTheInnerPeakAtTheDefaultOffsetAndAddsToTheSums) {
    sb.load_work_buffer(tones({{5 + 9, 80}}));
    Spec s;
    s.cog = s.emo = s.ant = 5;
    s.run(sb);
    EXPECT_EQ(pb::cdbl(shared().SpecBandOffset), 9.0);  // Empty counts as 0 and becomes 9
    // amp is the number of the peak band, not a strength; the strength is in ampval.
    EXPECT_EQ(s.amp, 5.0f);
    EXPECT_GT(s.ampval, 20.0);
    EXPECT_GE(s.fx, 1);
    EXPECT_NEAR(s.fcen, 5.0, 1.5);
    EXPECT_EQ(s.bands(), 16);
    // Percentages of all bands with one decimal; the three sums start from what came in.
    double total = 0, low = 0;
    size_t pos = 0;
    for (int b = 1; b <= 16; ++b) {
        const size_t sp = s.text.find(' ', pos);
        const std::string v = s.text.substr(pos, sp - pos);
        EXPECT_EQ(v.find('.'), v.size() - 2) << v;
        total += std::stod(v);
        if (b <= 3) low += std::stod(v);
        pos = sp + 1;
    }
    // Rounding to one decimal moves a value by at most 0.05: up to 0.8 over 16 bands and 0.15 over
    // the three low ones, which the tolerances cover.
    EXPECT_NEAR(total, 100.0, 1.0);
    EXPECT_NEAR(s.cog, 5 + low, 0.2);
    EXPECT_GT(s.emo, 5.0f);
    EXPECT_GT(s.ant, 5.0f);
}

TEST_F(ScanBufferTest, SpectrumEdgeBandsNeverBecomeThePeak) {
    sb.load_work_buffer(tones({{1 + 9, 80}}));
    Spec s;
    s.run(sb);
    EXPECT_NE(s.amp, 1.0f);
    sb.load_work_buffer(tones({{16 + 9, 80}}));
    s.run(sb);
    EXPECT_NE(s.amp, 16.0f);
}

TEST_F(ScanBufferTest, SpectrumOfSilenceHasNoPeak) {
    sb.load_work_buffer(std::vector<int16_t>(2000, 0));
    Spec s;
    s.run(sb);
    EXPECT_EQ(s.amp, 0.0f);
    // The strength is 1 even without a peak, so a caller must look at amp, which is 0, to see that
    // none was found.
    EXPECT_EQ(s.ampval, 1.0);
    EXPECT_EQ(s.fx, 0);
    EXPECT_EQ(s.flic, 0);
    EXPECT_EQ(s.fcen, 0.0f);
    EXPECT_EQ(s.fq, -10.0f);
    std::string expect;
    for (int b = 0; b < 16; ++b) expect += "0.0 ";
    EXPECT_EQ(s.text, expect);
}

TEST_F(ScanBufferTest, PrescanChoosesTheOffsetFromTheHighToLowRatio) {
    struct Case {
        std::vector<std::pair<double, double>> tones;  // band units at offset 1
        double offset_after;
        int bands;
        int second_bands;
    } cases[] = {
        {{{25 + 1, 80}}, 2, 32, 16},                  // mostly high: R > 2.2
        {{{12 + 1, 80}}, 9, 16, 16},                  // mostly low: R < 0.5, bands 9..24 become 1..16
        {{{5 + 1, 60}, {21 + 1, 60}}, 1, 16, 16},     // balanced
    };
    for (const auto& k : cases) {
        // An offset of -1 asks for the prescan. The run replaces it with the chosen offset, so it
        // must be set again for each case or the earlier choice would be used.
        shared().SpecBandOffset = int16_t{-1};
        sb.load_work_buffer(tones(k.tones));
        Spec s;
        s.run(sb);
        EXPECT_EQ(pb::cdbl(shared().SpecBandOffset), k.offset_after);
        EXPECT_EQ(s.bands(), k.bands);
        s.run(sb);  // projects directly now
        EXPECT_EQ(s.bands(), k.second_bands);
        EXPECT_EQ(pb::cdbl(shared().SpecBandOffset), k.offset_after);
    }
    shared().SpecBandOffset = int16_t{-1};
    sb.load_work_buffer(tones({{12 + 1, 80}}));
    Spec s;
    s.run(sb);
    // Band 12 at offset 1 lies at 13 units, and 13 - 9 = 4 once the offset has become 9.
    EXPECT_EQ(s.amp, 4.0f);  // band 12 at offset 1 is reported as band 4
}

TEST_F(ScanBufferTest, ProcessRunsTheSpectrumOnlyOnceSwitchedOn) {
    std::vector<int16_t> data{0};
    auto t = tones({{6 + 9, 90}}, 4000);
    data.insert(data.end(), t.begin(), t.end());
    int32_t size = 4000, volume = 127;
    std::vector<float> res;
    std::string spec, cog;
    sb.Process(size, data, volume, res, spec, cog);
    EXPECT_EQ(spec, "");
    EXPECT_EQ(res[6], 0.0f);
    // The switch stays on for later Process calls and shows in Check2. The 4000 samples are well
    // above the spectrum's minimum, so the same data now fills both the text and res[6].
    sb.Get_Spectrum(true);
    EXPECT_EQ(sb.panel().Check2.Value(), 1);
    sb.Process(size, data, volume, res, spec, cog);
    EXPECT_NE(spec, "");
    EXPECT_GT(res[6], 1.0f);
    EXPECT_NE(sb.panel().Lbl_D.Caption().find(">Spec. Str:" + spec), std::string::npos);
    sb.Get_Spectrum(false);
    EXPECT_EQ(sb.panel().Check2.Value(), 0);
}

}  // namespace
}  // namespace analysis

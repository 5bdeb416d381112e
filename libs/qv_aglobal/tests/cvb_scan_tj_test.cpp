/*
 * Checks the 8-bit entry point against the plain scan: the expected samples are worked out here,
 * put in a record and scanned, and both sets of results must agree exactly. Result fields start at
 * -7 and the histogram at 9, so a value the call leaves alone differs from one it writes. The
 * thorn threshold is process-wide, so the tests that reach a scan set it first and do not depend
 * on test order.
 */
#include "libs/qv_aglobal/tests/scan_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

namespace libs::qv_aglobal::test {
namespace {

struct Outcome {
    int32_t code = -1;
    Results r;
    double hist100[100];
};

Outcome cvb(const std::vector<uint8_t>& data, int32_t len, int32_t dc) {
    Outcome o;
    std::fill(std::begin(o.hist100), std::end(o.hist100), 9.0);
    // An empty vector goes in as a null pointer, which is how the no-data case is made.
    o.code = cvb_scan_tj(data.empty() ? nullptr : data.data(), len, dc, &o.r.spt, &o.r.spj,
                         &o.r.jq, &o.r.avj, &o.r.sos, &o.r.lj, o.hist100);
    return o;
}

// A zigzag around the centre with one full-scale byte, so that the scale is exactly 1 and
// the scanned samples are the bytes less 128 and the offset.
std::vector<uint8_t> zigzag_bytes(size_t n) {
    std::vector<uint8_t> data(n);
    const auto z = zigzag(n);
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(128 + z[i]);
    // The cycle puts 68 here, and 255 becomes the peak; n must be at least 8.
    data[7] = 255;
    return data;
}

struct LenCase {
    int32_t len;
    int32_t dc;
};

// The 8-bit entry point scans min(len, 20500) samples with a segment length of len / 10.
TEST(CvbScanTj, ScansTheRescaledBytesWithATenthOfLenAsSegment) {
    set_vorn(-128);
    // 30000 is cut to 20500 samples but keeps a segment length of 3000. The expected values carry
    // no factor even for -20 and 30, so the scale must come from the bytes before the offset is
    // subtracted.
    const LenCase cases[] = {{1000, 0}, {1001, 0}, {30000, 0}, {1000, -20}, {1000, 30}, {1000, INT32_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.len << " / " << c.dc);
        const auto data = zigzag_bytes(static_cast<size_t>(c.len));
        const Outcome got = cvb(data, c.len, c.dc);

        std::vector<double> expected(std::min(c.len, 20500));
        for (size_t i = 0; i < expected.size(); ++i) {
            // Subtracting in double keeps INT32_MIN from overflowing; that case clamps every
            // sample to 127.
            expected[i] = std::clamp(static_cast<double>(data[i]) - c.dc - 128.0, -127.0, 127.0);
        }
        auto rec = make_record(expected);
        Results want;
        ASSERT_EQ(scan(*rec, c.len / 10, want), 0);

        EXPECT_EQ(got.code, 0);
        EXPECT_EQ(got.r.spt, want.spt);
        EXPECT_EQ(got.r.spj, want.spj);
        EXPECT_EQ(got.r.sos, want.sos);
        EXPECT_EQ(got.r.jq, want.jq);
        EXPECT_EQ(got.r.avj, want.avj);
        EXPECT_EQ(got.r.lj, want.lj);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(got.hist100[i], rec->hist[i]) << i;
    }
}

// With no byte above the centre the scale would be infinite (peak 128) or negative (below);
// such input is scanned as silence.
TEST(CvbScanTj, PeakAtOrBelowTheCentreScansAsSilence) {
    set_vorn(-128);
    for (int peak : {128, 100, 0}) {
        SCOPED_TRACE(peak);
        std::vector<uint8_t> data(1000);
        // Peak 100 gives 100, 75, 50, 25 repeated: the first byte is the largest, and the input is
        // not flat, so the zeros below come from the silence rule.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(peak - (i % 4) * (peak / 4));
        const Outcome got = cvb(data, 1000, 0);
        EXPECT_EQ(got.code, 0);
        EXPECT_EQ(got.r.spt, 1);
        EXPECT_EQ(got.r.spj, 1);
        EXPECT_EQ(got.r.sos, 0);
        EXPECT_EQ(got.r.jq, 0);
        EXPECT_EQ(got.r.avj, 0);
        EXPECT_EQ(got.r.lj, 0);
    }
}

TEST(CvbScanTj, NothingToScanReturns1001WithAZeroedHistogram) {
    const std::vector<uint8_t> some(100, 200);
    const struct {
        const char* name;
        std::vector<uint8_t> data;
        int32_t len;
    } cases[] = {{"zero length", some, 0}, {"negative length", some, -3}, {"no data", {}, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome got = cvb(c.data, c.len, 0);
        EXPECT_EQ(got.code, 1001);
        // Still the starting values: the call must not write these results, though it does clear
        // the histogram.
        for (double v : {got.r.spt, got.r.spj, got.r.jq, got.r.avj, got.r.sos, got.r.lj}) {
            EXPECT_EQ(v, -7);
        }
        for (double h : got.hist100) EXPECT_EQ(h, 0);
    }
}

}  // namespace
}  // namespace libs::qv_aglobal::test

// The band read-offs of the pitch-band spectrum, from given percentages.
#include "analysis/band_summary.h"

#include <gtest/gtest.h>

namespace analysis {
namespace {

TEST(BandSummaryTest, SpreadWindowFollowsTheCentreWithinBandsOneToSixteen) {
    struct Case {
        float centre;
        double first, last;
        std::vector<int32_t> bands;
    } cases[] = {
        {3.2f, 1, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},          // raised to 1: whole positions
        {13.7f, 8, 16, {8, 9, 10, 11, 12, 13, 14, 15, 16}},  // capped at 16
        {6.5f, 2.5, 10.5, {2, 4, 4, 6, 6, 8, 8, 10, 10}},    // halves go to the even band
    };
    for (const auto& c : cases) {
        const auto positions = spread_positions(c.centre);
        ASSERT_EQ(positions.size(), 9u) << c.centre;
        EXPECT_EQ(positions.front().first, c.first) << c.centre;
        EXPECT_EQ(positions.back().first, c.last) << c.centre;
        std::vector<int32_t> bands;
        for (const auto& p : positions) bands.push_back(p.second);
        EXPECT_EQ(bands, c.bands) << c.centre;
    }
}

// The centre is FCEN as stored, a 32-bit float: a quotient a hair below 6.5 is 6.5, so the
// spread reads bands 6 and 8 (not 5 and 7) around it.
TEST(BandSummaryTest, SpreadIsTakenAroundTheThirtyTwoBitCentre) {
    BandPercentages P{};
    P[5] = 10, P[6] = 40, P[7] = 10, P[8] = 20;  // centre exactly 6.5
    P[2] = 1e-6;                                 // pulls the quotient 6e-8 below it
    const auto s = summarize_bands(P, 16);
    EXPECT_EQ(s.centre, 6.5f);
    // 40 * |6.5 - 5.5| + 20 * |6.5 - 7.5| + 20 * |6.5 - 8.5| = 100; with the 64-bit quotient
    // the positions would read bands 5, 7 and 8 instead and give sqrt(60) - 10.
    EXPECT_EQ(s.spread, 0.0f);
}

TEST(BandSummaryTest, FirstOfEqualInnerMaximaWinsAndEdgeBandsNeverCount) {
    BandPercentages P{};
    P[1] = 90, P[4] = 30, P[9] = 30, P[16] = 95, P[12] = 29;
    const auto s = summarize_bands(P, 16);
    EXPECT_EQ(s.peak_band, 4);
    EXPECT_EQ(s.peak, 30.0);
    EXPECT_EQ(s.strong, 3);  // above 6 % and above 30 / 2.5

    BandPercentages low{};
    low[3] = 1.0, low[1] = 50;  // no inner band above 1 %
    const auto none = summarize_bands(low, 16);
    EXPECT_EQ(none.peak_band, 0);
    EXPECT_EQ(none.peak, 1.0);
}

}  // namespace
}  // namespace analysis

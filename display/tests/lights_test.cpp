/*
 * Checks that the meter shows at most one picture at a time, chosen by Gotoframe, and that the
 * pictures and the bars drawn in them scale with the meter's size.
 */
#include "display/lights.h"

#include <gtest/gtest.h>

#include <vector>

namespace display {
namespace {

std::vector<int> shown(const Lights& meter) {
    std::vector<int> v;
    for (int16_t i = 0; i < Lights::kImages; ++i)
        if (meter.Image1(i).Visible()) v.push_back(i);
    return v;
}

TEST(Lights, ShowsExactlyTheChosenImage) {
    Lights meter;
    EXPECT_EQ(shown(meter), std::vector<int>{0});
    struct Step {
        int32_t frame;
        std::vector<int> expected;
    };
    // The repeated 0 must leave image 0 showing; 15 and -1 match no image, so the meter goes
    // blank, and 3 must bring it back from that.
    for (const Step& s : {Step{7, {7}}, Step{0, {0}}, Step{0, {0}}, Step{14, {14}}, Step{15, {}}, Step{3, {3}},
                          Step{-1, {}}}) {
        meter.Gotoframe(s.frame);
        EXPECT_EQ(shown(meter), s.expected) << "Gotoframe(" << s.frame << ")";
    }
}

TEST(Lights, PicturesKeepTheirPlaceAndScaleWithTheMeter) {
    Lights meter;
    EXPECT_EQ(meter.Image1(4).Left(), 60.0f);
    EXPECT_EQ(meter.Image1(8).Left() + meter.Image1(8).Width(), 5715.0f);
    EXPECT_EQ(meter.Image1(14).Height(), 360.0f);
    EXPECT_FALSE(meter.Image1(3).display_list().empty());

    meter.Move(1410, 600, 4605, 465);  // its place on the front panel
    // 5775 is the unscaled width, so image 0 goes from 2310 to 1842; the 1410 offset stays out
    // because Left is relative to the meter.
    const float fx = 4605.0f / 5775.0f;
    EXPECT_FLOAT_EQ(meter.Image1(0).Left(), 2310 * fx);
    EXPECT_FLOAT_EQ(meter.Image1(0).Width(), 1170 * fx);
    // The bars follow the picture: the last one still ends inside it.
    const auto& bars = meter.Image1(13).display_list();
    ASSERT_FALSE(bars.empty());
    EXPECT_LE(bars.back().tx2, meter.Image1(13).Width());
    EXPECT_GT(bars.back().tx2, meter.Image1(13).Width() * 0.9f);
}

}  // namespace
}  // namespace display

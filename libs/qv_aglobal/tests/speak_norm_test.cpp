/*
 * Checks how one channel of a source record becomes scan samples: the offset and 128 are
 * subtracted, the positive peak is scaled to 127, and the count is set. Both records are zeroed on
 * the heap, then given marker values that show a missing or an extra write.
 */
#include "libs/qv_aglobal/qv_aglobal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace libs::qv_aglobal::test {
namespace {

struct NormCase {
    const char* name;
    int32_t ch;
    int16_t dc;
    int32_t length;
    std::vector<uint8_t> data;
    std::vector<double> samples;  // expected; its size is the expected count
};

TEST(SpeakNorm, RescalesOneChannelByItsPositivePeak) {
    // With offset 10, byte 148 is 10 above the centre and becomes 127, while 128 is 10 below and
    // becomes -127. In the two-sample case, reading the 255 would raise the peak and turn 148 into
    // 20.
    const NormCase cases[] = {
        // peak 20: 10 -> 63.5 rounds down, -10 -> -63.5 rounds down, -40 clamps
        {"channel 0", 0, 0, 5, {128, 138, 118, 148, 88}, {0, 63, -64, 127, -127}},
        {"channel 3 with its own offset", 3, 10, 3, {148, 138, 128}, {127, 0, -127}},
        {"only the first length samples", 0, 0, 2, {128, 148, 255}, {0, 127}},
        {"no excursion above the centre is silence", 0, 0, 3, {128, 100, 120}, {0, 0, 0}},
        {"zero length", 0, 0, 0, {200}, {}},
        {"negative length holds nothing", 0, 0, -1, {200}, {}},
        {"channel below the record", -1, 0, 3, {200, 100, 150}, {}},
        {"channel past the record", 8, 0, 3, {200, 100, 150}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto src = std::make_unique<SourceRecord>();
        auto dst = std::make_unique<ScanRecord>();
        // No case expects 77, so a call that leaves the count untouched fails.
        dst->count = 77;
        dst->samples[c.samples.size()] = 5;
        // Channels -1 and 8 have no entry to fill in the source record.
        if (c.ch >= 0 && c.ch < 8) {
            src->dc[c.ch] = c.dc;
            src->length[c.ch] = c.length;
        }
        src->data = c.data.data();
        speakNorm(src.get(), dst.get(), c.ch);
        ASSERT_EQ(dst->count, static_cast<int32_t>(c.samples.size()));
        for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_EQ(dst->samples[i], c.samples[i]) << i;
        EXPECT_EQ(dst->samples[c.samples.size()], 5);  // nothing past the count
    }
}

TEST(SpeakNorm, LengthAboveTheCapacityIsCut) {
    std::vector<uint8_t> data(30000, 138);
    data[0] = 148;
    auto src = std::make_unique<SourceRecord>();
    auto dst = std::make_unique<ScanRecord>();
    src->length[1] = 30000;
    src->data = data.data();
    speakNorm(src.get(), dst.get(), 1);
    EXPECT_EQ(dst->count, 20500);
    EXPECT_EQ(dst->samples[0], 127);
    // The last slot: 10 * 127 / 20 = 63.5, rounded down. The count follows it directly in the
    // record, so one more sample would overwrite the count.
    EXPECT_EQ(dst->samples[20499], 63);
}

}  // namespace
}  // namespace libs::qv_aglobal::test

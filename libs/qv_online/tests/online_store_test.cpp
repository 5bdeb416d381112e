/*
 * Checks how 16-bit stereo frames become bytes in the two channel stores, how many are held, which
 * settings are refused and how the held bytes are read back. The store belongs to the process and
 * outlives a test, so the tests begin with init() or onlineInit(), which empty it. feed()
 * multiplies a level by 32 and the divisor 32 takes that back, so level v is read back as 128 + v.
 * The add call reads as many frames as the settings in force say, so its array must be at least
 * that long.
 */
#include "libs/qv_online/tests/online_feed.h"

#include <gtest/gtest.h>

#include <climits>

namespace libs::qv_online::test {
namespace {

TEST(OnlineAddBuffer, AddsAQuarterOfTheBufferBytesAsFrames) {
    // 6002 bytes are 1500 whole frames of 4 bytes; the 2 left over are ignored.
    EXPECT_EQ(onlineInit(4, 4, 0, 0, 32, 32, 1, 6002), 0);
    const std::vector<int16_t> pcm(2 * 1500, 0);
    EXPECT_EQ(onlineAddBuffer(pcm.data()), 1500);
    EXPECT_EQ(held(0).size(), 1500u);
}

// 26000 held and 1500 new would make 27500, above the limit of 27000. The store then drops 1500
// and stays at 26000; it does not fill up to the limit.
TEST(OnlineAddBuffer, AFullStoreDropsAsManyOldSamplesAsItAdds) {
    init();
    std::vector<int32_t> ramp(26000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int32_t>(i % 97);
    feed(ramp, ramp);
    ASSERT_EQ(held(0).size(), 26000u);

    // feed() left the size at its last buffer, 8000 frames. Without this change the add would read
    // past the 1500 frames of pcm.
    onlineChange(4, 4, 0, 0, 32, 32, 1, 6000);
    std::vector<int16_t> pcm(2 * 1500, 32 * 5);
    EXPECT_EQ(onlineAddBuffer(pcm.data()), 26000);
    for (int chan : {0, 1}) {
        const auto h = held(chan);
        // 1500 % 97 is 45, so the front byte is 173; a store that had dropped nothing would still
        // begin with 128. Index 24499, checked next, is the last old sample, with 25999 % 97 = 3
        // giving 131.
        EXPECT_EQ(h.front(), 128 + 1500 % 97);  // the 1500 oldest are gone
        EXPECT_EQ(h[26000 - 1501], 128 + 25999 % 97);
        EXPECT_EQ(h.back(), 128 + 5);
    }
}

// The stored byte is the quotient plus 128, cut to 8 bits. 4064 gives 127 + 128 = 255, while 4096
// gives 256 and wraps to 0; -4128 gives -129 + 128 = -1, which is 255. The -1 case gives 127 and
// not 128, so a small negative sample goes down, not to zero.
TEST(OnlineAddBuffer, KeepsTheLowEightBitsWithoutClamping) {
    const struct {
        int16_t sample;
        uint8_t stored;
    } cases[] = {{0, 128},     {31, 128},   {-1, 127},     {4064, 255},
                 {4096, 0},    {-4128, 255}, {32767, 127}, {-32768, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        init(4);
        const int16_t frame[2] = {c.sample, 0};
        onlineAddBuffer(frame);
        EXPECT_EQ(held(0).at(0), c.stored);
    }
}

// Both samples are 640, so the divisor shows which side a byte came from: 640 / 32 + 128 = 148 and
// 640 / 16 + 128 = 168. Any swap value but 0 counts as set, and the divisors move with the samples
// when the channels are exchanged.
TEST(OnlineAddBuffer, SwapFlagChoosesTheChannelAndEachSideKeepsItsDivisor) {
    const int16_t frame[2] = {640, 640};
    const struct {
        int32_t swap;
        uint8_t ch0, ch1;
    } cases[] = {{1, 148, 168}, {-3, 148, 168}, {0, 168, 148}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swap);
        onlineInit(4, 4, 0, 0, 32, 16, c.swap, 4);
        onlineAddBuffer(frame);
        EXPECT_EQ(held(0).at(0), c.ch0);
        EXPECT_EQ(held(1).at(0), c.ch1);
    }
}

TEST(OnlineSettings, InitEmptiesTheStoreAndChangeKeepsIt) {
    init();
    feed(std::vector<int32_t>(300, 1), std::vector<int32_t>(300, 2));
    EXPECT_EQ(onlineChange(9, 9, 1, 1, 8, 8, 0, 40), 0);
    EXPECT_EQ(held(0).size(), 300u);
    const std::vector<int16_t> pcm(20, 0);
    EXPECT_EQ(onlineAddBuffer(pcm.data()), 310);  // the changed size counts from the next add
    EXPECT_EQ(onlineInit(4, 4, 0, 0, 32, 32, 1, 4), 0);
    EXPECT_EQ(held(0).size(), 0u);
}

// Each refused call must leave size, divisor and samples alone. The second add reaching 20 shows
// that the refused onlineInit did not empty the store and that the size is still 40 bytes; 64 / 32
// + 128 = 130 shows the old divisor.
TEST(OnlineSettings, ZeroDivisorOrBufferBeyondTheStoreIsRefusedAndChangesNothing) {
    const struct {
        const char* name;
        int32_t div0, div1, bufBytes;
    } cases[] = {{"first divisor 0", 0, 32, 40},
                 {"second divisor 0", 32, 0, 40},
                 {"buffer past the store", 32, 32, 54004},
                 {"negative buffer", 32, 32, -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        init(40);
        const std::vector<int16_t> pcm(2 * 13500, 64);
        ASSERT_EQ(onlineAddBuffer(pcm.data()), 10);
        EXPECT_EQ(onlineInit(4, 4, 0, 0, c.div0, c.div1, 1, c.bufBytes), QV_ONLINE_BAD_SETTINGS);
        EXPECT_EQ(onlineChange(4, 4, 0, 0, c.div0, c.div1, 1, c.bufBytes), QV_ONLINE_BAD_SETTINGS);
        EXPECT_EQ(onlineAddBuffer(pcm.data()), 20);  // still 10 frames a buffer, samples kept
        EXPECT_EQ(held(0).back(), 130);              // still divisor 32
    }
    // 54000 itself is still accepted and reads 13500 frames, the whole of pcm.
    EXPECT_EQ(onlineInit(4, 4, 0, 0, 32, 32, 1, 54000), 0);
    const std::vector<int16_t> pcm(2 * 13500, 0);
    EXPECT_EQ(onlineAddBuffer(pcm.data()), 13500);
}

TEST(OnlineSettings, ExtremeLevelsAndDivisorsAreSafe) {
    ASSERT_EQ(onlineInit(INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, -1, 1, 54000), 0);
    std::vector<int16_t> pcm(2 * 13500);
    // The pattern repeats every 3 values and the channels every 2, so both channels receive both
    // extremes.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = i % 3 ? INT16_MIN : INT16_MAX;
    EXPECT_EQ(onlineAddBuffer(pcm.data()), 13500);
    EXPECT_EQ(onlineAddBuffer(pcm.data()), 27000);
    std::vector<uint8_t> out(QV_ONLINE_MAX_SEGMENT);
    int32_t len = 0, chan = 0;
    // No particular result is expected with such settings, only a code from 0 to 2 and, for a
    // delivered segment, a length within the limits.
    for (int k = 0; k < 3; ++k) {
        const int32_t code = onlineSegmentcut(out.data(), &len, &chan);
        EXPECT_TRUE(code >= 0 && code <= 2);
        if (code == 0) {
            EXPECT_TRUE(len > 1500 && len <= QV_ONLINE_MAX_SEGMENT);
        }
    }
}

TEST(OnlineGetVoiceBuffer, ChannelZeroOrAnyOtherAsOne) {
    init();
    feed({1, 2, 3}, {7, 8, 9});
    const struct {
        int32_t chan;
        std::vector<uint8_t> bytes;
    } cases[] = {{0, {129, 130, 131}}, {1, {135, 136, 137}}, {-1, {135, 136, 137}}, {5, {135, 136, 137}}};
    for (const auto& c : cases) EXPECT_EQ(held(c.chan), c.bytes) << c.chan;
}

TEST(OnlineStoreArguments, MissingBuffersChangeNothing) {
    init();
    feed({1, 2, 3}, {7, 8, 9});
    EXPECT_EQ(onlineAddBuffer(nullptr), 3);
    EXPECT_EQ(onlineGetVoiceBuffer(0, nullptr), 0);
    int32_t len = -1, chan = -1;
    // Four bytes are enough only because the call is refused before it delivers; a working call
    // needs room for QV_ONLINE_MAX_SEGMENT.
    uint8_t out[4];
    EXPECT_EQ(onlineSegmentcut(nullptr, &len, &chan), QV_ONLINE_NO_SEGMENT);
    EXPECT_EQ(onlineSegmentcut(out, nullptr, &chan), QV_ONLINE_NO_SEGMENT);
    EXPECT_EQ(len, -1);
    EXPECT_EQ(held(0).size(), 3u);
}

}  // namespace
}  // namespace libs::qv_online::test

/*
 * Feeds made-up loud and quiet runs to the segmenter and checks which stretch it delivers, from
 * which channel, and what stays in the store. Most rules are rows of a table handed to check(),
 * which empties the store, feeds both channels, copies what is held and cuts once. The last two
 * tests call cut() repeatedly, because there the state left by one cut matters to the next.
 */
#include "libs/qv_online/tests/online_feed.h"

#include <gtest/gtest.h>

namespace libs::qv_online::test {
namespace {

// Result of one cut. The -1 values stay visible where the library wrote nothing.
struct Cut {
    int32_t code = -1;
    int32_t len = -1;
    int32_t chan = -1;
    std::vector<uint8_t> out;
};

Cut cut() {
    Cut c;
    c.out.assign(QV_ONLINE_MAX_SEGMENT, 0xEE);
    c.code = onlineSegmentcut(c.out.data(), &c.len, &c.chan);
    // The length is known only after a delivery, so the buffer starts at full size and is
    // shortened here. In the other cases len may still be -1, which would turn into a huge size.
    if (c.code == QV_ONLINE_SEGMENT) c.out.resize(static_cast<size_t>(c.len));
    return c;
}

// One table row. The loud runs include their last index, while end is one past the segment, so a
// run up to 3000 with its tail of 100 ends at 3101. chan, start and end count only when code is
// QV_ONLINE_SEGMENT.
struct SegmentCase {
    const char* name;
    int32_t n;
    Runs ch0, ch1;
    int32_t code;
    int32_t chan = 0;
    int32_t start = 0;  // of the delivered segment
    int32_t end = 0;
};

// Delivered segments are checked against the held samples, and both channels must then have
// lost everything before the segment's end.
void check(const SegmentCase& c) {
    SCOPED_TRACE(c.name);
    init();
    feed(levels(c.n, c.ch0), levels(c.n, c.ch1));
    // Copied before the cut, since a delivery removes samples from both channels.
    const std::vector<uint8_t> before[2] = {held(0), held(1)};

    const Cut got = cut();
    ASSERT_EQ(got.code, c.code);
    // Without a delivery neither channel may lose a sample.
    if (c.code != QV_ONLINE_SEGMENT) {
        EXPECT_EQ(held(0), before[0]);
        EXPECT_EQ(held(1), before[1]);
        return;
    }
    EXPECT_EQ(got.chan, c.chan);
    ASSERT_EQ(got.len, c.end - c.start);
    const auto& source = before[c.chan];
    EXPECT_EQ(got.out, std::vector<uint8_t>(source.begin() + c.start, source.begin() + c.end));
    for (int chan : {0, 1}) {
        EXPECT_EQ(held(chan), std::vector<uint8_t>(before[chan].begin() + c.end, before[chan].end()));
    }
}

// A run from 1000 starts at 1000 - 99 = 901. Ending at 2301 it closes at 2402 and is 1501 long, so
// it is delivered; ending at 2300 it is 1500 long and dropped. An endless run is cut at 901 +
// 22000 = 22901, which 27000 held samples cover and 22850 do not.
TEST(OnlineSegmentcut, OpenAndCloseRules) {
    const SegmentCase cases[] = {
        {"single loud samples open nothing", 6000, {{500, 500}, {800, 800}}, {}, 1},
        // Opening needs two loud samples in a row and starts 99 before the first of them.
        {"two in a row open", 6000, {{500, 501}, {602, 3000}}, {}, 0, 0, 401, 3101},
        {"a single one before does not", 6000, {{500, 500}, {1000, 3000}}, {}, 0, 0, 901, 3101},
        {"opens at the first sample", 6000, {{0, 3000}}, {}, 0, 0, 0, 3101},
        // More than 1500 quiet samples end it with a tail of 100.
        {"1501 samples are delivered", 6000, {{1000, 2301}}, {}, 0, 0, 901, 2402},
        {"1500 are dropped and the search goes on", 9000, {{1000, 2300}, {5000, 7000}}, {}, 0, 0, 4901, 7101},
        {"1500 quiet samples keep it open", 6000, {{1000, 2000}, {3501, 3600}}, {}, 0, 0, 901, 3701},
        {"still open at the newest sample", 4000, {{1000, 3000}}, {}, 1},
        {"cut at 22000", 27000, {{1000, 26999}}, {}, 0, 0, 901, 22901},
        // A cut within the newest samples would end past them: wait for more.
        {"cut past the held samples", 22850, {{1000, 22849}}, {}, 2},
    };
    for (const auto& c : cases) check(c);
}

// Channel 1 wins unless it starts at least 1500 after channel 0. Starts of 901 and 2400 are 1499
// apart and deliver channel 1; 901 and 2401 deliver channel 0, cut at 2401. That piece is only
// 1500 long, so the minimum length does not apply to such a cut. A channel 1 segment that is still
// open does not shorten channel 0.
TEST(OnlineSegmentcut, ChannelChoice) {
    const SegmentCase cases[] = {
        {"only channel 1", 9000, {}, {{1000, 3000}}, 0, 1, 901, 3101},
        {"channel 1 first", 9000, {{2000, 4000}}, {{1000, 3000}}, 0, 1, 901, 3101},
        {"same start: channel 1", 9000, {{1000, 4000}}, {{1000, 3000}}, 0, 1, 901, 3101},
        {"channel 1 starts 1499 later", 9000, {{1000, 5000}}, {{2499, 5000}}, 0, 1, 2400, 5101},
        {"1500 later: channel 0 cut at channel 1's start", 9000, {{1000, 5000}}, {{2500, 5000}}, 0, 0, 901, 2401},
        {"channel 0 ends before channel 1 starts", 9000, {{1000, 3000}}, {{5000, 7000}}, 0, 0, 901, 3101},
        {"channel 1 still open: channel 0", 9000, {{1000, 3000}}, {{2600, 8999}}, 0, 0, 901, 3101},
        {"one channel too long: nothing", 22850, {{1000, 3000}}, {{1000, 22849}}, 2},
        // A cut past the held samples holds back only its own channel's delivery.
        {"channel 1 ends past the held: channel 0 cut at its start", 23851, {{100, 2000}}, {{2000, 23850}}, 0, 0, 1, 1901},
        {"channel 0 ends past the held: channel 1 first", 23851, {{2000, 23850}}, {{1000, 3000}}, 0, 1, 901, 3101},
        {"both quiet", 9000, {}, {}, 1},
    };
    for (const auto& c : cases) check(c);
}

TEST(OnlineSegmentcut, TooLongSegmentIsDeliveredWholeOnceItsSamplesArrive) {
    init();
    feed(levels(22850, {{1000, 22849}}), levels(22850, {}));
    ASSERT_EQ(cut().code, QV_ONLINE_TOO_LONG);
    // feed() changes settings through onlineChange, which keeps the samples, so these 1000
    // continue the earlier run. The 23850 now held reach past the cut at 22901.
    feed(std::vector<int32_t>(1000, kLoud), std::vector<int32_t>(1000, kQuiet));
    const Cut got = cut();
    ASSERT_EQ(got.code, QV_ONLINE_SEGMENT);
    EXPECT_EQ(got.len, 22000);
    // The segment starts at 901, so index 98 is sample 999, the last quiet one, and index 99 is
    // the first loud one.
    EXPECT_EQ(got.out[98], 128);
    EXPECT_EQ(got.out[99], 128 + kLoud);
    EXPECT_EQ(held(0).size(), 23850u - 22901u);
}

TEST(OnlineSegmentcut, HostLoopDeliversEachSegmentOnce) {
    init();
    feed(levels(20000, {{1000, 3000}, {6000, 9000}, {13000, 16000}}), levels(20000, {{4000, 5500}}));
    std::vector<std::pair<int32_t, int32_t>> delivered;  // channel, length
    for (Cut c = cut(); c.code == QV_ONLINE_SEGMENT; c = cut()) delivered.emplace_back(c.chan, c.len);
    // The segments come in order of time across both channels: 901 to 3101, then 3901 to 5601 on
    // channel 1, 5901 to 9101 and 12901 to 16101. Each cut drops what lies before its end, so none
    // comes twice and the loop stops.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 2200}, {1, 1700}, {0, 3200}, {0, 3200}};
    EXPECT_EQ(delivered, expected);
}

}  // namespace
}  // namespace libs::qv_online::test

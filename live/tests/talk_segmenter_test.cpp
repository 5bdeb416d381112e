#include "live/talk_segmenter.h"

#include "platform/basic/rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace live {
namespace {

struct Delivery {
    int32_t length;
    uint8_t side;
    int32_t peak;
    std::vector<int16_t> samples;  // 1..length
};

struct RecordingHost : TalkHost {
    std::vector<Delivery> sent;
    std::vector<std::string> lines;
    void trace(const std::string& text, bool) override { lines.push_back(text); }
    void show_testing(bool, bool) override {}
    void send_segment(const std::vector<int16_t>& store, int32_t length, uint8_t side, int32_t peak) override {
        sent.push_back({length, side, peak, std::vector<int16_t>(store.begin() + 1, store.begin() + 1 + length)});
    }
};

// Thresholds 2 on both sides; "talk" is coarse 5, "quiet" coarse 0.
constexpr int32_t kBG = 2;

struct Driver {
    TalkSegmenter seg;
    RecordingHost host;
    int32_t k = 4000;  // past the left-start hold unless a test says otherwise
    int16_t next_sample = 1;

    void frames(int count, int32_t dl, int32_t dr) {
        for (int i = 0; i < count; ++i) {
            seg.check_hold(k);
            seg.frame(dl, dr, next_sample, static_cast<int16_t>(-next_sample), kBG, kBG, host);
            next_sample = static_cast<int16_t>(next_sample % 1000 + 1);
        }
    }
};

TEST(TalkSegmenter, CutsAndDropsAsTheLengthRulesSay) {
    struct Case {
        const char* name;
        int talk;
        bool tester_interrupts;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"silence ends 5000 talk", 5000, false, {5000}},
        {"interrupt after 3600 cuts 1500", 3600, true, {2100}},
        {"interrupt after 3400 drops", 3400, true, {}},
        {"2001 after silence passes", 2001, false, {2001}},
        {"2000 after silence drops", 2000, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d;
        d.frames(c.talk, 5, 0);
        if (c.tester_interrupts) d.frames(1, 0, 5);
        else d.frames(1101, 0, 0);
        ASSERT_EQ(d.host.sent.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(d.host.sent[i].length, c.expected[i]);
            EXPECT_EQ(d.host.sent[i].side, 0);
        }
        EXPECT_EQ(d.seg.state(), TalkState::None);
        EXPECT_EQ(d.seg.seg_len(), 0);
    }
}

TEST(TalkSegmenter, InterruptFrameOpensNothingAndAddsNoSample) {
    Driver d;
    d.frames(3600, 5, 0);
    d.frames(1, 5, 5);
    EXPECT_EQ(d.seg.state(), TalkState::None);
    // The next frame may open the tester's segment.
    d.frames(1, 0, 5);
    EXPECT_EQ(d.seg.state(), TalkState::Right);
}

TEST(TalkSegmenter, ContinuousTalkGivesSegmentsOf20001) {
    Driver d;
    d.frames(20001, 5, 0);
    ASSERT_EQ(d.host.sent.size(), 1u);
    EXPECT_EQ(d.host.sent[0].length, 20001);
    EXPECT_EQ(d.seg.state(), TalkState::None);
    d.frames(1, 5, 0);
    EXPECT_EQ(d.seg.state(), TalkState::Left);

    Driver t;
    t.frames(40002, 0, 5);
    ASSERT_EQ(t.host.sent.size(), 2u);
    EXPECT_EQ(t.host.sent[1].length, 20001);
    EXPECT_EQ(t.host.sent[1].side, 1);
    EXPECT_EQ(t.host.lines.at(t.host.lines.size() - 2), ">> Scan Completed. ");
}

TEST(TalkSegmenter, TesterEndedBySilenceHoldsSubjectStarts) {
    Driver d;
    d.frames(3000, 0, 5);
    d.frames(1101, 0, 0);
    ASSERT_EQ(d.host.sent.size(), 1u);
    EXPECT_EQ(d.host.sent[0].length, 3000);
    EXPECT_EQ(d.seg.state(), TalkState::PR);
    // Subject talk in the rest of this buffer opens nothing.
    d.frames(100, 5, 5);
    EXPECT_EQ(d.seg.state(), TalkState::PR);

    // Next buffer: subject starts are held up to byte 1000, tester starts are not.
    d.seg.begin_buffer();
    EXPECT_EQ(d.seg.state(), TalkState::None);
    for (d.k = 0; d.k <= 1000; d.k += 4) d.frames(1, 5, 0);
    EXPECT_EQ(d.seg.state(), TalkState::None);
    d.frames(1, 5, 0);  // k = 1004
    EXPECT_EQ(d.seg.state(), TalkState::Left);

    // A buffer too short to reach byte 1000 ends its hold with it.
    Driver s;
    s.frames(3000, 0, 5);
    s.frames(1101, 0, 0);
    s.seg.begin_buffer();
    for (s.k = 0; s.k <= 400; s.k += 4) s.frames(1, 0, 0);
    s.seg.begin_buffer();
    s.k = 0;
    s.frames(1, 5, 0);
    EXPECT_EQ(s.seg.state(), TalkState::Left);

    Driver r;
    r.frames(3000, 0, 5);
    r.frames(1101, 0, 0);
    r.seg.begin_buffer();
    r.k = 0;
    r.frames(1, 0, 5);
    EXPECT_EQ(r.seg.state(), TalkState::Right);
}

TEST(TalkSegmenter, TesterWinsTheTieAndLevelZeroOpensTesterAtOnce) {
    Driver d;
    d.frames(1, 5, 5);
    EXPECT_EQ(d.seg.state(), TalkState::Right);

    TalkSegmenter seg;
    RecordingHost host;
    seg.frame(0, 0, 0, 0, 0, 0, host);  // |dr| >= 0 always holds
    EXPECT_EQ(seg.state(), TalkState::Right);
}

TEST(TalkSegmenter, FirstSampleNeverSetsThePeak) {
    TalkSegmenter seg;
    RecordingHost host;
    seg.check_hold(4000);
    seg.frame(5, 0, 9000, 0, kBG, kBG, host);
    for (int i = 0; i < 2999; ++i) seg.frame(5, 0, 100, 0, kBG, kBG, host);
    for (int i = 0; i < 1101; ++i) seg.frame(0, 0, 7, 0, kBG, kBG, host);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].peak, 100);
    EXPECT_EQ(host.sent[0].samples.front(), 9000);
    const auto bytes = to_8bit(seg.store(), 3000, 100);
    EXPECT_EQ(bytes[1], 255);
}

// The line monitor clears the store after every delivery. Only what segments wrote since the
// last clear is cleared, which must leave the whole store zero: the silence and interrupt
// cuts, a dropped short segment before, a segment ended by length.
TEST(TalkSegmenter, ClearingAfterADeliveryLeavesTheWholeStoreZero) {
    struct ClearingHost : RecordingHost {
        TalkSegmenter* seg = nullptr;
        int deliveries = 0, clean = 0;
        void send_segment(const std::vector<int16_t>& store, int32_t length, uint8_t side, int32_t peak) override {
            RecordingHost::send_segment(store, length, side, peak);
            seg->clear_store();
            ++deliveries;
            const auto& s = seg->store();
            clean += std::all_of(s.begin(), s.end(), [](int16_t v) { return v == 0; }) ? 1 : 0;
        }
    };
    TalkSegmenter seg;
    ClearingHost host;
    host.seg = &seg;
    int16_t sample = 1;
    auto frames = [&](int count, int32_t dl, int32_t dr) {
        for (int i = 0; i < count; ++i, sample = static_cast<int16_t>(sample % 900 + 1)) {
            seg.check_hold(4000);
            seg.frame(dl, dr, sample, static_cast<int16_t>(-sample), kBG, kBG, host);
        }
    };
    frames(3000, 5, 0), frames(1, 0, 5), frames(1200, 0, 0);     // dropped by the interrupt cut
    frames(2500, 5, 0), frames(1200, 0, 0);                      // delivered; the silence cut stays in the store
    frames(25000, 5, 0), frames(1200, 0, 0);                     // ended by length, then the rest by silence
    EXPECT_EQ(host.deliveries, 3);
    EXPECT_EQ(host.clean, host.deliveries);
}

TEST(TalkSegmenter, EightBitMapping) {
    std::vector<int16_t> store(TalkSegmenter::kStoreSize, 0);
    store[1] = 300, store[2] = -300, store[3] = 600, store[4] = -700, store[5] = 0;
    const auto bytes = to_8bit(store, 5, 1000);
    ASSERT_EQ(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 205);  // 204.8
    EXPECT_EQ(bytes[2], 51);
    EXPECT_EQ(bytes[3], 255);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 128);
    // Halves go to the even neighbour: 128.5 -> 128, 129.5 -> 130.
    store[1] = 1, store[2] = 3;
    const auto halves = to_8bit(store, 2, 512);
    EXPECT_EQ(halves[1], 128);
    EXPECT_EQ(halves[2], 130);
}

// Every sample value, for peaks small and large, against the mapping as it reads: 128 plus
// the scaled sample, limited to 1..255, then rounded half to even.
TEST(TalkSegmenter, EightBitMappingOfEverySampleValue) {
    std::vector<int16_t> store(65537, 0);
    for (int32_t s = -32768; s <= 32767; ++s) store[static_cast<size_t>(s + 32769)] = static_cast<int16_t>(s);
    for (const int32_t peak : {1, 2, 3, 7, 100, 127, 255, 256, 511, 512, 1000, 4097, 32767, 32768}) {
        const auto bytes = to_8bit(store, 65536, peak);
        const double g = 256.0 / static_cast<double>(peak);
        for (size_t i = 1; i <= 65536; ++i) {
            const double v = std::clamp(128.0 + g * static_cast<double>(store[i]), 1.0, 255.0);
            ASSERT_EQ(bytes[i], static_cast<uint8_t>(platform::basic::round_half_even(v)))
                << "peak " << peak << " sample " << store[i];
        }
    }
}

// The run of plain frames with the state machine for the frames that do more gives what
// frame-by-frame handling gives: stretches of talk and silence on both channels, turns longer
// than the longest segment, the tester's interrupts and the hold at the start of a buffer,
// with offsets and thresholds of several sizes, over buffers of 5500 frames.
TEST(TalkSegmenter, RunsOfPlainFramesMatchFrameByFrame) {
    struct Setting {
        int32_t off_left, off_right, bg_left, bg_right;
    };
    for (const Setting& set : {Setting{0, 0, 2, 2}, Setting{300, -200, 4, 9}, Setting{-2000, 1500, 1, 0},
                               Setting{0, 0, 0, -3}, Setting{25000, -25000, 60, 200}}) {
        std::mt19937 random(11);
        // A script of stretches: who talks (0 none, 1 subject, 2 tester, 3 both) and for how long.
        std::vector<std::pair<int16_t, int16_t>> frames;
        std::uniform_int_distribution<int> who(0, 3), quiet(100, 1800), turn(500, 24000), wiggle(-120, 120);
        const auto add = [&](int w, int length) {
            for (int f = 0; f < length; ++f) {
                const auto level = [&](bool on) {
                    return static_cast<int16_t>(std::clamp(on ? (f % 7 < 4 ? 9000 : -9000) + wiggle(random) * 40
                                                              : wiggle(random),
                                                           -32768, 32767));
                };
                frames.emplace_back(level(w & 1), level(w & 2));
            }
        };
        // The hold: a tester turn ended by silence in the first buffer, then the subject from
        // the 250th frame of the next one, the last that the hold covers.
        add(2, 3000), add(0, 2750), add(1, 3000);
        // Silences of about the 1101 frames that end a segment, the tester talking at once after.
        for (int silence = 1099; silence <= 1102; ++silence) add(1, 3000), add(0, silence), add(2, 3000), add(0, 1500);
        while (frames.size() < 200000) {
            const int w = who(random);
            add(w, w != 0 ? turn(random) : quiet(random));
        }
        const int32_t coarse_off_left = set.off_left / 256, coarse_off_right = set.off_right / 128;
        TalkSegmenter by_frame, by_run;
        RecordingHost host_frame, host_run;
        constexpr int64_t kBuffer = 5500;
        for (int64_t start = 0; start + kBuffer <= static_cast<int64_t>(frames.size()); start += kBuffer) {
            const auto frame = [&](int64_t i, int32_t& l, int32_t& r) {
                l = frames[static_cast<size_t>(start + i)].first;
                r = frames[static_cast<size_t>(start + i)].second;
            };
            const auto take = [&](TalkSegmenter& seg, RecordingHost& host, int64_t i) {
                int32_t l, r;
                frame(i, l, r);
                seg.check_hold(static_cast<int32_t>(4 * i));
                seg.frame_with(
                    l / 256 - coarse_off_left, r / 128 - coarse_off_right,
                    [&] { return LineLevels::correct(l, set.off_left); },
                    [&] { return LineLevels::correct(r, set.off_right); }, set.bg_left, set.bg_right, host);
            };
            by_frame.begin_buffer();
            for (int64_t i = 0; i < kBuffer; ++i) take(by_frame, host_frame, i);
            by_run.begin_buffer();
            for (int64_t i = 0; i < kBuffer; ++i) {
                i = by_run.take_plain_frames(frame, i, kBuffer, 0, coarse_off_left, coarse_off_right, set.off_left,
                                             set.off_right, set.bg_left, set.bg_right);
                if (i < kBuffer) take(by_run, host_run, i);
            }
            ASSERT_EQ(by_run.state(), by_frame.state()) << "buffer at " << start;
            ASSERT_EQ(by_run.seg_len(), by_frame.seg_len()) << "buffer at " << start;
            ASSERT_EQ(by_run.silence_count(), by_frame.silence_count()) << "buffer at " << start;
            ASSERT_EQ(by_run.seg_peak(), by_frame.seg_peak()) << "buffer at " << start;
            ASSERT_EQ(by_run.hold(), by_frame.hold()) << "buffer at " << start;
        }
        EXPECT_EQ(host_run.lines, host_frame.lines);
        ASSERT_EQ(host_run.sent.size(), host_frame.sent.size());
        EXPECT_GT(host_frame.sent.size(), 3u) << "the script should deliver segments";
        for (size_t d = 0; d < host_frame.sent.size(); ++d) {
            EXPECT_EQ(host_run.sent[d].length, host_frame.sent[d].length) << d;
            EXPECT_EQ(host_run.sent[d].side, host_frame.sent[d].side) << d;
            EXPECT_EQ(host_run.sent[d].peak, host_frame.sent[d].peak) << d;
            EXPECT_EQ(host_run.sent[d].samples, host_frame.sent[d].samples) << d;
        }
    }
}

}  // namespace
}  // namespace live

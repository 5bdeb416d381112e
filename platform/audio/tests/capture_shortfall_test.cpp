// The shortfall count against a model of a capture device on a clock of the test's own: a
// sound server that keeps what a stopped reader did not take (up to its limit), a card whose
// buffer overruns, sound the device withholds, and a server's delay told early or late.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/alsa/capture_shortfall.h"

namespace platform::audio::alsa {
namespace {

constexpr double kRate = 11025;
constexpr uint64_t kBuffer = 11025;  // a second, as the capture asks

struct Span {
    double from, to;  // seconds of the device's clock
};

// A capture device as its reader sees it: sound comes in on the device's clock (none while
// withheld), is kept up to `keep` seconds (a server's limit, or the buffer of a card), and
// is read in periods of 512 frames, at most a buffer's worth ready at once.
struct Device {
    double keep = 95;
    bool overruns = false;  // a card: a full buffer stops it, and its restart drops what it held
    std::vector<Span> withheld;
    // What the device says it holds beyond the truth, at a time (a server's delay told early
    // or late).
    std::function<double(double)> told_extra = [](double) { return 0.0; };

    double until = 0;
    uint64_t held = 0, read = 0;
    bool overrun = false;

    void advance(double now) {
        double sound = now - until;
        for (const Span& w : withheld) sound -= std::max(0.0, std::min(now, w.to) - std::max(until, w.from));
        const auto keep_frames = static_cast<uint64_t>(keep * kRate);
        const uint64_t got = static_cast<uint64_t>(std::max(0.0, std::round(sound * kRate)));
        if (overruns && held + got > keep_frames) overrun = true;
        held = std::min(keep_frames, held + got);
        until = now;
    }
    uint64_t readable() const { return std::min(held, kBuffer - 1); }
    uint64_t told_held(double now) const {
        return static_cast<uint64_t>(std::max(0.0, static_cast<double>(held) + told_extra(now) * kRate));
    }
};

struct Run {
    double seconds = 12;
    std::vector<Span> stopped;  // the reader does not run
};

// Reads the device every 20 ms, at most 20 periods at a time (a backlog takes a while to
// come through), looking after each read; returns the losses told.
std::vector<CaptureShortfall::Loss> count(Device& d, const Run& run) {
    CaptureShortfall shortfall(static_cast<uint32_t>(kRate));
    auto stopped = [&](double t) {
        for (const Span& s : run.stopped)
            if (t >= s.from && t < s.to) return true;
        return false;
    };
    for (int step = 0; step * 0.02 < run.seconds; ++step) {
        const double t = step * 0.02;
        if (stopped(t)) continue;
        d.advance(t);
        if (d.overrun) {
            // The reader finds the overrun, and the restart drops what the card held.
            d.overrun = false;
            d.held = 0;
            shortfall.observe(t, d.read, 0, 0);
            continue;
        }
        int periods = 0;
        do {
            const uint64_t n = std::min<uint64_t>(512, d.readable());
            d.held -= n;
            d.read += n;
            shortfall.observe(t, d.read, d.told_held(t), d.readable());
        } while (d.readable() >= 512 && ++periods < 20);
    }
    shortfall.finish(run.seconds, d.read, d.told_held(run.seconds), d.readable());
    return shortfall.take();
}

double seconds(uint64_t frames) { return static_cast<double>(frames) / kRate; }

struct Case {
    std::string name;
    Device device;
    Run run;
    std::vector<std::pair<double, double>> lost;  // seconds lost, and where in the sound delivered
};

class ShortfallCases : public ::testing::TestWithParam<Case> {};

TEST_P(ShortfallCases, CountsWhatTheDeviceNeverDeliveredWhereItLacks) {
    Case c = GetParam();
    const auto lost = count(c.device, c.run);
    ASSERT_EQ(lost.size(), c.lost.size()) << (lost.empty() ? 0.0 : seconds(lost[0].frames));
    for (size_t i = 0; i < lost.size(); ++i) {
        EXPECT_NEAR(seconds(lost[i].frames), c.lost[i].first, 0.05) << "loss " << i;  // the reader's 20 ms steps
        EXPECT_NEAR(seconds(lost[i].at), c.lost[i].second, 0.05) << "loss " << i;
    }
}

Device server() { return Device{}; }
Device server_keeping(double keep) {
    Device d;
    d.keep = keep;
    return d;
}
Device withholding(std::vector<Span> w) {
    Device d;
    d.withheld = std::move(w);
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Shortfall, ShortfallCases,
    ::testing::Values(
        Case{"Steady", server(), {}, {}},
        // The server keeps what the stopped reader did not take, and sends it after.
        Case{"StoppedSixSecondsOnAServer", server(), {20, {{3, 9}}}, {}},
        // Past what it keeps, the server drops what comes next: the hole lies after what it kept.
        Case{"StoppedPastWhatTheServerKeeps", server_keeping(2), {12, {{3, 9}}}, {{4, 5}}},
        Case{"Withheld", withholding({{4, 4.8}}), {}, {{0.8, 4}}},
        // Stopped while the loss was still being made sure of: the stop itself loses nothing.
        Case{"WithheldThenStoppedSixSeconds", withholding({{4, 4.8}}), {20, {{4.9, 10.9}}}, {{0.8, 4}}},
        Case{"StoppedInTheLossItself", withholding({{4, 4.8}}), {20, {{4.3, 10.3}}}, {{0.8, 4}}},
        // Stopped before the first sound, the backlog held: a later loss is still counted.
        Case{"StoppedBeforeTheFirstSoundThenWithheld", withholding({{10, 12}}), {16, {{0, 6}}}, {{2, 10}}},
        Case{"TwoLossesCloseTogether", withholding({{4, 4.5}, {4.7, 5.0}}), {}, {{0.5, 4}, {0.3, 4.2}}},
        Case{"WithheldToTheEnd", withholding({{11, 12}}), {}, {{1, 11}}},
        Case{"TooShortToTell", withholding({{4, 4.03}}), {}, {}}),
    [](const auto& info) { return info.param.name; });

// A card's buffer overruns while the reader is stopped, and its restart drops what it held:
// all of the stop is lost, in one stretch where the reading stopped.
TEST(CaptureShortfall, ACardsOverrunLosesTheWholeStop) {
    Device card;
    card.keep = 1;
    card.overruns = true;
    const auto lost = count(card, {12, {{3, 6}}});
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_NEAR(seconds(lost[0].frames), 3, 0.05);
    EXPECT_NEAR(seconds(lost[0].at), 3, 0.05);
}

// A server's first word of its delay runs ahead of the sound it sends (its latency is
// settling), and its word after a stop may come late: neither is a loss.
TEST(CaptureShortfall, ADelayToldEarlyOrLateLosesNothing) {
    Device early;
    early.told_extra = [](double t) { return t < 1.6 ? 0.66 : std::max(0.0, 0.66 - (t - 1.6)); };
    EXPECT_TRUE(count(early, {}).empty());
    // Stopped while its word ran ahead.
    EXPECT_TRUE(count(early, {20, {{1.8, 4.8}}}).empty());
    Device late;
    late.told_extra = [&late](double t) { return t >= 9 && t < 9.1 ? -seconds(late.held) : 0.0; };
    EXPECT_TRUE(count(late, {20, {{3, 9}}}).empty());
}

}  // namespace
}  // namespace platform::audio::alsa

// The whole live road on the simulated card: a recorded call replayed through DuoWav into
// the line monitor and the online component, with recording on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "controls/duowav/duo_wav_ctrl.h"
#include "live/duowav_capture.h"
#include "live/tests/live_road_fixture.h"
#include "programstate/main_state.h"
#include "platform/audio/sim/sim_source.h"

namespace live {
namespace {

namespace fs = std::filesystem;
using platform::audio::sim::WaveFileSource;
using platform::basic::cdbl;
using platform::basic::cint;
using testing::source_dir;

std::vector<uint8_t> slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture call with its two channels swapped: the subject on the right.
void write_swapped(const fs::path& from, const fs::path& to) {
    auto bytes = slurp(from);
    // 8-bit stereo with the data from byte 44 on.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

struct Event {
    int16_t side;
    bool has_code;
    int16_t code;
    std::vector<double> stress;  // empty when the scores are empty
    int32_t length;
    int32_t end_point;  // buffers tested before the one that delivered the segment
    std::vector<uint8_t> data;
};

// The stream of one channel as the line monitor reads it with the normal start byte: the
// last frame of every 5500-frame buffer is never read.
std::vector<int16_t> channel_as_read(platform::audio::sim::SimSource& source, size_t frames, int channel) {
    std::vector<int16_t> all(frames * 2);
    source.render(all.data(), frames);
    std::vector<int16_t> out;
    for (size_t f = 0; f < frames; ++f)
        if (f % 5500 != 5499) out.push_back(all[2 * f + static_cast<size_t>(channel)]);
    return out;
}

// Whether a delivered segment is a stretch of the given channel: near the buffer that
// delivered it, a start where every sample that the 8-bit conversion put well off the
// centre has the sign of the channel's sample.
bool is_stretch_of(const Event& e, const std::vector<int16_t>& channel) {
    const int64_t n = e.length, read_per_buffer = 5499;
    if (e.data.size() < static_cast<size_t>(n) + 1) return false;
    const int64_t last_start = (e.end_point + 1) * read_per_buffer - n;
    const int64_t first_start = std::max<int64_t>(0, e.end_point * read_per_buffer - n - 3000);
    for (int64_t start = first_start; start <= last_start; ++start) {
        bool match = true;
        for (int64_t i = 1; i <= n && match; ++i) {
            const int v = e.data[static_cast<size_t>(i)] - 128;
            if (v > -32 && v < 32) continue;
            const size_t at = static_cast<size_t>(start + i - 1);
            match = at < channel.size() && (v > 0 ? channel[at] > 0 : channel[at] < 0);
        }
        if (match) return true;
    }
    return false;
}

class LiveRoadTest : public testing::LiveRoadFixture {
protected:
    void message_shown(const std::string& text) override { messages.push_back(text); }

    void make_component() {
        comp = std::make_unique<VelOnlineCompb>();
        comp->SegmentDetected8.connect([this](Variant&, Variant&, Variant&, Variant&, Variant&, Variant&,
                                              Variant& side, Variant& msgx, Variant& emo, Variant& cog,
                                              Variant& glb, Variant& lie, std::vector<uint8_t>& data,
                                              int32_t& length, int32_t& end_point) {
            Event e{cint(side), !msgx.is_empty(), msgx.is_empty() ? int16_t{0} : cint(msgx), {}, length,
                    end_point, data};
            if (!emo.is_empty()) e.stress = {cdbl(emo), cdbl(cog), cdbl(glb), cdbl(lie)};
            EXPECT_EQ(data.front(), 0);
            events.push_back(e);
        });
        comp->OnlineError.connect([this](std::string& msg) { errors.push_back(msg); });
        initialise(*comp);
    }

    // Plays the whole file into a test with recording, then closes.
    void run_call(const fs::path& call) {
        auto source = std::make_shared<WaveFileSource>(call.string(), false);
        ASSERT_TRUE(source->ok());
        run_source(source, static_cast<int64_t>(source->frame_count()));
    }
    void run_source(std::shared_ptr<platform::audio::sim::SimSource> source, int64_t frames) {
        card.set_source(std::move(source));
        make_component();
        play_recorded_test(frames);
    }

    // Checks the order of the results: tester segments answered with zeros, subject
    // segments calibrating (-1, -3) until -2, then only scored codes.
    void check_sequence(int min_scored = 1, int min_tester = 3) {
        int accepted = 0, scored = 0, tester = 0;
        for (const auto& e : events) {
            if (e.side == 1) {
                ++tester;
                EXPECT_FALSE(e.has_code);
                EXPECT_TRUE(e.stress.empty());
                EXPECT_EQ(e.length, 0);
                continue;
            }
            ASSERT_TRUE(e.has_code);
            EXPECT_GT(e.length, 2000);
            EXPECT_LE(e.length, 20001);
            if (accepted < 6) {
                if (e.code == -3) {
                    EXPECT_TRUE(e.stress.empty());
                    continue;
                }
                ++accepted;
                EXPECT_EQ(e.code, accepted < 6 ? -1 : -2);
                ASSERT_EQ(e.stress.size(), 4u);
                EXPECT_EQ(e.stress[3], accepted - 1);
                continue;
            }
            ++scored;
            EXPECT_TRUE(e.code >= 1 && e.code <= 16 && e.code != 4 && e.code != 8 && e.code != 10) << e.code;
            ASSERT_EQ(e.stress.size(), 4u);
            for (double s : e.stress) {
                EXPECT_GE(s, 50.0);
                EXPECT_LE(s, 300.0);
            }
        }
        EXPECT_EQ(accepted, 6);
        EXPECT_GE(scored, min_scored);
        EXPECT_GE(tester, min_tester);
    }

    void check_closed() {
        EXPECT_EQ(comp->Lbl_MSGx.Caption(), "Status:Closed!");
        check_closed_monitor();
    }
    void check_closed_monitor() {
        EXPECT_EQ(comp->LineMon1.Status(), "CLOSED");
        EXPECT_FALSE(comp->MonitoringLine());
        auto& capture = static_cast<DuoWavCapture&>(comp->LineMon1.DuoWav1());
        EXPECT_FALSE(capture.control().capturing());
        EXPECT_FALSE(capture.control().capture_device_open());
    }

    // Temp.wav holds every captured frame: the source, then silence.
    void check_recording(const fs::path& call) {
        const auto bytes = slurp(dir / "Temp.wav");
        ASSERT_GT(bytes.size(), 46u);
        std::vector<uint8_t> data(bytes.begin() + 46, bytes.end());
        WaveFileSource fresh(call.string(), false);
        const size_t frames = data.size() / 4;
        ASSERT_GE(frames, fresh.frame_count());
        std::vector<int16_t> expected(frames * 2);
        fresh.render(expected.data(), frames);
        EXPECT_TRUE(std::memcmp(data.data(), expected.data(), frames * 4) == 0) << "Temp.wav differs from the source";
    }

    std::vector<Event> events;
    std::vector<std::string> errors, messages;
};

// The two recorded calls: the short kind one (the program's demo call), and one with tester
// questions of 4 s and more, subject answers longer than the length cut and a louder tester.
// Both carry a line's noise floor on both channels all the time.
struct Call {
    const char* file;
    int min_scored;  // scored decisions after calibration
    int min_tester;  // tester segments
};
const Call kCalls[] = {
    {"call.wav", 1, 3},
    {"call_long_turns.wav", 11, 10},
};
const std::string kSilentStart = "1007 Line silent at start!";

class LiveRoadCallTest : public LiveRoadTest, public ::testing::WithParamInterface<Call> {
protected:
    fs::path call() const { return source_dir() / "live/fixtures" / GetParam().file; }
};

INSTANTIATE_TEST_SUITE_P(Calls, LiveRoadCallTest, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<Call>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

TEST_P(LiveRoadCallTest, CalibratesAndScores) {
    run_call(call());
    check_sequence(GetParam().min_scored, GetParam().min_tester);
    check_recording(call());
    WaveFileSource fresh(call().string(), false);
    const auto subject = channel_as_read(fresh, fresh.frame_count(), 0);
    for (const auto& e : events) {
        if (e.side == 0) {
            EXPECT_TRUE(is_stretch_of(e, subject)) << "segment at buffer " << e.end_point;
        }
    }
    check_closed();
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(window.caption, "");  // no polarity switch
}

TEST_P(LiveRoadCallTest, ReversedWiringWithReversedPolarity) {
    auto sides_and_codes = [this] {
        std::vector<std::pair<int16_t, int16_t>> out;
        for (const auto& e : events) out.push_back({e.side, e.code});
        return out;
    };
    run_call(call());
    const auto normal = sides_and_codes();

    comp.reset();
    events.clear();
    const fs::path swapped = dir / "swapped.wav";
    write_swapped(call(), swapped);
    programstate::state().SysSet.RevPolarity = -1;
    run_call(swapped);
    check_sequence(GetParam().min_scored, GetParam().min_tester);
    check_recording(swapped);
    check_closed();
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, -1);  // no switch back
    // The one-frame lag of the tester's channel changes no cut and no decision here.
    EXPECT_EQ(sides_and_codes(), normal);
}

TEST_P(LiveRoadCallTest, FullDiskEndsTheRecordingButNotTheTest) {
    card.set_disk_free(100000);
    run_call(call());
    EXPECT_EQ(errors, std::vector<std::string>{"1001 Harddisk is full!"});
    check_sequence(GetParam().min_scored, GetParam().min_tester);  // analysis went on after the disk filled up
    check_closed();
}

// Questions of 4 s before every answer, both lines at the same level over a noise floor:
// the tester's line is the louder one for eight buffers in a row each time. The test keeps
// the polarity it started with, so every segment handed to the subject's calibration and
// scoring is the subject's talk. (This synthetic voice never passes calibration; the
// recorded long-turn call shows the same with scored segments.)
TEST_F(LiveRoadTest, LongQuestionsNeverReachTheSubjectsScores) {
    using platform::audio::sim::ScriptedSource;
    using platform::audio::sim::ScriptStep;
    using Kind = ScriptStep::Kind;
    constexpr int kCycles = 8;
    const ScriptStep lead{Kind::NoiseFloor, 1000, 0.003};
    const ScriptStep pause{Kind::NoiseFloor, 600, 0.003};
    const ScriptStep question{Kind::Speech, 4000, 0.3, 220};
    const ScriptStep answer{Kind::Speech, 3000, 0.3, 130};
    const ScriptStep line_while_asked{Kind::NoiseFloor, 4000, 0.003};
    const ScriptStep line_while_answered{Kind::NoiseFloor, 3000, 0.003};
    std::vector<ScriptStep> left{lead}, right{lead};
    for (int i = 0; i < kCycles; ++i) {
        left.insert(left.end(), {line_while_asked, pause, answer, pause});
        right.insert(right.end(), {question, pause, line_while_answered, pause});
    }
    auto script = [&] { return std::make_shared<ScriptedSource>(11025, left, right, 3); };
    const size_t frames = static_cast<size_t>((1000 + kCycles * 8200) * 11025 / 1000);
    run_source(script(), static_cast<int64_t>(frames));

    EXPECT_EQ(window.caption, "");
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, 0);
    check_closed();
    const auto subject = channel_as_read(*script(), frames, 0);
    int subject_segments = 0, tester_segments = 0;
    for (const auto& e : events) {
        if (e.side != 0) {
            ++tester_segments;
            continue;
        }
        ++subject_segments;
        EXPECT_TRUE(is_stretch_of(e, subject)) << "segment at buffer " << e.end_point;
    }
    EXPECT_GE(subject_segments, kCycles);
    EXPECT_GE(tester_segments, kCycles);
}

TEST_F(LiveRoadTest, FailedCaptureStartIsReportedAndLeavesNothingOpen) {
    card.faults().fail_start_in = true;
    make_component();
    int32_t size = 8000;
    std::string rec = (dir / "Temp.wav").string();
    EXPECT_EQ(cint(comp->StartOnline(size, rec)), line_error::CaptureFailed);
    EXPECT_EQ(errors, std::vector<std::string>{"1005 Sound capture could not be started!"});
    EXPECT_FALSE(messages.empty());  // the capture control's own device message
    check_closed_monitor();

    // The next start works once the device does.
    card.faults().fail_start_in = false;
    card.set_source(std::make_shared<WaveFileSource>((source_dir() / "live/fixtures/call.wav").string(), false));
    EXPECT_EQ(cint(comp->StartOnline(size, rec)), 0);
    EXPECT_EQ(comp->LineMon1.Status(), "TEST");
    loop.advance(2000);
    EXPECT_GE(comp->BufTestCount(), 3);
    comp->CloseOnline();
    check_closed();
}

}  // namespace
}  // namespace live

namespace live {
namespace {

// Exact zeros for a while (a sound server before the call connects), then the source.
class ZerosFirst : public platform::audio::sim::SimSource {
public:
    ZerosFirst(size_t zero_frames, std::shared_ptr<SimSource> then) : zeros_(zero_frames), then_(std::move(then)) {}
    void render(int16_t* left_right, size_t frames) override {
        const size_t quiet = std::min(frames, zeros_);
        std::fill(left_right, left_right + 2 * quiet, int16_t{0});
        zeros_ -= quiet;
        if (quiet < frames) then_->render(left_right + 2 * quiet, frames - quiet);
    }

private:
    size_t zeros_;
    std::shared_ptr<SimSource> then_;
};

// A test started on a line of zeros takes its levels from them, and the subject is never
// found after: that is said (in the debug trace and to the host), once. The same call
// with the line live from the start says nothing of it.
TEST_F(LiveRoadTest, ATestStartedOnASilentLineSaysSo) {
    const fs::path call = source_dir() / "live/fixtures/call_long_turns.wav";
    const auto silent_start_lines = [] {
        int n = 0;
        for (const auto& line : programstate::state().Fr_DBG.List1().items())
            n += line.find("Line silent when the test started") != std::string::npos &&
                 line.find("Start the test again once the call is on the line.") != std::string::npos;
        return n;
    };
    programstate::state().DebugLog = -1;
    auto file = std::make_shared<WaveFileSource>(call.string(), false);
    ASSERT_TRUE(file->ok());
    const size_t zeros = 3 * 11025;
    run_source(std::make_shared<ZerosFirst>(zeros, file), static_cast<int64_t>(zeros + file->frame_count()));
    EXPECT_EQ(errors, std::vector<std::string>{kSilentStart});
    EXPECT_EQ(silent_start_lines(), 1);
    // The levels still come from the start, as they always have: nothing after it is the subject's.
    EXPECT_TRUE(std::none_of(events.begin(), events.end(), [](const Event& e) { return e.side == 0; }));
    check_closed();

    comp.reset();
    events.clear();
    errors.clear();
    programstate::state().Fr_DBG.List1().Clear();
    run_call(call);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(silent_start_lines(), 0);
    check_sequence(11, 10);
}


// On a machine without a sound card the program plays its demo call in a loop, and a test
// starts wherever the loop stands. The call is a line with its noise floor at every half
// second of it, so no start there is told to start again.
TEST_F(LiveRoadTest, ATestStartedAnywhereOnTheDemoCallFindsALiveLine) {
    const fs::path call = source_dir() / "live/fixtures/call.wav";
    const size_t length = WaveFileSource(call.string(), false).frame_count();
    ASSERT_GT(length, 0u);
    int starts = 0;
    for (size_t at = 0; at < length; at += 11025 / 2, ++starts) {
        auto looped = std::make_shared<WaveFileSource>(call.string(), true);
        std::vector<int16_t> before(2 * at);
        looped->render(before.data(), at);
        comp.reset();
        errors.clear();
        run_source(looped, 11025);
        EXPECT_EQ(errors, std::vector<std::string>{}) << "a test started " << at / 11025.0 << " s into the call";
    }
    EXPECT_GE(starts, 30);
}
}  // namespace
}  // namespace live

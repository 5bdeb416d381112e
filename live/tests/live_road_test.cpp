// The whole live road on the simulated card: a recorded call replayed through DuoWav into
// the line monitor and the online component, with recording on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "controls/duowav/duo_wav_ctrl.h"
#include "controls/duowav/duo_wav_messages.h"
#include "live/duowav_capture.h"
#include "live/vel_online_compb.h"
#include "programstate/fake_main_window.h"
#include "programstate/main_state.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/basic/program_folder.h"
#include "platform/component/class_registry.h"
#include "platform/ui/fake_event_loop.h"

namespace live {
namespace {

namespace fs = std::filesystem;
using platform::audio::sim::WaveFileSource;
using platform::basic::cdbl;
using platform::basic::cint;

std::vector<uint8_t> slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path source_dir() {
    const char* dir = std::getenv("QV_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(QV_FALLBACK_SOURCE_DIR);
}
fs::path bin_dir() {
    const char* dir = std::getenv("QV_BIN_DIR");
    return dir ? fs::path(dir) : fs::path(QV_FALLBACK_BIN_DIR);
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
};

class LiveRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv_live_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        platform::basic::set_program_folder(dir);
        for (const char* lib : {"libqv_online.so", "libqv_aglobal.so"})
            fs::create_symlink(bin_dir() / lib, dir / lib);
        platform::component::class_registry().register_library(bin_dir() / "libduowav.so");
        platform::ui::set_event_loop(&loop);
        platform::audio::set_audio_system(&card);
        controls::duowav::set_message_box([this](const std::string& text, const std::string&) {
            messages.push_back(text);
        });
        programstate::state().reset();
        programstate::set_main_window(&window);
    }
    void TearDown() override {
        comp.reset();
        programstate::set_main_window(nullptr);
        programstate::state().reset();
        controls::duowav::set_message_box(nullptr);
        platform::audio::set_audio_system(nullptr);
        platform::ui::set_event_loop(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void make_component() {
        comp = std::make_unique<VelOnlineCompb>();
        comp->SegmentDetected8.connect([this](Variant&, Variant&, Variant&, Variant&, Variant&, Variant&,
                                              Variant& side, Variant& msgx, Variant& emo, Variant& cog,
                                              Variant& glb, Variant& lie, std::vector<uint8_t>& data,
                                              int32_t& length, int32_t&) {
            Event e{cint(side), !msgx.is_empty(), msgx.is_empty() ? int16_t{0} : cint(msgx), {}, length};
            if (!emo.is_empty()) e.stress = {cdbl(emo), cdbl(cog), cdbl(glb), cdbl(lie)};
            EXPECT_EQ(data.front(), 0);
            events.push_back(e);
        });
        comp->OnlineError.connect([this](std::string& msg) { errors.push_back(msg); });
        Variant lr(32), rr(32), lo(0), ro(0), lb(4), rb(4), pref(0);
        double vorn = 3;
        bool use_vorn = true;
        comp->Initalize(lr, rr, lo, ro, lb, rb, vorn, pref, use_vorn);
        bool method = true;
        comp->SetMethod2(method);
    }

    // Plays the whole source into a test with recording, then closes.
    void run_call(const fs::path& call) {
        auto source = std::make_shared<WaveFileSource>(call.string(), false);
        ASSERT_TRUE(source->ok());
        card.set_source(source);
        make_component();
        int32_t size = 8000;
        std::string rec = (dir / "Temp.wav").string();
        ASSERT_EQ(cint(comp->StartOnline(size, rec)), 0);
        const int64_t ms = static_cast<int64_t>(source->frame_count()) * 1000 / 11025 + 1500;
        for (int64_t t = 0; t < ms; t += 100) loop.advance(100);
        ASSERT_EQ(cint(comp->CloseOnline()), 0);
    }

    // Checks the order of the results: tester segments answered with zeros, subject
    // segments calibrating (-1, -3) until -2, then only scored codes.
    void check_sequence() {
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
        EXPECT_GE(scored, 1);
        EXPECT_GE(tester, 3);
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

    fs::path dir;
    platform::ui::FakeEventLoop loop;
    platform::audio::sim::SimAudioSystem card{loop};
    programstate::FakeMainWindow window;
    std::unique_ptr<VelOnlineCompb> comp;
    std::vector<Event> events;
    std::vector<std::string> errors, messages;
};

TEST_F(LiveRoadTest, RecordedCallCalibratesAndScores) {
    const fs::path call = source_dir() / "live/fixtures/call.wav";
    run_call(call);
    check_sequence();
    check_recording(call);
    check_closed();
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(window.caption, "");  // no polarity switch
}

TEST_F(LiveRoadTest, ReversedWiringWithReversedPolarity) {
    auto sides_and_codes = [this] {
        std::vector<std::pair<int16_t, int16_t>> out;
        for (const auto& e : events) out.push_back({e.side, e.code});
        return out;
    };
    run_call(source_dir() / "live/fixtures/call.wav");
    const auto normal = sides_and_codes();

    comp.reset();
    events.clear();
    const fs::path call = dir / "swapped.wav";
    write_swapped(source_dir() / "live/fixtures/call.wav", call);
    programstate::state().SysSet.RevPolarity = -1;
    run_call(call);
    check_sequence();
    check_recording(call);
    check_closed();
    EXPECT_EQ(programstate::state().SysSet.RevPolarity, -1);  // no switch back
    // The one-frame lag of the tester's channel changes no cut and no decision here.
    EXPECT_EQ(sides_and_codes(), normal);
}

TEST_F(LiveRoadTest, FullDiskEndsTheRecordingButNotTheTest) {
    card.set_disk_free(100000);
    const fs::path call = source_dir() / "live/fixtures/call.wav";
    run_call(call);
    EXPECT_EQ(errors, std::vector<std::string>{"1001 Harddisk is full!"});
    check_sequence();  // analysis went on after the disk filled up
    check_closed();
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

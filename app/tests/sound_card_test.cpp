#include "app/sound_card.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "mainwindow/tests/main_window_fixture.h"
#include "mainwindow/tests/program_on_card_fixture.h"
#include "platform/audio/alsa/alsa_audio.h"
#include "platform/audio/null/null_audio.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/audio/tests/sound_server.h"
#include "platform/qt/offscreen.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/text_metrics.h"
#include "testrun/test_run_state.h"

namespace app {
namespace {

namespace test = mainwindow::test;
using programstate::SoundCardChoice;

class SoundCardTest : public ::testing::Test {
protected:
    // A real card whose capture opens or not, as the case wants, at each time it is asked.
    RealCardMaker real(bool opens) {
        opens_ = opens;
        return [this](const std::string& device) {
            asked_device_ = device;
            return RealCard{std::make_unique<platform::audio::null::NullAudioSystem>(loop_),
                            [this] { return opens_ ? std::string() : std::string("The card is not there."); }};
        };
    }
    platform::ui::FakeEventLoop loop_;
    std::string asked_device_;
    bool opens_ = false;
};

TEST_F(SoundCardTest, TheChoiceFollowsTheSettingAndWhetherCaptureOpens) {
    struct Case {
        SoundCardChoice choice;
        bool opens;
        const char* system;
        bool simulated;
        const char* note_part;
    };
    for (const Case c : {Case{SoundCardChoice::Auto, true, "null", false, "Sound card"},
                         Case{SoundCardChoice::Auto, false, "sim", true, "No sound card found: the demo call plays"},
                         Case{SoundCardChoice::Alsa, false, "null", false, "does not open"},
                         Case{SoundCardChoice::Sim, true, "sim", true, "Simulated line input: the demo call plays"},
                         Case{SoundCardChoice::Null, true, "null", false, "No sound card"}}) {
        programstate::ProgramSettings s;
        s.sound_card = c.choice;
        s.capture_device = "hw:3";
        const SoundCard card = choose_sound_card(s, test::bin_dir(), loop_, real(c.opens));
        SCOPED_TRACE(card.note);
        ASSERT_NE(card.system, nullptr);
        EXPECT_EQ(card.system->name(), c.system);
        EXPECT_EQ(card.simulated, c.simulated);
        EXPECT_NE(card.note.find(c.note_part), std::string::npos);
    }
    EXPECT_EQ(asked_device_, "hw:3");
}

// With auto, every capture tries the card first: one that came since the start is used, one
// that went is stood in for by the demo call, which the system then says it captures.
TEST_F(SoundCardTest, AutoTriesTheCardAtEveryCaptureAndStandsInWithTheDemoCall) {
    for (const bool at_start : {false, true}) {
        SCOPED_TRACE(at_start ? "the card opens at the start" : "no card at the start");
        programstate::ProgramSettings s;
        s.sound_card = SoundCardChoice::Auto;
        const SoundCard card = choose_sound_card(s, test::bin_dir(), loop_, real(at_start));
        EXPECT_EQ(card.simulated, !at_start);
        for (const bool opens : {false, true, true, false}) {
            opens_ = opens;
            const std::unique_ptr<platform::audio::WaveInDevice> in = card.system->make_wave_in();
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(card.system->capture_on_demo_call(), !opens);
            EXPECT_EQ(in->source_name(), opens ? "the capture device" : "the simulated line input");
            EXPECT_EQ(card.system->name(), opens ? "null" : "sim");
        }
    }
}

TEST_F(SoundCardTest, TheSimulatedLinePlaysTheChosenRecordingOrSaysWhyNot) {
    programstate::ProgramSettings s;
    s.sound_card = SoundCardChoice::Sim;
    SoundCard card = choose_sound_card(s, test::bin_dir(), loop_, real(false));
    auto* sim = dynamic_cast<platform::audio::sim::SimAudioSystem*>(card.system.get());
    ASSERT_NE(sim, nullptr);
    EXPECT_NE(sim->source(), nullptr);

    s.demo_recording = "/no/such/call.wav";
    card = choose_sound_card(s, test::bin_dir(), loop_, real(false));
    EXPECT_NE(card.note.find("cannot be played"), std::string::npos) << card.note;
    EXPECT_NE(card.detail.find("/no/such/call.wav"), std::string::npos) << card.detail;
    EXPECT_EQ(dynamic_cast<platform::audio::sim::SimAudioSystem*>(card.system.get())->source(), nullptr);
}

// The ALSA card on a sound server of the test's own: with the server gone, `auto` falls back
// to the simulated line and says so; with it there, the same settings choose it.
TEST_F(SoundCardTest, NoSoundServerAtTheStartFallsBackToTheSimulatedLine) {
    platform::audio::test::SoundServer server;
    if (!server.running()) GTEST_SKIP() << "no sound server: " << server.why_not();
    server.stop();
    programstate::ProgramSettings settings;
    settings.sound_card = SoundCardChoice::Auto;
    settings.capture_device = "pulse";
    const SoundCard card = choose_sound_card(settings, test::bin_dir(), loop_, alsa_card_maker(loop_));
    EXPECT_TRUE(card.simulated);
    EXPECT_EQ(card.note, "No sound card found: the demo call plays on the line.");
    EXPECT_NE(card.detail.find("The capture device \"pulse\" could not be opened: Connection refused."), std::string::npos)
        << card.detail;

    ASSERT_TRUE(server.start()) << server.why_not();
    const SoundCard real = choose_sound_card(settings, test::bin_dir(), loop_, alsa_card_maker(loop_));
    EXPECT_FALSE(real.simulated);
    EXPECT_EQ(real.note, "Sound card: pulse.");
}

// The notes of the start that the caption strip shows as they stand fit it whole, measured
// with the fonts of the screen in the strip's font: the sound card's, and where the files
// go from a read-only program folder.
class StartupNotesTest : public test::MainWindowFixture {};

TEST_F(StartupNotesTest, TheNotesTheStripShowsAsTheyStandFitIt) {
    mainwindow::MainWindow& w = load();
    platform::qt::measure_text_as_on_screen(true);
    std::vector<std::string> notes;
    for (SoundCardChoice choice : {SoundCardChoice::Auto, SoundCardChoice::Alsa, SoundCardChoice::Sim, SoundCardChoice::Null})
        for (bool opens : {true, false})
            for (const char* recording : {"", "/no/such/call.wav"}) {
                programstate::ProgramSettings s;
                s.sound_card = choice;
                s.capture_device = "plughw:1";
                s.demo_recording = recording;
                notes.push_back(choose_sound_card(s, test::bin_dir(), loop_, [&](const std::string&) {
                                    return RealCard{std::make_unique<platform::audio::null::NullAudioSystem>(loop_),
                                                    [opens] { return std::string(opens ? "" : "gone"); }};
                                }).note);
            }
    const display::LabelEffect& strip = w.form.LabelEffect1;
    const float room = strip.Picture1.client_width() - 2 * platform::ui::kTwipsPerPixel;
    for (const std::string& note : notes) {
        SCOPED_TRACE(note);
        const float width = platform::ui::measure_text(strip.Label1.font(), note).width;
        EXPECT_LE(width, room) << width / platform::ui::kTwipsPerPixel << " of " << room / platform::ui::kTwipsPerPixel
                               << " pixels";
    }
    platform::qt::measure_text_as_on_screen(false);
}

// The whole program started with no sound server, the server started later: each START opens
// the capture device "default" afresh (the server's only while it answers). The fake loop is
// moved on with the wall clock, so the devices' threads run against the real server.
class ProgramBeforeTheServerTest : public test::ProgramOnCardFixture {
protected:
    void SetUp() override {
        ProgramOnCardFixture::SetUp();
        if (!server_.running()) GTEST_SKIP() << "no sound server: " << server_.why_not();
        server_.stop();
        start_ = std::chrono::steady_clock::now();
    }
    void TearDown() override {
        window_.reset();  // before the card it captures from
        platform::audio::set_audio_system(nullptr);
        ProgramOnCardFixture::TearDown();
    }
    mainwindow::MainWindow& load_on(SoundCardChoice choice) {
        programstate::ProgramSettings s;
        s.sound_card = choice;
        s.capture_device = "default";
        card_ = choose_sound_card(s, test::bin_dir(), loop_, alsa_card_maker(loop_));
        platform::audio::set_audio_system(card_.system.get());
        return load_program();
    }
    bool default_is_a_card() {
        platform::audio::alsa::AlsaAudioSystem probe(loop_, "default");
        return probe.capture_available();
    }
    template <class Done>
    bool run_until(int64_t ms, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
            if (real.count() > loop_.now_ms()) loop_.advance(real.count() - loop_.now_ms());
            loop_.run_pending();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    int32_t buffers(mainwindow::MainWindow& w) { return w.FR_Tools()->VelOnlineComp1.BufTestCount(); }
    // A test runs and its capture takes buffers (on the demo call or from the server).
    bool test_captures(mainwindow::MainWindow& w) {
        w.GUI1_FScommand("STARTTEST", "");
        if (!testrun::state().TestRunning) return false;
        const int32_t before = buffers(w);
        return run_until(10000, [&] { return buffers(w) >= before + 3; });
    }

    platform::audio::test::SoundServer server_;
    SoundCard card_;
    std::chrono::steady_clock::time_point start_;
};

TEST_F(ProgramBeforeTheServerTest, AutoRecordsFromTheServerOnceItIsThereAndSaysWhenTheLineIsTheDemoCall) {
    if (default_is_a_card()) GTEST_SKIP() << "\"default\" opens with no server here: it is a card";
    mainwindow::MainWindow& w = load_on(SoundCardChoice::Auto);
    ASSERT_NE(w.FR_Tools(), nullptr);
    const std::string title = w.form.Caption();
    const std::string on_demo_call = title + "  -  The demo call plays on the line: no sound card opened.";
    // No server: the test runs on the demo call, and the title says so for the whole test.
    ASSERT_TRUE(test_captures(w));
    EXPECT_EQ(w.form.Caption(), on_demo_call);
    run_until(1500, [] { return false; });
    EXPECT_EQ(w.form.Caption(), on_demo_call);
    w.GUI1_FScommand("ENDTEST", "");
    EXPECT_EQ(w.form.Caption(), title);

    // The server started: the next START captures from it, and the title is the usual one.
    ASSERT_TRUE(server_.start()) << server_.why_not();
    ASSERT_TRUE(test_captures(w));
    EXPECT_EQ(server_.running_captures(), 1) << "the test does not capture from the server";
    EXPECT_EQ(w.form.Caption(), title);
    w.GUI1_FScommand("ENDTEST", "");

    // Gone again: the demo call stands in once more.
    server_.stop();
    ASSERT_TRUE(test_captures(w));
    EXPECT_EQ(w.form.Caption(), on_demo_call);
    w.GUI1_FScommand("ENDTEST", "");
    EXPECT_EQ(w.form.Caption(), title);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(ProgramBeforeTheServerTest, AlsaSaysTheSystemsReasonAtEachStartAndRecordsOnceTheServerIsThere) {
    if (default_is_a_card()) GTEST_SKIP() << "\"default\" opens with no server here: it is a card";
    mainwindow::MainWindow& w = load_on(SoundCardChoice::Alsa);
    ASSERT_NE(w.FR_Tools(), nullptr);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        messages_.clear();
        w.GUI1_FScommand("STARTTEST", "");
        EXPECT_FALSE(testrun::state().TestRunning);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].rfind("The capture device \"default\" could not be opened: ", 0), 0u) << messages_[0];
    }
    messages_.clear();
    ASSERT_TRUE(server_.start()) << server_.why_not();
    ASSERT_TRUE(test_captures(w));
    EXPECT_EQ(server_.running_captures(), 1) << "the test does not capture from the server";
    w.GUI1_FScommand("ENDTEST", "");
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

}  // namespace
}  // namespace app

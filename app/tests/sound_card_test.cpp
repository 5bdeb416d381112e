#include "app/sound_card.h"

#include <gtest/gtest.h>

#include "mainwindow/tests/main_window_fixture.h"
#include "platform/audio/null/null_audio.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/audio/tests/sound_server.h"
#include "platform/qt/offscreen.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/text_metrics.h"

namespace app {
namespace {

namespace test = mainwindow::test;
using programstate::SoundCardChoice;

class SoundCardTest : public ::testing::Test {
protected:
    // A real card whose capture opens or not, as the case wants.
    RealCardMaker real(bool opens) {
        return [this, opens](const std::string& device, bool& ok) -> std::unique_ptr<platform::audio::AudioSystem> {
            asked_device_ = device;
            ok = opens;
            return std::make_unique<platform::audio::null::NullAudioSystem>(loop_);
        };
    }
    platform::ui::FakeEventLoop loop_;
    std::string asked_device_;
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
    EXPECT_NE(card.detail.find("\"pulse\" does not open"), std::string::npos) << card.detail;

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
                notes.push_back(choose_sound_card(s, test::bin_dir(), loop_, [&](const std::string&, bool& ok) {
                                    ok = opens;
                                    return std::make_unique<platform::audio::null::NullAudioSystem>(loop_);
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

}  // namespace
}  // namespace app

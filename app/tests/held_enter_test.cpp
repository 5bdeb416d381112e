// Enter held down on START TEST in a real TavrixPro capturing from a sound server of the
// test's own: the keyboard's repeats reach the focused button through its view while the
// start or the end of a test pumps messages, and none of them starts or stops a test inside
// another start or stop.
#include <gtest/gtest.h>

#include <regex>

#include "app/tests/program_process.h"
#include "platform/audio/tests/sound_server.h"

namespace app::test {
namespace {

TEST(HeldEnter, RepeatsNeverStartOrStopATestInsideAStartOrStop) {
    platform::audio::test::SoundServer server;
    if (!server.running()) GTEST_SKIP() << "no sound server: " << server.why_not();
    ProgramFolder folder;
    programstate::ProgramSettings s;
    s.sound_card = programstate::SoundCardChoice::Alsa;
    s.capture_device = "pulse";
    s.web_site_address = folder.web_site_address();
    std::ofstream(folder.path() / programstate::kProgramSettingsFileName) << programstate::program_settings_text(s);

    ProgramRun run(folder.path(), "hold-enter,end:term");
    EXPECT_EQ(run.wait(), 0) << run.said();
    const std::string said = run.said();
    EXPECT_NE(said.find("Sound card: pulse."), std::string::npos) << said;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(said, m, std::regex(R"(hold-enter: (\d+) presses, (\d+) starts, (\d+) stops, (\d+) nested)")))
        << said;
    std::printf("%s\n", m[0].str().c_str());
    EXPECT_EQ(std::stoi(m[1]), 100);
    EXPECT_GE(std::stoi(m[2]), 1);
    EXPECT_EQ(std::stoi(m[4]), 0);
    EXPECT_EQ(said.find("failed:"), std::string::npos) << said;
}

}  // namespace
}  // namespace app::test

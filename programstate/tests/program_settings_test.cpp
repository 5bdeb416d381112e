#include "programstate/program_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/audio/tests/temp_dir.h"

namespace programstate {
namespace {

class ProgramSettingsTest : public ::testing::Test {
protected:
    void write(const std::string& text) { std::ofstream(dir_.file(kProgramSettingsFileName)) << text; }
    std::string read() {
        std::ifstream in(dir_.file(kProgramSettingsFileName));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    platform::audio::test::TempDir dir_{"qv_settings_"};
};

TEST_F(ProgramSettingsTest, MissingFileIsWrittenWithDefaultsThatReadBackTheSame) {
    const auto first = load_program_settings(dir_.path());
    EXPECT_TRUE(first.created);
    EXPECT_TRUE(first.problems.empty());
    EXPECT_EQ(first.settings.sound_card, SoundCardChoice::Auto);
    const std::string written = read();
    const auto second = load_program_settings(dir_.path());
    EXPECT_FALSE(second.created);
    EXPECT_TRUE(second.problems.empty()) << second.problems.front();
    EXPECT_EQ(second.settings.capture_device, "default");
    EXPECT_EQ(second.settings.web_site_address, first.settings.web_site_address);
    EXPECT_EQ(read(), written);
}

TEST_F(ProgramSettingsTest, EntriesAreReadAndBadOnesKeepTheirDefaults) {
    write("Sound Card = SIM\ncapture device=hw:1,0\ndemo recording = /data/call two.wav\nweb site address=\n");
    const auto r = load_program_settings(dir_.path());
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.settings.sound_card, SoundCardChoice::Sim);
    EXPECT_EQ(r.settings.capture_device, "hw:1,0");
    EXPECT_EQ(r.settings.demo_recording, "/data/call two.wav");
    EXPECT_EQ(r.settings.web_site_address, ProgramSettings{}.web_site_address);

    write("sound card=loud\ncolour=blue\njust words\n");
    const auto bad = load_program_settings(dir_.path());
    EXPECT_EQ(bad.settings.sound_card, SoundCardChoice::Auto);
    ASSERT_EQ(bad.problems.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(bad.problems[i].find("line " + std::to_string(i + 1)), std::string::npos) << bad.problems[i];
    EXPECT_EQ(read(), "sound card=loud\ncolour=blue\njust words\n");  // never rewritten
}

}  // namespace
}  // namespace programstate

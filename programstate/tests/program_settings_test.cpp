/*
 * Runs the settings loader over real files in a temporary folder: a test writes a text or leaves
 * the file out, loads the folder, compares settings and problems, then reads the file back to show
 * that loading did not change it. The last test covers use_code_page, whose effect reaches the
 * whole process.
 */
#include "programstate/program_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/audio/tests/temp_dir.h"
#include "platform/records/ansi_code_page.h"

namespace programstate {
namespace {

class ProgramSettingsTest : public ::testing::Test {
protected:
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before the loader opens it.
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
    EXPECT_EQ(first.settings.code_page, 1252);
    const std::string written = read();
    // The line breaks on both sides pin down a whole line; "code page=12521" would not match.
    EXPECT_NE(written.find("\ncode page=1252\n"), std::string::npos) << written;
    const auto second = load_program_settings(dir_.path());
    EXPECT_FALSE(second.created);
    // front() is evaluated only when the check fails, which is when the list has an element.
    EXPECT_TRUE(second.problems.empty()) << second.problems.front();
    EXPECT_EQ(second.settings.capture_device, "default");
    EXPECT_EQ(second.settings.web_site_address, first.settings.web_site_address);
    EXPECT_EQ(read(), written);
}

TEST_F(ProgramSettingsTest, EntriesAreReadAndBadOnesKeepTheirDefaults) {
    // Covers mixed case, spaces around '=', a space inside a value, and an empty address, which
    // keeps its default without a problem.
    write("Sound Card = SIM\ncapture device=hw:1,0\ndemo recording = /data/call two.wav\nweb site address=\n"
          "Code Page = 1255\n");
    const auto r = load_program_settings(dir_.path());
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.settings.sound_card, SoundCardChoice::Sim);
    EXPECT_EQ(r.settings.capture_device, "hw:1,0");
    EXPECT_EQ(r.settings.demo_recording, "/data/call two.wav");
    EXPECT_EQ(r.settings.web_site_address, ProgramSettings{}.web_site_address);
    EXPECT_EQ(r.settings.code_page, 1255);

    // One fault per line: unknown choice, unknown name, no '=', a number that is no code page, and
    // no number at all. Problems come in file order, so problem i names line i + 1.
    const std::string bad_text = "sound card=loud\ncolour=blue\njust words\ncode page=12345\ncode page=Hebrew\n";
    write(bad_text);
    const auto bad = load_program_settings(dir_.path());
    EXPECT_EQ(bad.settings.sound_card, SoundCardChoice::Auto);
    EXPECT_EQ(bad.settings.code_page, 1252);
    ASSERT_EQ(bad.problems.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NE(bad.problems[i].find("line " + std::to_string(i + 1)), std::string::npos) << bad.problems[i];
    EXPECT_EQ(read(), bad_text);  // never rewritten
}

TEST(ProgramSettingsCodePage, IsTheOneEveryRecordFileUses) {
    ProgramSettings s;
    s.code_page = 1255;
    use_code_page(s);
    EXPECT_EQ(platform::records::ansi_code_page(), "WINDOWS-1255");
    // Puts the default page back for later tests, and shows that the struct's 1252 agrees with the
    // records' own default.
    use_code_page(ProgramSettings{});
    EXPECT_EQ(platform::records::ansi_code_page(), platform::records::kDefaultAnsiCodePage);
}

}  // namespace
}  // namespace programstate

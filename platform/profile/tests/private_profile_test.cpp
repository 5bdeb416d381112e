/*
 * Tests the number rule and the section and key search on plain strings, then file look-ups and
 * the choice of folder. The file tests point the system folder at a scratch folder and clear that
 * again afterwards, because the override is shared by the tests of a process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/profile/private_profile.h"
#include "platform/profile/system_folder.h"
#include "platform/profile/tests/temp_folder.h"

namespace platform::profile {
namespace {

using test::TempFolder;

// "0x10" gives 0 because the digits stop at the x, while text with no digit gives no value at all.
// The upper limit is tried on both sides: 2147483647 fits and 2147483648 does not.
TEST(ProfileInteger, LeadingDecimalDigitsWithSign) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"3", 3},        {"  -12 ", -12}, {"+7", 7},           {"12abc", 12},
        {"0x10", 0},     {"", {}},        {"abc", {}},         {"-", {}},
        {"2147483647", 2147483647},       {"-2147483648", INT32_MIN},
        {"2147483648", {}},               {"99999999999999999999", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(profile_integer(c.text), c.value) << c.text;
}

TEST(ProfileValue, SectionsKeysAndComments) {
    const std::string text =
        "; a comment\r\n"
        "[LINES]\r\n"
        ";MICROPHONE=5\r\n"
        "  microphone = 4 \r\n"
        "MICROPHONE=6\r\n"
        "odd line\r\n"
        "[DEVICE]\n"
        "DEVICE=2\n"
        "[lines]\n"
        "LINEIN=9\n";
    // Three lines compete here: the one behind the semicolon is a comment, "  microphone = 4 "
    // matches despite its case and blanks, and the later 6 loses to it.
    EXPECT_EQ(profile_value(text, "Lines", "MICROPHONE"), "4");
    EXPECT_EQ(profile_value(text, "DEVICE", "device"), "2");
    // Only the first section of a name is read.
    EXPECT_EQ(profile_value(text, "LINES", "LINEIN"), std::nullopt);
    EXPECT_EQ(profile_value(text, "NONE", "DEVICE"), std::nullopt);
}

TEST(ProfileValue, CommentedTemplateSetsNothing) {
    const std::string text = ";[DEVICE]\r\n;DEVICE=1\r\n\r\n;[DESTINATION]]\r\n;SPEAKERS=1\r\n";
    EXPECT_EQ(profile_value(text, "DEVICE", "DEVICE"), std::nullopt);
    EXPECT_EQ(profile_value(text, "DESTINATION", "SPEAKERS"), std::nullopt);
}

class ProfileFile : public testing::Test {
protected:
    void SetUp() override { set_system_folder(dir.path()); }
    // An empty path clears the override, which the SystemFolder test needs in order to see the
    // environment.
    void TearDown() override { set_system_folder({}); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }
    TempFolder dir;
};

TEST_F(ProfileFile, BareNameLiesInTheSystemFolderAndIsReadEachTime) {
    EXPECT_EQ(profile_path("qmixer.ini"), dir.path() / "qmixer.ini");
    EXPECT_EQ(profile_path("/etc/x.ini"), std::filesystem::path("/etc/x.ini"));
    EXPECT_EQ(get_private_profile_int("DEVICE", "DEVICE", 0, "qmixer.ini"), 0);
    write("qmixer.ini", "[DEVICE]\r\nDEVICE=1\r\n");
    EXPECT_EQ(get_private_profile_int("DEVICE", "DEVICE", 0, "qmixer.ini"), 1);
    write("qmixer.ini", "[DEVICE]\r\nDEVICE=banana\r\n");
    // The default differs from the 1 read before, so a stale value would show.
    EXPECT_EQ(get_private_profile_int("DEVICE", "DEVICE", 7, "qmixer.ini"), 7);
    EXPECT_EQ(get_private_profile_int("DEVICE", "OTHER", -3, "qmixer.ini"), -3);
}

TEST(SystemFolder, FollowsXdgConfigHomeElseHome) {
    const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
    // Copied, because setenv may invalidate the string that getenv returned; below, old_xdg just
    // tells set from unset.
    const std::string saved = old_xdg ? old_xdg : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/qv_cfg", 1);
    EXPECT_EQ(system_folder(), std::filesystem::path("/tmp/qv_cfg/TavrixPro"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(system_folder(), std::filesystem::path(home) / ".config" / "TavrixPro");
    }
    if (old_xdg) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace platform::profile

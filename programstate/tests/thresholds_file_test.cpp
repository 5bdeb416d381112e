/*
 * Exercises loading of the thresholds file and the logging of the problems it reports. Each test
 * gets a folder of its own and a freshly reset state, because load_thresholds puts its values into
 * the shared state() rather than returning them. Files are written and read in binary, so line
 * ends and control bytes are compared exactly as they stand.
 */
#include "programstate/thresholds_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "programstate/main_state.h"
#include "programstate/user_note.h"

namespace programstate {
namespace {

class ThresholdsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        state().reset();
        // Process number and test name together keep test processes running side by side out of
        // each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("tvx_thr_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was cut short may have left a folder of the same name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void write(const std::string& text) { std::ofstream(dir_ / kThresholdsFileName, std::ios::binary) << text; }
    std::string read() {
        std::ifstream in(dir_ / kThresholdsFileName, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

TEST_F(ThresholdsFileTest, MissingFileIsCreatedWithDefaultsThatKeepTheirOrder) {
    // A value other than the default is planted, so finding the default afterwards proves that
    // loading replaced it.
    state().thresholds.T_High = 1;
    const auto r = load_thresholds(dir_);
    EXPECT_TRUE(r.created);
    EXPECT_TRUE(r.problems.empty());
    const auto& t = state().thresholds;
    EXPECT_EQ(t.T_High, Thresholds::kDefaultHigh);
    EXPECT_LT(t.T_Excite, t.T_High);
    EXPECT_LT(t.T_High, t.T_Extreme);
    EXPECT_LT(t.T_Inacc, t.T_False);
    // With the defaults this is 160 - 30 = 130, above 120.
    EXPECT_GT(t.T_High - 30, t.T_Excite);  // Extreme SOS lies above High SOS
    EXPECT_EQ(read(), thresholds_file_text(Thresholds{}));
    EXPECT_NE(read().find("T_Extreme=200\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "TVXthr.ini.tmp"));

    // The file it wrote loads back silently.
    const auto again = load_thresholds(dir_);
    EXPECT_FALSE(again.created);
    EXPECT_TRUE(again.problems.empty());
}

TEST_F(ThresholdsFileTest, ValuesAreReadAndBadLinesKeepTheDefaultWithoutTouchingTheFile) {
    // The good values cover a CR before the line end, a name in other case, a leading plus and a
    // negative number. The bad ones include a number too large for 32 bits, and T_False is left
    // out altogether.
    const std::string text =
        "; mine\n"
        "T_Excite = 110\r\n"
        "t_high=+150\n"
        "T_Confuse=abc\n"
        "T_Extreme=99999999999\n"
        "T_Inacc=-5\n"
        "T_Bogus=1\n"
        "just words\n";
    write(text);
    const auto r = load_thresholds(dir_);
    const auto& t = state().thresholds;
    EXPECT_FALSE(r.created);
    EXPECT_EQ(t.T_Excite, 110);
    EXPECT_EQ(t.T_High, 150);
    EXPECT_EQ(t.T_Confuse, Thresholds::kDefaultConfuse);
    EXPECT_EQ(t.T_Extreme, Thresholds::kDefaultExtreme);
    EXPECT_EQ(t.T_Inacc, -5);
    EXPECT_EQ(t.T_False, Thresholds::kDefaultFalse);
    ASSERT_EQ(r.problems.size(), 5u);  // Confuse, Extreme, unknown name, no '=', False missing
    EXPECT_NE(r.problems[0].find("line 4"), std::string::npos);
    // Missing names are reported after all the lines, so this one comes last.
    EXPECT_NE(r.problems[4].find("T_False is missing"), std::string::npos);
    EXPECT_EQ(read(), text);
}

// A line built from the file's bytes shows its control bytes escaped, and goes to the error
// stream whole: a NUL no longer ends it there, an escape sequence does not reach the terminal.
TEST_F(ThresholdsFileTest, ALineOfTheFilesBytesIsToldWholeWithItsControlBytesEscaped) {
    // The length is given because the text holds a NUL, where a plain C string would end; the 15
    // bytes include the final line break.
    write(std::string("T_Hi\0gh\x1b[2J\x7f=5\n", 15));
    const auto r = load_thresholds(dir_);
    const std::string line = "TVXthr.ini line 1: unknown name \"T_Hi\\x00gh\\x1B[2J\\x7F\"; ignored.";
    ASSERT_FALSE(r.problems.empty());
    EXPECT_EQ(r.problems[0], line);
    ::testing::internal::CaptureStderr();
    log_note({r.problems[0]});
    // A CR LF pair passes through as a line break, while the lone CR comes out as \x0D.
    log_note({std::string("a file's\0bytes\r\nand a second\rline", 33)});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "TavrixPro: " + line + "\nTavrixPro: a file's\\x00bytes\r\nand a second\\x0Dline\n");
}

TEST_F(ThresholdsFileTest, MissingFolderGivesDefaultsAndSaysSo) {
    const auto r = load_thresholds(dir_ / "nowhere");
    EXPECT_FALSE(r.created);
    // Just one problem: a failed write returns before the check for missing names.
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("could not be written"), std::string::npos);
}

}  // namespace
}  // namespace programstate

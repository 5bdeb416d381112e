/*
 * Checks how EZloc_CTL reads and writes the shared tables behind ez2_mod(). A test puts entries
 * straight into the tables, calls the component, then compares the returned text, the output
 * arguments and the caption of Label2. Find and GETrtf answer an index outside their table without
 * raising, while SFind raises. The tables outlive a test, so they are reset before and after it,
 * and the files go into a temporary folder named after the process and the test.
 */
#include "localisation/ezloc_ctl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "localisation/loc_file.h"
#include "platform/basic/error.h"

namespace localisation {
namespace {

namespace fs = std::filesystem;

class EzlocCtlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ez2_mod().reset();
        dir_ = fs::temp_directory_path() /
               ("ezloc_ctl_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a broken-off earlier run with the same process number may have left, so that
        // the test starts with an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        ez2_mod().reset();
    }
    fs::path dir_;
    EZloc_CTL ctl_;
};

// A size of 825 counts as hundredths and gives 8.25, while 100 and 12 are taken as they stand. An
// empty size gives 8 and a word gives 0.
TEST_F(EzlocCtlTest, FindGivesTextAndFontWithTheSizeRule) {
    struct Case {
        const char* size_text;
        float size;
    };
    const Case cases[] = {{"825", 8.25f}, {"100", 100.0f}, {"12", 12.0f}, {"", 8.0f}, {"Big", 0.0f}, {"9.75", 9.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size_text);
        ez2_mod().LocTable[230] = {"o", "Set Source to MIC", "Arial", c.size_text, -1, 0, "", ""};
        // The outputs start with values that differ from the expected ones, so an output that Find
        // left alone would show.
        std::string name = "x", text = "x";
        bool bold = false, italic = true;
        float size = -1;
        EXPECT_EQ(ctl_.Find(230, name, bold, italic, size, text), "Set Source to MIC");
        EXPECT_EQ(text, "Set Source to MIC");
        EXPECT_EQ(name, "Arial");
        EXPECT_TRUE(bold);
        EXPECT_FALSE(italic);
        EXPECT_FLOAT_EQ(size, c.size);
    }
    EXPECT_EQ(ctl_.Label2.Caption(), "Text No.:230\r\n> Font Name:Arial\r\n'Set Source to MIC'");
}

TEST_F(EzlocCtlTest, FindOfAnEmptyEntryGivesEmptyTextsAndSizeEight) {
    std::string name = "x", text = "x";
    bool bold = true, italic = true;
    float size = 0;
    EXPECT_EQ(ctl_.Find(5, name, bold, italic, size, text), "");
    EXPECT_EQ(name, "");
    EXPECT_FALSE(bold);
    EXPECT_FALSE(italic);
    EXPECT_FLOAT_EQ(size, 8.0f);
}

// The ids lie one step outside 0 to 1000. Find still writes Label2, using the font name and text
// that the caller passed in.
TEST_F(EzlocCtlTest, FindOutsideTheTableLeavesEveryOutputAsPassed) {
    for (int32_t id : {-1, 1001}) {
        std::string name = "Font", text = "passed";
        bool bold = true, italic = false;
        float size = 3;
        EXPECT_NO_THROW(EXPECT_EQ(ctl_.Find(id, name, bold, italic, size, text), "passed"));
        EXPECT_EQ(name, "Font");
        EXPECT_TRUE(bold);
        EXPECT_FALSE(italic);
        EXPECT_FLOAT_EQ(size, 3);
        EXPECT_EQ(ctl_.Label2.Caption(), "Text No.:" + std::to_string(id) + "\r\n> Font Name:Font\r\n'passed'");
    }
}

// A size beyond a double, or beyond the single-precision size even though a hundredth of it
// would fit, overflows and leaves the caller's size as it was.
TEST_F(EzlocCtlTest, FindTrapsASizeTooLargeForANumber) {
    // 1E999 is beyond a double, 1E300 fits a double but not a float, and 5E38 is just above the
    // largest float, about 3.4E38.
    for (const char* size_text : {"1E999", "1E300", "5E38"}) {
        SCOPED_TRACE(size_text);
        ez2_mod().LocTable[7] = {"", "seven", "", size_text, 0, 0, "", ""};
        std::string name, text;
        bool bold = false, italic = false;
        float size = 4;
        EXPECT_NO_THROW(ctl_.Find(7, name, bold, italic, size, text));
        EXPECT_FLOAT_EQ(size, 4);
        EXPECT_EQ(text, "seven");
    }
}

TEST_F(EzlocCtlTest, SFindCoversZeroToOneThousandAndRaisesNineOutside) {
    ez2_mod().LocTable[0].ShownText = "zero";
    ez2_mod().LocTable[1000].ShownText = "thousand";
    EXPECT_EQ(ctl_.SFind(0), "zero");
    EXPECT_EQ(ctl_.SFind(1000), "thousand");
    EXPECT_EQ(ctl_.Label2.Caption(), "Text No.:1000\r\n(Short)");
    for (int32_t id : {-1, 1001}) {
        try {
            ctl_.SFind(id);
            ADD_FAILURE() << id;
        } catch (const platform::basic::Error& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
    // The caption is still that of entry 1000, so SFind must raise before it touches Label2.
    EXPECT_EQ(ctl_.Label2.Caption(), "Text No.:1000\r\n(Short)");
}

// Valid indexes run from 0 to 20. Outside them the result is empty and Label2 keeps the name of
// the last document found.
TEST_F(EzlocCtlTest, GetRtfCoversTheTwentyOneDocuments) {
    ez2_mod().RtfTable[20] = {"Help", "", "{\\rtf1 x}"};
    EXPECT_EQ(ctl_.GETrtf(20), "{\\rtf1 x}");
    EXPECT_EQ(ctl_.Label2.Caption(), "RTF loaded: Help");
    EXPECT_EQ(ctl_.GETrtf(21), "");
    EXPECT_EQ(ctl_.GETrtf(-1), "");
    EXPECT_EQ(ctl_.Label2.Caption(), "RTF loaded: Help");
}

// Both file methods return an empty string on success and a message on failure.
TEST_F(EzlocCtlTest, LoadPutsTheNameInThePanelAndSaveFallsBackToIt) {
    const std::string path = (dir_ / "TVP_LOCAL.loc").string();
    ez2_mod().LocTable[33].ShownText = "Start Test";

    std::string name;
    EXPECT_NE(ctl_.SaveLocalFile(name), "");  // neither a name nor one in the panel
    EXPECT_FALSE(fs::exists(path));

    ctl_.Text1.Text = path;
    EXPECT_EQ(ctl_.SaveLocalFile(name), "");
    EXPECT_EQ(name, path);  // the caller's variable gets the panel's name

    // Emptying the tables and the panel proves that the load below brings back both the text and
    // the name.
    ez2_mod().reset();
    ctl_.Text1.Text = "";
    EXPECT_EQ(ctl_.LoadLocalFile(path), "");
    EXPECT_EQ(ctl_.Text1.Text(), path);
    EXPECT_EQ(ctl_.SFind(33), "Start Test");

    EXPECT_NE(ctl_.LoadLocalFile((dir_ / "missing.loc").string()), "");
    // A failed load does not leave the earlier texts in place: entry 33 is now empty.
    EXPECT_EQ(ctl_.SFind(33), "");
}

}  // namespace
}  // namespace localisation

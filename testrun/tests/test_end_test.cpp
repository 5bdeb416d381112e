// The test's end with a recording to name: what becomes of its mark when the naming dialog
// gives no name, and where the dialog opens.
#include "testrun/test_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/ui/fake_common_dialog.h"
#include "platform/ui/fake_message_box.h"
#include "programstate/debug_trace.h"
#include "testrun/recording_mark.h"
#include "testrun/recording_name.h"
#include "testrun/tests/results_fixture.h"
#include "testrun/tools_window.h"

namespace testrun {
namespace {

namespace fs = std::filesystem;

class TestEndTest : public test::ResultsFixture {
protected:
    ToolsWindow tools_{main_, std::make_unique<live::VelOnlineCompb>(std::make_unique<live::testing::FakeWaveIn>(),
                                                                     live::VelOnlineCompb::Libraries{}),
                      ToolsWindowHooks{}};
    platform::ui::FakeCommonDialog dialogs_;
    platform::ui::FakeMessageBox boxes_;
};

// The user's own Cancel leaves the recording under its temporary name for the next recorded
// test to record over. The window manager's close of the dialog (a title bar's close, a
// log-out that closes the windows one by one), or a Cancel after a name was refused (a
// folder that could not take it), is no choice to drop it: the mark stays, so that the next
// recorded test, or the next start, keeps it under a name of its own, and the strip says so.
TEST_F(TestEndTest, OnlyTheUsersOwnCancelDropsTheRecordingsMark) {
    const fs::path temp = dir_.path() / kTempRecordingName;
    std::ofstream(dir_.file("taken.wav")) << "an older call";
    struct Case {
        const char* how;
        std::function<void()> answer;
        bool kept;
    };
    const Case cases[] = {
        {"Cancel", [&] { dialogs_.cancel_file(); }, false},
        {"window closed", [&] { dialogs_.close_file_window(); }, true},
        {"a name taken, then Cancel",
         [&] {
             dialogs_.answer_file(dir_.file("taken.wav"));
             dialogs_.cancel_file();
         },
         true},
        {"its own name, then Cancel",
         [&] {
             dialogs_.answer_file(temp.string());
             dialogs_.cancel_file();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::ofstream(temp) << "RIFF recording";
        mark_recording(temp, "19 Dec 2026, 12:36:53");
        state().RecFileName = temp.string();
        main_.LabelEffect1.Label1.Caption = "";
        window_.told.clear();
        c.answer();
        EndTest(main_, tools_);
        EXPECT_TRUE(fs::exists(temp));
        EXPECT_EQ(fs::exists(recording_mark(temp)), c.kept);
        EXPECT_EQ(main_.LabelEffect1.Label1.Caption(), test::T(c.kept ? 488 : 353));
        EXPECT_EQ(window_.added_recordings.size(), 0u);
    }
}

// Each naming opens in the folder in use: a recording named into another folder last time
// does not make the next naming start there; the dialog offers that name alone. Asked again
// within a naming, the dialog offers the name just chosen, folder and all.
TEST_F(TestEndTest, EachNamingOpensInTheFolderInUse) {
    const fs::path temp = dir_.path() / kTempRecordingName;
    fs::create_directory(dir_.path() / "calls");
    std::ofstream(dir_.file("taken.wav")) << "an older call";
    state().RecFileName = temp.string();
    std::ofstream(temp) << "RIFF first";
    dialogs_.answer_file((dir_.path() / "calls" / "first").string());
    EndTest(main_, tools_);
    ASSERT_TRUE(fs::exists(dir_.path() / "calls" / "first.WAV"));

    std::ofstream(temp) << "RIFF second";
    dialogs_.answer_file(dir_.file("taken.wav"));
    dialogs_.answer_file(dir_.file("second"));
    EndTest(main_, tools_);
    ASSERT_EQ(dialogs_.file_requests().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dialogs_.file_requests()[i].init_dir, dir_.path().string()) << i;
    EXPECT_EQ(dialogs_.file_requests()[1].file_name, "first.WAV");
    EXPECT_EQ(dialogs_.file_requests()[2].file_name, dir_.file("taken.wav"));
    EXPECT_TRUE(fs::exists(dir_.path() / "second.WAV"));
}

// What the dialog told of a name it would not take (too long for its folder) is in the
// trace as well.
TEST_F(TestEndTest, ANameTheDialogWouldNotTakeIsTracedWithItsReason) {
    const fs::path temp = dir_.path() / kTempRecordingName;
    std::ofstream(temp) << "RIFF recording";
    state().RecFileName = temp.string();
    dialogs_.cancel_file_after_refusal("The name is too long: at most 255 bytes.");
    EndTest(main_, tools_);
    const auto& trace = programstate::state().Fr_DBG.List1().items();
    EXPECT_NE(std::find_if(trace.begin(), trace.end(),
                           [](const std::string& line) { return line.find("The name is too long: at most 255 bytes.") != std::string::npos; }),
              trace.end());
}

// Every box of the naming that refuses a name is told as every box is: the box itself, and
// its whole text on the error stream.
TEST_F(TestEndTest, EveryBoxRefusingANameIsOnTheErrorStream) {
    const fs::path temp = dir_.path() / kTempRecordingName;
    std::ofstream(dir_.file("taken.wav")) << "an older call";
    struct Case {
        const char* how;
        std::string name;
        int32_t text;
    };
    for (const Case& c : {Case{"its own name", temp.string(), 354}, Case{"a name taken", dir_.file("taken.wav"), 151}}) {
        SCOPED_TRACE(c.how);
        std::ofstream(temp) << "RIFF recording";
        state().RecFileName = temp.string();
        window_.told.clear();
        dialogs_.answer_file(c.name);
        dialogs_.cancel_file();
        ::testing::internal::CaptureStderr();
        EndTest(main_, tools_);
        const std::string stream = ::testing::internal::GetCapturedStderr();
        const auto box = std::find_if(window_.told.begin(), window_.told.end(), [](const programstate::UserNote& n) {
            return n.own_box && n.box == programstate::UserNote::Box::Problem;
        });
        ASSERT_NE(box, window_.told.end());
        EXPECT_EQ(box->full().rfind(test::T(c.text), 0), 0u) << box->full();
        EXPECT_NE(stream.find(box->full()), std::string::npos) << stream;
    }
}

}  // namespace
}  // namespace testrun

// The test's end with a recording to name: what becomes of its mark when the naming dialog
// gives no name.
#include "testrun/test_end.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/fake_common_dialog.h"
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
};

// The user's Cancel leaves the recording under its temporary name for the next recorded
// test to record over. The window manager's close of the dialog (a title bar's close, a
// log-out that closes the windows one by one) says the same but keeps the mark, so that a
// program that ends before that next test leaves the recording for the next start to keep.
TEST_F(TestEndTest, AClosedNamingDialogKeepsTheMarkTheUsersCancelDropsIt) {
    const fs::path temp = dir_.path() / kTempRecordingName;
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "window closed" : "Cancel");
        std::ofstream(temp) << "RIFF recording";
        mark_recording(temp, "19 Dec 2026, 12:36:53");
        state().RecFileName = temp.string();
        main_.LabelEffect1.Label1.Caption = "";
        if (closed)
            dialogs_.close_file_window();
        else
            dialogs_.cancel_file();
        EndTest(main_, tools_);
        EXPECT_TRUE(fs::exists(temp));
        EXPECT_EQ(fs::exists(recording_mark(temp)), closed);
        EXPECT_EQ(main_.LabelEffect1.Label1.Caption(), test::T(353));
    }
}

}  // namespace
}  // namespace testrun

// The program ends cleanly by every road after every window it has was open: the player
// after a play, the mixer, the issue-list and notes panels, the debug view, the web window
// and the message editor. A real TavrixPro on the simulated card, in a folder of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "app/tests/program_process.h"

namespace app::test {
namespace {

constexpr const char* kEveryWindow = "play,mixer,issues,notes,debug,web,messages";

class ProgramEndTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramEndTest, EndsWithStatusZeroAfterEveryWindowWasOpen) {
    ProgramFolder folder;
    ProgramRun run(folder.path(), std::string(kEveryWindow) + "," + GetParam());
    const int status = run.wait();
    const std::string said = run.said();
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("driver: play: Stop"), std::string::npos) << said;
    EXPECT_NE(said.find(std::string("driver: step ") + GetParam()), std::string::npos) << said;
    EXPECT_EQ(said.find("failed:"), std::string::npos) << said;
    // The player's unload took its converted copy away.
    EXPECT_FALSE(fs::exists(folder.path() / "TMPemoPlay.Wav"));
}

// Unsaved notes when a signal ends the program: the end's box and the error stream name them,
// and the program still ends at once.
class UnsavedAtTheEnd : public ::testing::TestWithParam<int> {};

TEST_P(UnsavedAtTheEnd, ASignalNamesTheUnsavedNotes) {
    ProgramFolder folder;
    ProgramRun run(folder.path(), "notes,type-notes:Asked about the money,await:never");
    ASSERT_TRUE(run.wait_for("driver: awaiting never")) << run.said();
    run.signal(GetParam());
    EXPECT_EQ(run.wait(), 0) << run.said();
    const std::string said = run.said();
    const std::string lost = "This work is not saved and is lost as the program ends:\n- the notes";
    EXPECT_NE(said.find("driver: box: " + lost), std::string::npos) << said;
    EXPECT_NE(said.find("TavrixPro: " + lost), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Signals, UnsavedAtTheEnd, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(sigabbrev_np(i.param)); });

// Exit with an ended test not saved asks first; No keeps the program, and a later SIGTERM's
// box names the test.
TEST(UnsavedAtTheEnd, ExitWithAnEndedTestNotSavedAsksFirst) {
    ProgramFolder folder;
    ProgramRun run(folder.path(), "start,stop,answer:No,end:menu,await:never");
    ASSERT_TRUE(run.wait_for("driver: awaiting never")) << run.said();
    EXPECT_NE(run.said().find("driver: box: The ended test is not saved in the test database. Quit now?"), std::string::npos)
        << run.said();
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(), 0) << run.said();
    EXPECT_NE(run.said().find("driver: box: This work is not saved and is lost as the program ends:\n- the ended test"),
              std::string::npos)
        << run.said();
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, ProgramEndTest, ::testing::Values("end:menu", "end:exit", "end:close", "end:term"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = std::string(i.param).substr(4);
                             n[0] = char(n[0] - 'a' + 'A');
                             return n;
                         });

}  // namespace
}  // namespace app::test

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

// Exit with work not saved asks first, naming it as the end's box would; No keeps the program,
// and a later SIGTERM ends it.
struct ExitCase {
    const char* what;
    const char* steps;
    const char* named;  // the question's line
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.what; }

class ExitAsks : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitAsks, ExitWithWorkNotSavedAsksFirstNamingIt) {
    ProgramFolder folder;
    ProgramRun run(folder.path(), std::string(GetParam().steps) + ",answer:No,end:menu,await:never");
    ASSERT_TRUE(run.wait_for("driver: awaiting never")) << run.said();
    EXPECT_NE(run.said().find(std::string("driver: box: This work is not saved:\n- ") + GetParam().named),
              std::string::npos)
        << run.said();
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(), 0) << run.said();
}

INSTANTIATE_TEST_SUITE_P(
    Work, ExitAsks,
    ::testing::Values(ExitCase{"AnEndedTest", "start,stop", "the ended test"},
                      ExitCase{"AnIssueList", "issues,issue:the money", "the issue list NEWISSUELIST.ISL, edited"}),
    [](const ::testing::TestParamInfo<ExitCase>& i) { return std::string(i.param.what); });

// The second test's notes saved under the first one's typed name: the question names the file,
// its default No keeps it, and the first test's notes stay in it. (After a test the front
// panel's START TEST first resets the panel, then starts.)
TEST(NotesSave, AnotherTestsNotesFileIsReplacedOnlyWhenTheUserSaysSo) {
    ProgramFolder folder;
    ProgramRun run(folder.path(),
                   "start,notes,type-notes:first test,notes-name:mynotes,save-notes,stop,start,start,notes,"
                   "type-notes:second test,notes-name:mynotes,save-notes,stop,await:never");
    ASSERT_TRUE(run.wait_for("driver: awaiting never")) << run.said();
    const fs::path mine = folder.path() / "mynotes.RTF";
    EXPECT_NE(run.said().find("driver: box: " + mine.string() + " already exists. Replace it"), std::string::npos)
        << run.said();
    const std::string kept = slurp(mine);
    EXPECT_NE(kept.find("first test"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("second test"), std::string::npos) << kept;
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(), 0) << run.said();
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, ProgramEndTest, ::testing::Values("end:menu", "end:exit", "end:close", "end:term"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = std::string(i.param).substr(4);
                             n[0] = char(n[0] - 'a' + 'A');
                             return n;
                         });

}  // namespace
}  // namespace app::test

// The program ends cleanly by every road after every window it has was open: the player
// after a play, the mixer, the issue-list and notes panels, the debug view, the web window
// and the message editor. A real TavrixPro on the simulated card, in a folder of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "app/tests/program_process.h"
#include "app/tests/x_server.h"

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

constexpr const char* kLostTestAndNotes =
    "This work is not saved and is lost as the program ends:\n- the ended test, not saved in the test database\n- the notes";
// An ended test and typed notes, neither saved, and from then on nobody answers a box.
constexpr const char* kTestAndNotesLeftUnsaved = "start,stop,notes,type-notes:Asked about the money,leave-boxes,await:never";
constexpr const char* kLastRunHead = "The last run of the program ended without waiting for an answer, and said this:";

// The next start in the folder: it starts (the lock was let go), its box tells what the last
// run said it lost, and the account is gone.
std::string next_start_says(const ProgramFolder& folder) {
    ProgramRun next(folder.path(), "end:menu");
    EXPECT_EQ(next.wait(), 0) << next.said();
    EXPECT_FALSE(fs::exists(folder.path() / "LostAtLastEnd.txt"));
    return next.said();
}

// An ended test not saved and typed notes, and nobody at the screen to answer a box: a
// signal ends the program by its usual unload (the mixer put back), names the lost work on
// the error stream, and the next start names it in a box.
class NobodyAtTheScreen : public ::testing::TestWithParam<int> {};

TEST_P(NobodyAtTheScreen, ASignalEndsAtOnceAndTheNextStartNamesWhatWasLost) {
    ProgramFolder folder;
    {
        ProgramRun run(folder.path(), kTestAndNotesLeftUnsaved);
        ASSERT_TRUE(run.wait_for("driver: awaiting never")) << run.said();
        ASSERT_TRUE(fs::exists(folder.path() / "MixerRestore.txt"));
        run.signal(GetParam());
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), 0) << run.said();
        const std::string said = run.said();
        EXPECT_NE(said.find(std::string("TavrixPro: ") + kLostTestAndNotes), std::string::npos) << said;
        EXPECT_EQ(said.find("driver: box left up"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(folder.path() / "MixerRestore.txt"));
    }
    const std::string next = next_start_says(folder);
    EXPECT_NE(next.find(std::string("driver: box: ") + kLastRunHead + "\nIt was asked to end (a signal, or the desktop's log-out).\n\n" +
                        kLostTestAndNotes),
              std::string::npos)
        << next;
    EXPECT_EQ(next.find("already running"), std::string::npos) << next;
}

INSTANTIATE_TEST_SUITE_P(Signals, NobodyAtTheScreen, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(sigabbrev_np(i.param)); });

// A start whose box of the last run's account nobody answers, ended by a signal: the account
// is not lost with it, but kept for the start after.
TEST(NobodyAtTheScreen, AnAccountWhoseBoxNobodyAnsweredIsKeptForTheStartAfter) {
    ProgramFolder folder;
    {
        ProgramRun run(folder.path(), kTestAndNotesLeftUnsaved);
        ASSERT_TRUE(run.wait_for("driver: awaiting never")) << run.said();
        run.signal(SIGTERM);
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), 0) << run.said();
    }
    {
        ProgramRun run(folder.path(), "leave-boxes,await:never");
        ASSERT_TRUE(run.wait_for(std::string("driver: box left up: ") + kLastRunHead)) << run.said();
        run.signal(SIGTERM);
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), 0) << run.said();
        EXPECT_TRUE(fs::exists(folder.path() / "LostAtLastEnd.txt"));
    }
    const std::string next = next_start_says(folder);
    EXPECT_NE(next.find(std::string("driver: box: ") + kLastRunHead), std::string::npos) << next;
    EXPECT_NE(next.find(kLostTestAndNotes), std::string::npos) << next;
}

// A recorded test running: the end closes it, the recording is kept for the next start, and
// the test is named as lost.
TEST(NobodyAtTheScreen, ASignalDuringARecordedTestKeepsTheRecordingAndNamesTheTest) {
    ProgramFolder folder;
    {
        ProgramRun run(folder.path(), "record,start,leave-boxes,await:never");
        ASSERT_TRUE(run.wait_for("driver: awaiting never")) << run.said();
        run.signal(SIGTERM);
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), 0) << run.said();
        EXPECT_NE(run.said().find("TavrixPro: This work is not saved and is lost as the program ends:\n- the ended test"),
                  std::string::npos)
            << run.said();
        EXPECT_TRUE(fs::exists(folder.path() / "Temp.wav"));
    }
    const std::string next = next_start_says(folder);
    EXPECT_NE(next.find(std::string("driver: box: ") + kLastRunHead), std::string::npos) << next;
    EXPECT_NE(next.find("driver: box: The program ended last time before a recorded test's recording was named"), std::string::npos) << next;
}

// A second signal while the first one's end is held up ends the process at once; the first
// had already kept what is lost for the next start.
TEST(NobodyAtTheScreen, ASecondSignalDuringAStalledEndEndsAtOnce) {
    ProgramFolder folder;
    ProgramRun run(folder.path(), "notes,type-notes:Asked about the money,stall-end:600,await:never");
    ASSERT_TRUE(run.wait_for("driver: awaiting never")) << run.said();
    run.signal(SIGTERM);
    ASSERT_TRUE(run.wait_for("driver: stalling the end")) << run.said();
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(std::chrono::seconds(60)), 128 + SIGTERM) << run.said();
    EXPECT_NE(run.said().find("TavrixPro: a second signal; the program ends at once."), std::string::npos) << run.said();
    EXPECT_NE(slurp(folder.path() / "LostAtLastEnd.txt").find("- the notes"), std::string::npos);
}

// The display goes away (its X server ends, as a session may end) under an ended test not
// saved and typed notes: the toolkit ends the process, and first the lost work is named on
// the error stream and kept for the next start's box.
TEST(DisplayGone, TheLostWorkIsNamedAndTheNextStartSaysSo) {
    XServer x;
    if (!x.running()) GTEST_SKIP() << x.why_not();
    ProgramFolder folder;
    {
        const OnXServer on_x(x);
        ProgramRun run(folder.path(), kTestAndNotesLeftUnsaved);
        ASSERT_TRUE(run.wait_for("driver: awaiting never")) << run.said();
        ASSERT_TRUE(fs::exists(folder.path() / "MixerRestore.txt"));
        x.stop();
        EXPECT_GE(run.wait(std::chrono::seconds(60)), 0) << run.said();
        const std::string said = run.said();
        EXPECT_NE(said.find("TavrixPro: the display went away"), std::string::npos) << said;
        EXPECT_NE(said.find(std::string("TavrixPro: ") + kLostTestAndNotes), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(folder.path() / "MixerRestore.txt"));
    }
    const std::string next = next_start_says(folder);
    EXPECT_NE(next.find(std::string("driver: box: ") + kLastRunHead +
                        "\nIts display went away (the X server ended or the connection broke).\n\n" + kLostTestAndNotes),
              std::string::npos)
        << next;
}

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

// One program per folder: a second start in a folder that a running program holds says so,
// brings the running one forward and ends without changing a file there, whoever starts it;
// the lock a killed or ended program leaves behind stops nobody, of any user of the folder.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/forward_request.h"
#include "app/program_lock.h"
#include "app/second_start.h"
#include "app/tests/program_process.h"

namespace app::test {
namespace {

TEST(ProgramLock, HeldByOneAtATimeAndFreeOnceItsHolderHasGone) {
    ProgramFolder folder;
    {
        const ProgramLock first(folder.path());
        EXPECT_EQ(first.outcome(), ProgramLock::Outcome::Held) << first.problem();
        const auto before = folder.snapshot();
        const ProgramLock second(folder.path());
        EXPECT_EQ(second.outcome(), ProgramLock::Outcome::Running);
        EXPECT_EQ(changed_entries(before, folder.snapshot()), std::vector<std::string>{});  // the second try changed nothing
    }
    const ProgramLock again(folder.path());
    EXPECT_EQ(again.outcome(), ProgramLock::Outcome::Held);
}

// The lock file is made so that everyone who may write the folder may open it for writing,
// and everyone else for reading, whatever the umask; one of this user's own that an older
// run made for this user alone is opened up so too.
TEST(ProgramLock, ItsFileIsMadeForEveryUserOfTheFolder) {
    struct Case {
        fs::perms folder;
        mode_t lock;
    };
    const mode_t umask_before = ::umask(077);
    for (const Case c : {Case{fs::perms::all, 0666}, Case{fs::perms(0775), 0664}, Case{fs::perms(0755), 0644}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.folder)));
        ProgramFolder folder;
        fs::permissions(folder.path(), c.folder);
        const fs::path file = folder.path() / ProgramLock::kFileName;
        {
            const ProgramLock lock(folder.path());
            EXPECT_EQ(lock.outcome(), ProgramLock::Outcome::Held) << lock.problem();
        }
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.lock);
        ::chmod(file.c_str(), 0600);
        const ProgramLock again(folder.path());
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.lock);
    }
    ::umask(umask_before);
}

// A lock file that this user may read but not write (another user's, in a folder both may
// write) locks all the same: the holder is found running.
TEST(ProgramLock, ALockFileThisUserMayOnlyReadStillFindsItsHolder) {
    const OtherUser user;
    if (!user.available()) GTEST_SKIP() << "a second user needs a test run as root";
    ProgramFolder folder;
    fs::permissions(folder.path(), fs::perms::all);
    const ProgramLock first(folder.path());
    ASSERT_EQ(first.outcome(), ProgramLock::Outcome::Held) << first.problem();
    ::chmod((folder.path() / ProgramLock::kFileName).c_str(), 0644);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(OtherUser::kGid) != 0 || ::setuid(OtherUser::kUid) != 0) ::_exit(2);
        const ProgramLock second(folder.path());
        ::_exit(second.outcome() == ProgramLock::Outcome::Running ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(ForwardRequest, TheListenerAnswersWhetherItCameForwardAndWithNoneThereIsNoAnswer) {
    ProgramFolder folder;
    EXPECT_FALSE(ask_running_program_forward(folder.path(), 200));
    ForwardListener listener(folder.path());
    ASSERT_GE(listener.fd(), 0) << listener.problem();
    // A program that is closing answers that its window does not come forward.
    for (const bool comes : {true, false}) {
        bool served = false;
        std::thread asker([&] { EXPECT_EQ(ask_running_program_forward(folder.path()), comes); });
        for (int i = 0; i < 100 && !served; ++i) {
            listener.serve_one([&] {
                served = true;
                return comes;
            });
            if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        asker.join();
        EXPECT_TRUE(served);
    }
}

class TwoPrograms : public ::testing::Test {
protected:
    ProgramFolder folder_;
};

TEST_F(TwoPrograms, ASecondStartSaysSoBringsTheFirstForwardAndChangesNothing) {
    ProgramRun first(folder_.path(), "boxes");
    ASSERT_TRUE(first.wait_for("driver: main window up")) << first.said();
    const auto before = folder_.snapshot();

    ProgramRun second(folder_.path(), "boxes");
    EXPECT_EQ(second.wait(std::chrono::seconds(60)), 0) << second.said();
    EXPECT_NE(second.said().find("TavrixPro: " + already_running_message(folder_.path(), true)), std::string::npos)
        << second.said();
    EXPECT_NE(second.said().find("driver: box: TavrixPro is already running"), std::string::npos) << second.said();
    EXPECT_EQ(changed_entries(before, folder_.snapshot()), std::vector<std::string>{});

    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0) << first.said();
}

// Another user starts the program in a folder that all may write, where the first user's
// program runs: that user's start finds it running, says so and ends without touching the
// folder; once it has ended, that user's start reaches its window.
TEST_F(TwoPrograms, AnotherUsersStartIsToldWhileTheFirstRunsAndWorksOnceItHasEnded) {
    const OtherUser user;
    if (!user.available()) GTEST_SKIP() << "a second user needs a test run as root";
    fs::permissions(folder_.path(), fs::perms::all);
    ProgramRun first(folder_.path(), "boxes");
    ASSERT_TRUE(first.wait_for("driver: main window up")) << first.said();
    const auto before = folder_.snapshot();

    // Told to end by the menu once its window is up, which it must not be while the first runs.
    {
        ProgramRun second(folder_.path(), "end:menu", &user);
        EXPECT_EQ(second.wait(std::chrono::seconds(60)), 0) << second.said();
        const std::string said = second.said();
        EXPECT_NE(said.find("driver: box: TavrixPro is already running in " + folder_.path().string()), std::string::npos)
            << said;
        EXPECT_EQ(said.find("driver: main window up"), std::string::npos) << said;
        EXPECT_EQ(changed_entries(before, folder_.snapshot()), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(user.home() / ".local" / "share" / "TavrixPro"));
    }
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0) << first.said();

    ProgramRun after(folder_.path(), "end:menu", &user);
    EXPECT_EQ(after.wait(), 0) << after.said();
    EXPECT_NE(after.said().find("driver: main window up"), std::string::npos) << after.said();
    EXPECT_EQ(after.said().find("does not start"), std::string::npos) << after.said();
}

// A lock file that another user's older run made for that user alone cannot be opened: the
// start says which file blocks it, whose it is and what to do, and does not run there.
TEST_F(TwoPrograms, ALockFileAnotherUserAloneMayOpenIsNamedWithItsOwner) {
    const OtherUser user;
    if (!user.available()) GTEST_SKIP() << "a second user needs a test run as root";
    fs::permissions(folder_.path(), fs::perms::all);
    const fs::path file = folder_.path() / ProgramLock::kFileName;
    { std::ofstream made(file); }
    ::chmod(file.c_str(), 0600);
    const auto before = folder_.snapshot();

    ProgramRun second(folder_.path(), "end:menu", &user);
    EXPECT_EQ(second.wait(std::chrono::seconds(60)), 1) << second.said();
    const std::string said = second.said();
    const std::string problem = file.string() + " cannot be opened: " + std::strerror(EACCES);
    EXPECT_NE(said.find("driver: box: " + lock_failed_message(folder_.path(), problem, "root")), std::string::npos) << said;
    EXPECT_NE(said.find("belongs to the user root"), std::string::npos) << said;
    EXPECT_EQ(said.find("driver: main window up"), std::string::npos) << said;
    EXPECT_EQ(changed_entries(before, folder_.snapshot()), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(user.home() / ".local" / "share" / "TavrixPro"));
}

TEST_F(TwoPrograms, TheLockOfAKilledProgramStopsNobody) {
    {
        ProgramRun killed(folder_.path(), "boxes");
        ASSERT_TRUE(killed.wait_for("driver: main window up")) << killed.said();
        killed.signal(SIGKILL);
        EXPECT_EQ(killed.wait(), 128 + SIGKILL);
    }
    ASSERT_TRUE(fs::exists(folder_.path() / ProgramLock::kFileName));
    ASSERT_TRUE(fs::exists(folder_.path() / ForwardListener::kSocketName));
    ProgramRun next(folder_.path(), "end:menu");
    EXPECT_EQ(next.wait(), 0) << next.said();
    EXPECT_NE(next.said().find("driver: step end:menu"), std::string::npos) << next.said();
    EXPECT_EQ(next.said().find("already running"), std::string::npos) << next.said();
}

}  // namespace
}  // namespace app::test

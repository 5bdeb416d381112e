// A folder several users share: every file one user's program makes there is readable by all
// and writable as the folder is, whatever the umask, so another user's program there saves
// its tests too; a file there that this user cannot rewrite (another user's, made before) is
// named at the start in one box, with its owner and what it stops.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/program_lock.h"
#include "app/shared_folder_files.h"
#include "app/tests/program_process.h"
#include "platform/component/class_registry.h"
#include "platform/mixer/sim/sim_mixer_state.h"
#include "programstate/thresholds_file.h"
#include "testrun/recording_mark.h"
#include "testrun/recording_name.h"

namespace app::test {
namespace {

// The programs this test starts make their files as a user who keeps files to themselves.
struct OwnUmask {
    mode_t before = ::umask(077);
    ~OwnUmask() { ::umask(before); }
};

mode_t mode_of(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(SharedFolder, EachUsersProgramSavesItsTestThereAndEveryFileMadeIsTheirsToRewrite) {
    const OtherUser user;
    if (!user.available()) GTEST_SKIP() << "a second user needs a test run as root";
    ProgramFolder folder;
    fs::permissions(folder.path(), fs::perms::all);
    const OwnUmask umask;

    ProgramRun first(folder.path(), "record,start,name:Ann call,stop,save:Ann,end:menu");
    ASSERT_EQ(first.wait(), 0) << first.said();
    for (const char* name : {testdb::kTestDatabaseFileName, programstate::kThresholdsFileName,
                             platform::mixer::sim::kSimMixerStateFileName, platform::component::kRegistrationFile,
                             ProgramLock::kFileName, "Ann call.WAV"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mode_of(folder.path() / name), 0666u);
    }

    ProgramRun second(folder.path(), "record,start,name:Bob call,stop,save:Bob,end:menu", &user);
    ASSERT_EQ(second.wait(), 0) << second.said();
    const std::string said = second.said();
    EXPECT_EQ(said.find("Cannot write"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot be written by you"), std::string::npos) << said;
    EXPECT_EQ(said.find("The test was not saved"), std::string::npos) << said;

    testdb::TestDatabase db;
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    std::vector<std::string> subjects;
    for (const testdb::TestRecord& r : db.slots())
        if (!r.Subject.empty()) subjects.push_back(r.Subject);
    // Each user's recording, entered as it was named, and each user's test.
    EXPECT_EQ(subjects, (std::vector<std::string>{(folder.path() / "Recording one.wav").string(),
                                                  (folder.path() / "Ann call.WAV").string(), "Ann",
                                                  (folder.path() / "Bob call.WAV").string(), "Bob"}));
}

// Files of the first user's that an older run made for that user alone: the other user's
// start names each, with its owner and what it stops, in one box; the first user's own next
// start opens them up to the folder.
TEST(SharedFolder, FilesAnotherUserMadeForThemselvesAreNamedInOneBoxAndTheirOwnersStartOpensThemUp) {
    const OtherUser user;
    if (!user.available()) GTEST_SKIP() << "a second user needs a test run as root";
    ProgramFolder folder;
    fs::permissions(folder.path(), fs::perms::all);
    const fs::path database = folder.path() / testdb::kTestDatabaseFileName;
    const fs::path list = folder.path() / "plan.ISL";
    std::ofstream(list) << "";
    for (const fs::path& p : {database, list}) ::chmod(p.c_str(), 0644);

    ProgramRun second(folder.path(), "end:menu", &user);
    ASSERT_EQ(second.wait(), 0) << second.said();
    const std::string said = second.said();
    const std::string box = "driver: box: These files in the program's folder " + folder.path().string() +
                            " cannot be written by you (the user nobody), so some work cannot be kept:\n"
                            "SubDB.ALD (the user root's): no test can be saved in the test database";
    EXPECT_NE(said.find(box), std::string::npos) << said;
    EXPECT_NE(said.find("\nplan.ISL (the user root's): an issue list cannot be saved under this name."), std::string::npos)
        << said;
    EXPECT_EQ(said.find("driver: box: These files", said.find(box) + 1), std::string::npos) << said;  // one box

    ProgramRun owner(folder.path(), "end:menu");
    ASSERT_EQ(owner.wait(), 0) << owner.said();
    EXPECT_EQ(owner.said().find("cannot be written by you"), std::string::npos) << owner.said();
    EXPECT_EQ(mode_of(database), 0666u);
    EXPECT_EQ(mode_of(list), 0666u);
}

// What another user finds, looked at in a process of that user's: a file that user may not
// write, and in a folder with the sticky bit one that only its owner may replace, with its
// owner; that user's own files and files that are not the program's are not named.
TEST(SharedFolder, TheStartNamesFilesThisUserMayNotWriteOrInAStickyFolderNotReplace) {
    const OtherUser user;
    if (!user.available()) GTEST_SKIP() << "a second user needs a test run as root";
    platform::audio::test::TempDir folder("qv_shared_");
    ::chmod(folder.path().c_str(), 01777);
    const auto put = [&](const char* name, mode_t mode, bool theirs) {
        const fs::path p = folder.path() / name;
        std::ofstream(p) << "x";
        ::chmod(p.c_str(), mode);
        if (theirs) [[maybe_unused]] const int rc = ::chown(p.c_str(), OtherUser::kUid, OtherUser::kGid);
    };
    put(testdb::kTestDatabaseFileName, 0666, false);  // writable, but not theirs to replace
    put("TVX.INI", 0644, false);
    put("mine.RTF", 0600, true);
    put("notes.txt", 0644, false);

    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipe_fds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(OtherUser::kGid) != 0 || ::setuid(OtherUser::kUid) != 0) ::_exit(2);
        std::string out;
        for (const UnwritableFile& f : check_program_files(folder.path()))
            out += f.path.filename().string() + " " + f.owner + (f.replace_refused ? " replace" : "") + "\n";
        out += unwritable_files_message(folder.path(), check_program_files(folder.path()));
        [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(said.substr(0, said.find("These files")), "SubDB.ALD root replace\nTVX.INI root\n");
    EXPECT_NE(said.find("SubDB.ALD (the user root's, which only its owner may replace here): no test can be saved"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("TVX.INI (the user root's): the settings"), std::string::npos) << said;
    EXPECT_NE(said.find("the folder's owner clears its sticky bit (chmod o-t)"), std::string::npos) << said;
    EXPECT_EQ(mode_of(folder.path() / "mine.RTF"), 0666u);  // that user's own, opened up
}


// Another user's temporary recording with its mark is kept under a name of its own by the
// start itself, so it stops nothing and is not named; in a sticky folder it stays, and is.
TEST(SharedFolder, AnotherUsersUnfinishedRecordingIsNamedOnlyWhereTheStartCannotMoveItAway) {
    const OtherUser user;
    if (!user.available()) GTEST_SKIP() << "a second user needs a test run as root";
    for (const mode_t folder_mode : {0777, 01777}) {
        platform::audio::test::TempDir folder("qv_shared_");
        ::chmod(folder.path().c_str(), folder_mode);
        const fs::path recording = folder.path() / testrun::kTempRecordingName;
        std::ofstream(recording) << "x";
        ::chmod(recording.c_str(), 0644);
        testrun::mark_recording(recording, "01 Jan 2026, 10:00:00");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(OtherUser::kGid) != 0 || ::setuid(OtherUser::kUid) != 0) ::_exit(2);
            ::_exit(check_program_files(folder.path()).size() == (folder_mode & S_ISVTX ? 1u : 0u) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::oct << folder_mode << " " << status;
    }
}

}  // namespace
}  // namespace app::test

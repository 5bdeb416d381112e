// A folder several users share: every file one user's program makes there is readable by all
// and writable as the folder is, whatever the umask, so another user's program there saves
// its tests too; a file there that this user cannot rewrite (another user's, made before) is
// named at the start in one box, with its owner and what it stops.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "app/program_lock.h"
#include "app/tests/program_process.h"
#include "platform/component/class_registry.h"
#include "platform/mixer/sim/sim_mixer_state.h"
#include "programstate/thresholds_file.h"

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

}  // namespace
}  // namespace app::test

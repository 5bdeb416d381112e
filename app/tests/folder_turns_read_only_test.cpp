// The program's folder is chosen once, at the start. A real TavrixPro run by a second user in
// a folder of that user's own: the folder turns read-only (the test, another user, takes
// the write right away) during a test, whose save then fails, is told, and stays in memory;
// with the folder writable again, EXIT writes it into the folder's SubDB.ALD, and nothing
// went to a second folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "app/tests/program_process.h"

namespace app::test {
namespace {

TEST(FolderTurnsReadOnly, ATestSavedMeanwhileGoesIntoTheFoldersDatabaseAtTheEnd) {
    const OtherUser user;
    if (!user.available()) GTEST_SKIP() << "a second user needs a test run as root";
    ProgramFolder folder;
    user.give(folder.path());
    const fs::path read_only = user.home() / "read-only", writable = user.home() / "writable";
    ProgramRun run(folder.path(), "start,await:" + read_only.string() + ",stop,save:Ann,await:" + writable.string() +
                                      ",end:exit",
                   &user);
    ASSERT_TRUE(run.wait_for("driver: awaiting " + read_only.string())) << run.said();
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    std::ofstream{read_only};
    ASSERT_TRUE(run.wait_for("driver: awaiting " + writable.string())) << run.said();
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    std::ofstream{writable};
    EXPECT_EQ(run.wait(), 0) << run.said();

    const std::string said = run.said();
    EXPECT_NE(said.find("driver: box: The test database could not be written: "), std::string::npos) << said;
    testdb::TestDatabase db;
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    EXPECT_EQ(db[1].Subject, (folder.path() / "Recording one.wav").string());
    EXPECT_EQ(db[2].Subject, "Ann");
    EXPECT_FALSE(fs::exists(user.home() / ".local" / "share" / "TavrixPro")) << "a second folder";
}

}  // namespace
}  // namespace app::test

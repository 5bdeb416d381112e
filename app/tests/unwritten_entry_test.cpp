// A recorded test on a full disk in a real TavrixPro: the recording is named, its database
// entry cannot be written and is kept in memory; space is freed and SIGTERM ends the program,
// whose end writes the entry into SubDB.ALD.
#include <gtest/gtest.h>

#include "app/tests/program_process.h"

namespace app::test {
namespace {

TEST(UnwrittenEntry, ARecordingNamedOnAFullDiskIsInTheDatabaseOnceSpaceIsFreedAndTheProgramIsTerminated) {
    ProgramFolder folder("1m");
    if (!folder.on_own_disk()) GTEST_SKIP() << "no mount namespace with a tmpfs here";
    ProgramRun run(folder.path(), "fill:8192,record,start,name:Call.wav,stop");
    ASSERT_TRUE(run.wait_for("driver: box: The test database could not be written: ")) << run.said();
    EXPECT_NE(run.said().find("Disk Full! Recording aborted."), std::string::npos) << run.said();
    const fs::path named = folder.path() / "Call.wav";
    ASSERT_TRUE(fs::exists(named));
    testdb::TestDatabase db;
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    ASSERT_TRUE(db[2].is_free());

    fs::remove(folder.path() / "filler");
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(), 0) << run.said();
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    EXPECT_EQ(db[1].Subject, (folder.path() / "Recording one.wav").string());
    EXPECT_EQ(db[2].Subject, named.string());
    EXPECT_TRUE(db[2].is_recording());
    EXPECT_EQ(run.said().find("failed:"), std::string::npos) << run.said();
    // In the file: no mark is left for a later start to enter it again.
    for (const fs::directory_entry& e : fs::directory_iterator(folder.path()))
        EXPECT_FALSE(e.path().filename().string().ends_with(".open")) << e.path();
}

// A test saved on a full disk is kept in memory; space is freed and the panel's Save is
// pressed again: the test is in the file once.
TEST(UnwrittenEntry, ATestSavedAgainOnceSpaceIsFreedIsInTheDatabaseOnce) {
    ProgramFolder folder("1m");
    if (!folder.on_own_disk()) GTEST_SKIP() << "no mount namespace with a tmpfs here";
    const fs::path freed = folder.path().parent_path() / (folder.path().filename().string() + "_freed");
    ProgramRun run(folder.path(), "start,stop,fill:0,save:Ann,await:" + freed.string() + ",save:Ann,end:term");
    ASSERT_TRUE(run.wait_for("driver: box: The test database could not be written: ")) << run.said();
    ASSERT_TRUE(run.wait_for("driver: awaiting ")) << run.said();
    testdb::TestDatabase db;
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    ASSERT_TRUE(db[2].is_free());

    fs::remove(folder.path() / "filler");
    std::ofstream{freed};
    EXPECT_EQ(run.wait(), 0) << run.said();
    fs::remove(freed);
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    EXPECT_EQ(db[2].Subject, "Ann");
    EXPECT_FALSE(db[2].is_recording());
    EXPECT_TRUE(db[3].is_free());
    EXPECT_EQ(run.said().find("as the program ends"), std::string::npos) << run.said();
}

// The disk stays full: the end's last write fails too, and one note names what is lost, by
// whichever road the program ends: in a box on the user's roads, on the error stream on all
// (a signal's end waits for no box).
class LostAtTheEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(LostAtTheEnd, OneNoteNamesWhatIsLost) {
    ProgramFolder folder("1m");
    if (!folder.on_own_disk()) GTEST_SKIP() << "no mount namespace with a tmpfs here";
    ProgramRun run(folder.path(), std::string("fill:8192,record,start,name:Call.wav,stop,") + GetParam());
    EXPECT_EQ(run.wait(), 0) << run.said();
    const std::string said = run.said();
    const auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) ++n;
        return n;
    };
    const std::string lost = "The test database could not be written as the program ends";
    EXPECT_EQ(count("TavrixPro: " + lost), 1u) << said;
    EXPECT_EQ(count("driver: box: " + lost), std::string(GetParam()) == "end:term" ? 0u : 1u) << said;
    EXPECT_NE(said.find((folder.path() / "Call.wav").string()), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, LostAtTheEnd, ::testing::Values("end:term", "end:exit", "end:menu", "end:close"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param).substr(4); });

}  // namespace
}  // namespace app::test

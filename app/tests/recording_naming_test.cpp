// A real TavrixPro naming its recordings: a recording whose name the folder refused and
// whose naming the user then cancelled is not recorded over by the next recorded test,
// which keeps it beside itself, enters it and says so; and each naming dialog opens in the
// folder in use, whatever folder the last recording was named into; a box refusing a name is
// on the error stream.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "app/tests/program_process.h"

namespace app::test {
namespace {

// What the box said after prefix, up to the closing quote.
std::string quoted_after(const std::string& said, const std::string& prefix) {
    const size_t at = said.find(prefix);
    if (at == std::string::npos) return {};
    const size_t from = at + prefix.size();
    return said.substr(from, said.find('"', from) - from);
}

TEST(RecordingNaming, ARecordingWhoseNameTheFolderRefusedIsKeptByTheNextRecordedTest) {
    const OtherUser user;
    if (!user.available()) GTEST_SKIP() << "a second user needs a test run as root";
    ProgramFolder folder;
    user.give(folder.path());
    const fs::path temp = folder.path() / "Temp.wav";
    const fs::path read_only = user.home() / "read-only", writable = user.home() / "writable";
    // The first naming is refused by the read-only folder and then cancelled; the next test
    // is recorded (the first press of START after a test is its reset) and named.
    ProgramRun run(folder.path(),
                   "record,start,await:" + read_only.string() + ",name:rw2rec.wav|-,stop,await:" + writable.string() +
                       ",name:second.wav,start,start,stop,play:2,end:menu",
                   &user);
    ASSERT_TRUE(run.wait_for("driver: awaiting " + read_only.string())) << run.said();
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    std::ofstream{read_only};
    ASSERT_TRUE(run.wait_for("driver: awaiting " + writable.string())) << run.said();
    const std::string recorded = slurp(temp);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    std::ofstream{writable};
    EXPECT_EQ(run.wait(), 0) << run.said();

    const std::string said = run.said();
    EXPECT_NE(said.find("rw2rec.wav: Permission denied"), std::string::npos) << said;
    EXPECT_NE(said.find("driver: save dialog: Cancel"), std::string::npos) << said;
    const fs::path kept =
        quoted_after(said, "driver: box: The last test's recording was not named, and this test records where it is. "
                           "That recording is kept as \"");
    ASSERT_FALSE(kept.empty()) << said;
    EXPECT_EQ(kept.parent_path(), folder.path());
    EXPECT_TRUE(kept.filename().string().starts_with("Unfinished recording ")) << kept;
    ASSERT_GT(recorded.size(), 46u);
    EXPECT_TRUE(slurp(kept) == recorded) << "the kept recording is not the one recorded";
    testdb::TestDatabase db;
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    EXPECT_EQ(db[2].Subject, kept.string());
    EXPECT_TRUE(db[2].is_recording());
    EXPECT_EQ(db[3].Subject, (folder.path() / "second.wav").string());
    EXPECT_NE(said.find("driver: play: Stop"), std::string::npos) << said;
    EXPECT_EQ(said.find("failed"), std::string::npos) << said;
}

TEST(RecordingNaming, EachNamingDialogOpensInTheFolderInUse) {
    ProgramFolder folder;
    fs::create_directory(folder.path() / "calls");
    // The first recording is named into a folder of the user's choice; the second gets a
    // plain name typed into the dialog.
    ProgramRun run(folder.path(), "record,start,name:calls/first,stop,name:=inp2,start,start,stop,end:menu");
    EXPECT_EQ(run.wait(), 0) << run.said();
    const std::string said = run.said();
    EXPECT_TRUE(fs::exists(folder.path() / "calls" / "first.WAV")) << said;
    EXPECT_TRUE(fs::exists(folder.path() / "inp2.WAV")) << said;
    EXPECT_FALSE(fs::exists(folder.path() / "calls" / "inp2.WAV"));
    const std::string in_use = "driver: save dialog in " + folder.path().string() + "\n";
    const size_t first = said.find(in_use);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_NE(said.find(in_use, first + 1), std::string::npos) << said;
}

// The box refusing a name in the naming goes to the error stream, as every box does.
TEST(RecordingNaming, TheBoxRefusingANameIsOnTheErrorStream) {
    ProgramFolder folder;
    ProgramRun run(folder.path(), "record,start,name:Temp.wav|-,stop,end:menu");
    EXPECT_EQ(run.wait(), 0) << run.said();
    const std::string said = run.said();
    const std::string box = "This name is kept for the program's own files. Please choose another name "
                            "(the recording's own temporary name)";
    EXPECT_NE(said.find("driver: box: " + box), std::string::npos) << said;
    EXPECT_NE(said.find("TavrixPro: " + box), std::string::npos) << said;
}

}  // namespace
}  // namespace app::test

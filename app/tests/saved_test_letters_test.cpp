// A real TavrixPro in code page 1252 saves a test whose issue list holds a Cyrillic name: the
// letters the code page cannot hold are stored as "?", the box names them, field by field
// (the issue and the report that quotes it), and the test is in SubDB.ALD.
#include <gtest/gtest.h>

#include "app/tests/program_process.h"

namespace app::test {
namespace {

TEST(SavedTestLetters, ATestWhoseIssueTheCodePageCannotHoldIsSavedWithQuestionMarksAndTheBoxNamesThem) {
    ProgramFolder folder;
    const std::string zhukova = "\xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2\xD0\xB0";
    ProgramRun run(folder.path(), "issues,issue:" + zhukova + " question,start,stop,save:Ann,end:term");
    EXPECT_EQ(run.wait(), 0) << run.said();
    const std::string said = run.said();
    const std::string box = "driver: box: The test is stored with \"?\" in place of the letters that the code page of "
                            "the program's files (1252) cannot hold: ";
    const size_t at = said.find(box);
    ASSERT_NE(at, std::string::npos) << said;
    const std::string letters = "\"\xD0\x96\", \"\xD1\x83\", \"\xD0\xBA\", \"\xD0\xBE\", \"\xD0\xB2\", \"\xD0\xB0\"";
    const std::string named = said.substr(at + box.size(), said.find('\n', at) - at - box.size());
    EXPECT_NE(named.find("the issue grid cell (1, 0): " + letters), std::string::npos) << named;
    EXPECT_NE(named.find("the report: " + letters), std::string::npos) << named;
    EXPECT_EQ(said.find("The test was not saved"), std::string::npos) << said;

    testdb::TestDatabase db;
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    EXPECT_EQ(db[2].Subject, "Ann");
    EXPECT_EQ(db[2].IssueCells(1, 0), "?????? question");
    EXPECT_NE(db[2].Profile.find("?????? question"), std::string::npos) << db[2].Profile;
}

}  // namespace
}  // namespace app::test

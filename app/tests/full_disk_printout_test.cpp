// A real TavrixPro on a full disk: the report's and the notes' printouts are refused with the
// system's reason and leave no file; the message editor's refused Close & Save is told on the
// error stream, and the editor can still be closed, losing the edits.
#include <gtest/gtest.h>

#include "app/tests/program_process.h"

namespace app::test {
namespace {

// The entries of the folder whose names hold the text.
std::vector<std::string> entries_with(const fs::path& folder, const std::string& text) {
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(text) != std::string::npos) found.push_back(e.path().filename());
    return found;
}

TEST(FullDisk, APrintoutThatCannotBeWrittenIsToldAsFailedAndLeavesNoFile) {
    ProgramFolder folder("1m");
    if (!folder.on_own_disk()) GTEST_SKIP() << "no mount namespace with a tmpfs here";
    // A test ended shows its report.
    ProgramRun run(folder.path(), "start,stop,fill:0,print-report,notes,print-notes");
    const std::string cannot_write = "Cannot write " + (folder.path() / "Printout ").string();
    for (const std::string failed : {"The report could not be printed: ", "The notes could not be printed: "}) {
        ASSERT_TRUE(run.wait_for("driver: box: " + failed + cannot_write)) << run.said();
        EXPECT_NE(run.said().find("TavrixPro: " + failed + cannot_write), std::string::npos) << run.said();
    }
    EXPECT_NE(run.said().find(".pdf: No space left on device"), std::string::npos) << run.said();
    EXPECT_EQ(run.said().find("saved as a PDF file"), std::string::npos) << run.said();
    EXPECT_EQ(run.said().find("went to a PDF file"), std::string::npos) << run.said();
    EXPECT_EQ(entries_with(folder.path(), "Printout"), std::vector<std::string>{});

    fs::remove(folder.path() / "filler");
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(), 0) << run.said();
    EXPECT_EQ(entries_with(folder.path(), "Printout"), std::vector<std::string>{});
}

TEST(FullDisk, TheMessageEditorsRefusedSaveIsToldAndTheEditorClosesLosingTheEdits) {
    ProgramFolder folder("1m");
    if (!folder.on_own_disk()) GTEST_SKIP() << "no mount namespace with a tmpfs here";
    // The first refused save keeps the editor open (No, the box's default); the second is
    // answered Yes.
    ProgramRun run(folder.path(), "fill:0,messages,save-messages,answer:Yes,save-messages");
    ASSERT_TRUE(run.wait_for("driver: message editor closed")) << run.said();
    const std::string said = run.said();
    const std::string refused = "The message table could not be saved to TVXcol.INI (Cannot write " +
                                (folder.path() / "TVXcol.INI").string() + ": No space left on device).";
    const size_t first_box = said.find("driver: box: " + refused);
    ASSERT_NE(first_box, std::string::npos) << said;
    EXPECT_NE(said.find("Close the editor without saving?", first_box), std::string::npos) << said;
    EXPECT_NE(said.find("the edits are lost", first_box), std::string::npos) << said;
    const size_t still_open = said.find("driver: message editor open", first_box);
    ASSERT_NE(still_open, std::string::npos) << said;
    EXPECT_NE(said.find("TavrixPro: " + refused), std::string::npos) << said;
    EXPECT_NE(said.find("driver: box: " + refused, still_open), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(folder.path() / "TVXcol.INI"));

    fs::remove(folder.path() / "filler");
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(), 0) << run.said();
}

}  // namespace
}  // namespace app::test

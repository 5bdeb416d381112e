// A recording that a real TavrixPro could not enter in the test database before it ended
// is entered by the next start, which says so, and plays: one whose naming dialog was still
// open when a signal ended the program, one whose naming dialog the window manager closed
// before the main window (as a desktop's log-out closes them), and one named on a full disk
// whose entry the end could not write either.
#include <gtest/gtest.h>

#include <regex>

#include "app/tests/program_process.h"
#include "app/tests/x_server.h"

namespace app::test {
namespace {

// What the start after such a run finds: the box naming the recording, the recording in
// slot 2 of the database, and the player playing it.
fs::path entered_by_the_next_start(const ProgramFolder& folder, const std::string& told_before_path) {
    ProgramRun next(folder.path(), "play:2,end:menu");
    EXPECT_EQ(next.wait(), 0) << next.said();
    const std::string said = next.said();
    const size_t at = said.find(told_before_path);
    EXPECT_NE(at, std::string::npos) << said;
    if (at == std::string::npos) return {};
    const size_t from = at + told_before_path.size();
    const fs::path recording = said.substr(from, said.find('"', from) - from);
    EXPECT_NE(said.find("It is entered in the test database under \"Recordings\"", from), std::string::npos) << said;
    testdb::TestDatabase db;
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    EXPECT_EQ(db[2].Subject, recording.string());
    EXPECT_TRUE(db[2].is_recording());
    EXPECT_TRUE(db[3].is_free());
    EXPECT_NE(said.find("driver: play: Stop"), std::string::npos) << said;
    EXPECT_EQ(said.find("failed"), std::string::npos) << said;
    // Entered: no mark is left to enter it again.
    for (const fs::directory_entry& e : fs::directory_iterator(folder.path()))
        EXPECT_FALSE(e.path().filename().string().ends_with(".open")) << e.path();
    return recording;
}

TEST(UnenteredRecording, ASignalWhileTheNamingDialogWaitsKeepsTheRecordingForTheNextStart) {
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        ProgramFolder folder;
        const fs::path temp = folder.path() / "Temp.wav";
        std::string recorded;
        {
            ProgramRun run(folder.path(), "record,start,stop");
            ASSERT_TRUE(run.wait_for("driver: save dialog up")) << run.said();
            recorded = slurp(temp);
            run.signal(sig);
            EXPECT_EQ(run.wait(), 0) << run.said();
            EXPECT_EQ(run.said().find("keeps its temporary name until the next recorded test"), std::string::npos)
                << run.said();
        }
        ASSERT_GT(recorded.size(), 46u);
        const fs::path kept = entered_by_the_next_start(
            folder, "driver: box: The program ended last time before a recorded test's recording was named. That recording is kept as \"");
        EXPECT_EQ(kept.parent_path(), folder.path());
        EXPECT_TRUE(kept.filename().string().starts_with("Unfinished recording ")) << kept;
        EXPECT_EQ(slurp(kept), recorded);
        EXPECT_FALSE(fs::exists(temp));
    }
}

// A log-out on a desktop that closes the windows one by one: the window manager closes the
// naming dialog (no Cancel of the user's: the recording keeps its mark), then
// the main window. The next start keeps the recording as after a signal.
TEST(UnenteredRecording, ALogOutClosingTheNamingDialogThenTheMainWindowKeepsTheRecordingForTheNextStart) {
    XServer x;
    if (!x.running()) GTEST_SKIP() << x.why_not();
    const WindowManager wm(x);
    if (!wm.running()) GTEST_SKIP() << "openbox did not start (is the package openbox installed?)";
    ProgramFolder folder;
    const fs::path temp = folder.path() / "Temp.wav";
    std::string recorded;
    {
        const OnXServer on_x(x);
        ProgramRun run(folder.path(), "record,start,stop");
        ASSERT_TRUE(run.wait_for("driver: save dialog up")) << run.said();
        std::smatch windows;
        const std::string said = run.said();
        ASSERT_TRUE(std::regex_search(said, windows,
                                      std::regex(R"(save dialog up \| dialog window (0x[0-9a-f]+) \| main window (0x[0-9a-f]+))")))
            << said;
        recorded = slurp(temp);
        // The window manager's close (openbox's Alt+F4) of the window once it is in front.
        const auto close_window = [&](const std::string& id) {
            return x.run({"timeout", "60", "xdotool", "windowactivate", "--sync", std::to_string(std::stoul(id, nullptr, 16)),
                          "key", "alt+F4"});
        };
        const auto [told, closed] = close_window(windows[1].str());
        ASSERT_TRUE(closed) << told;
        ASSERT_TRUE(run.wait_for("The recording keeps its temporary name for now")) << run.said();
        EXPECT_TRUE(fs::exists(folder.path() / "Temp.wav.open"));
        const auto [told_main, closed_main] = close_window(windows[2].str());
        EXPECT_TRUE(closed_main) << told_main;
        EXPECT_EQ(run.wait(), 0) << run.said();
    }
    ASSERT_GT(recorded.size(), 46u);
    const fs::path kept = entered_by_the_next_start(
        folder, "driver: box: The program ended last time before a recorded test's recording was named. That recording is kept as \"");
    EXPECT_TRUE(kept.filename().string().starts_with("Unfinished recording ")) << kept;
    EXPECT_TRUE(slurp(kept) == recorded) << "the kept recording is not the one recorded";
    EXPECT_FALSE(fs::exists(temp));
}

TEST(UnenteredRecording, ARecordingNamedOnAFullDiskThatStaysFullToTheEndIsEnteredOnceSpaceIsFreed) {
    ProgramFolder folder("1m");
    if (!folder.on_own_disk()) GTEST_SKIP() << "no mount namespace with a tmpfs here";
    const fs::path named = folder.path() / "Call.wav";
    {
        ProgramRun run(folder.path(), "fill:8192,record,start,name:Call.wav,stop,end:menu");
        EXPECT_EQ(run.wait(), 0) << run.said();
        const std::string said = run.said();
        // The end's box names the recording among those the next start enters, not as lost.
        const size_t end_box = said.find("driver: box: The test database could not be written as the program ends: ");
        ASSERT_NE(end_box, std::string::npos) << said;
        const std::string box = said.substr(end_box, said.find("driver:", end_box + 1) - end_box);
        EXPECT_EQ(box.find("lost now"), std::string::npos) << box;
        EXPECT_NE(box.find("the next start enters them:\n- the recording " + named.string()), std::string::npos) << box;
    }
    ASSERT_TRUE(fs::exists(named));
    testdb::TestDatabase db;
    db.load(folder.path() / testdb::kTestDatabaseFileName);
    ASSERT_TRUE(db[2].is_free());

    fs::remove(folder.path() / "filler");
    EXPECT_EQ(entered_by_the_next_start(folder, "driver: box: The recording \""), named);
}

}  // namespace
}  // namespace app::test

// Start-up boxes on a real X server without a window manager: after a recorded test was
// killed, the next start's box about the kept recording stands above the main window, so a
// user sees it and clicks its button, and then the window's menu opens to a click; the text
// table's "ERROR:" box, asked for before the window is up, stands above it too. Every click
// goes through the X server, where it lands on whatever window is on top.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>

#include "app/tests/program_process.h"
#include "app/tests/x_server.h"

namespace app::test {
namespace {

// Waits until the recording holds more than its header and one capture buffer.
bool recording_grows(const fs::path& file) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        std::error_code ec;
        if (fs::file_size(file, ec) > 46 + 2 * 22000 && !ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::smatch find(const std::string& said, const std::string& pattern) {
    std::smatch m;
    std::regex_search(said, m, std::regex(pattern));
    return m;
}

// The box and the main window that the driver reported: the box is the window's child and
// stands above it in the server's stacking order. Gives the box's text and its button.
struct BoxSeen {
    std::string text, button_x, button_y;
};
std::optional<BoxSeen> box_above_main_window(const XServer& x, const std::string& said) {
    const std::smatch main = find(said, R"(driver: main window up: window (0x[0-9a-f]+))");
    const std::smatch box =
        find(said, R"(driver: box up: ([^|]*) \| button at (-?\d+),(-?\d+) \| box window (0x[0-9a-f]+) \| parent window (\S+))");
    if (main.empty() || box.empty()) {
        ADD_FAILURE() << said;
        return std::nullopt;
    }
    EXPECT_EQ(box[5].str(), main[1].str()) << "the box's parent is the main window";
    const std::vector<std::string> order = x.stacking();
    const auto at = [&](const std::string& id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    const std::string tree = x.run({"xwininfo", "-root", "-tree"}).first;
    EXPECT_LT(at(main[1]), std::ssize(order)) << tree;
    EXPECT_LT(at(box[4]), std::ssize(order)) << tree;
    EXPECT_LT(at(box[4]), at(main[1])) << tree;
    return BoxSeen{box[1].str(), box[2].str(), box[3].str()};
}

TEST(StartUpBox, AfterAKilledRecordedTestTheKeptRecordingsBoxStandsAboveTheMainWindow) {
    XServer x;
    if (!x.running()) GTEST_SKIP() << x.why_not();
    ProgramFolder folder;
    {
        ProgramRun run(folder.path(), "record,start");
        ASSERT_TRUE(run.wait_for("driver: step start")) << run.said();
        ASSERT_TRUE(recording_grows(folder.path() / "Temp.wav")) << run.said();
        run.signal(SIGKILL);
        ASSERT_EQ(run.wait(), 128 + SIGKILL);
    }

    const OnXServer on_x(x);
    ProgramRun next(folder.path(), "x-user");
    ASSERT_TRUE(next.wait_for("driver: main window up")) << next.said();
    ASSERT_TRUE(next.wait_for("driver: box up")) << next.said();
    std::string said = next.said();
    const std::optional<BoxSeen> box = box_above_main_window(x, said);
    ASSERT_TRUE(box);
    EXPECT_NE(box->text.find("That recording is kept as"), std::string::npos) << said;

    // A click on its button, where a user sees it, closes it.
    ASSERT_TRUE(x.run({"xdotool", "mousemove", box->button_x, box->button_y, "click", "1"}).second);
    ASSERT_TRUE(next.wait_for("driver: box gone")) << next.said();
    ASSERT_TRUE(next.wait_for("driver: menu at")) << next.said();
    said = next.said();
    const std::smatch menu = find(said, R"(driver: menu at (-?\d+),(-?\d+))");
    ASSERT_FALSE(menu.empty()) << said;
    ASSERT_TRUE(x.run({"xdotool", "mousemove", menu[1].str(), menu[2].str(), "click", "1"}).second);
    EXPECT_TRUE(next.wait_for("driver: menu open")) << next.said();
    x.run({"xdotool", "key", "Escape"});

    next.signal(SIGTERM);
    EXPECT_EQ(next.wait(), 0) << next.said();
    EXPECT_FALSE(fs::exists(folder.path() / "Temp.wav"));
}

// A text table in the program's folder that cannot be read: its "ERROR:" box, asked for in
// the main window's hidden load, waits for the window and stands above it, and closes to a
// click where a user sees it.
TEST(StartUpBox, TheTextTablesErrorBoxStandsAboveTheMainWindow) {
    XServer x;
    if (!x.running()) GTEST_SKIP() << x.why_not();
    ProgramFolder folder;
    fs::remove(folder.path() / "TVP_LOCAL.loc");  // a link to the build's table
    std::ofstream(folder.path() / "TVP_LOCAL.loc") << "cut";

    const OnXServer on_x(x);
    ProgramRun run(folder.path(), "x-user");
    ASSERT_TRUE(run.wait_for("driver: box up")) << run.said();
    ASSERT_TRUE(run.wait_for("driver: main window up")) << run.said();
    const std::string said = run.said();
    // The box came once the window was up, not over the splash before it.
    EXPECT_LT(said.find("driver: main window up"), said.find("driver: box up")) << said;
    const std::optional<BoxSeen> box = box_above_main_window(x, said);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.starts_with("ERROR:")) << said;

    ASSERT_TRUE(x.run({"xdotool", "mousemove", box->button_x, box->button_y, "click", "1"}).second);
    EXPECT_TRUE(run.wait_for("driver: box gone")) << run.said();

    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(), 0) << run.said();
}

}  // namespace
}  // namespace app::test

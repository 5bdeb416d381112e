// The splash on a real X server with a window manager (openbox): with no caption and no
// control box it has no title bar and no window manager's controls, so the window is its whole
// 4275 x 2820 twips (285 x 188 pixels) on the screen; the window manager's close (Alt+F4)
// just after the start, before the main window has loaded, is refused, as the splash takes
// no input, and the main window comes up. A signal while the splash shows still ends the
// program, once start-up is done.
#include <gtest/gtest.h>

#include <regex>

#include "app/tests/program_process.h"
#include "app/tests/x_server.h"

namespace app::test {
namespace {

TEST(SplashOnAWindowManager, HasNoTitleBarAndAWindowManagersCloseAtTheStartStillEndsInTheMainWindow) {
    XServer x;
    if (!x.running()) GTEST_SKIP() << x.why_not();
    const WindowManager wm(x);
    if (!wm.running()) GTEST_SKIP() << "openbox did not start (is the package openbox installed?)";
    ProgramFolder folder;
    const OnXServer on_x(x);
    ProgramRun run(folder.path(), "x-user");
    ASSERT_TRUE(run.wait_for("driver: splash up: window ")) << run.said();
    const std::string said = run.said();
    std::smatch splash;
    ASSERT_TRUE(std::regex_search(said, splash, std::regex(R"(driver: splash up: window (0x[0-9a-f]+))"))) << said;
    const std::string id = std::to_string(std::stoul(splash[1].str(), nullptr, 16));

    // At once: the main window loads at the movie's frame 15, a second and more from now.
    const auto [told, closed] = x.run({"timeout", "60", "xdotool", "windowactivate", "--sync", id, "key", "alt+F4"});
    ASSERT_TRUE(closed) << told;
    ASSERT_TRUE(run.wait_for("driver: splash asked to close: ")) << run.said();
    EXPECT_NE(run.said().find("driver: splash asked to close: still up"), std::string::npos) << run.said();

    // The frame the window manager gave it, once it has framed it: none.
    std::string extents;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((extents = x.run({"xprop", "-id", id, "_NET_FRAME_EXTENTS"}).first).find(" = ") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(extents.find("= 0, 0, 0, 0"), std::string::npos) << extents;
    const std::string frame = x.run({"xwininfo", "-id", id, "-frame"}).first;
    EXPECT_NE(frame.find("Width: 285\n"), std::string::npos) << frame;
    EXPECT_NE(frame.find("Height: 188\n"), std::string::npos) << frame;

    EXPECT_TRUE(run.wait_for("driver: main window up")) << run.said();
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(), 0) << run.said();
}

TEST(SplashEnd, ASignalWhileTheSplashShowsEndsTheProgram) {
    ProgramFolder folder;
    ProgramRun run(folder.path(), "x-user");
    ASSERT_TRUE(run.wait_for("driver: splash up: window ")) << run.said();
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(), 0) << run.said();
    EXPECT_NE(run.said().find("asked to end"), std::string::npos) << run.said();
}

}  // namespace
}  // namespace app::test

/*
 * Checks the tray icon, the movie, the web browser and window placement without a real desktop,
 * network or screen. Tray and movie tests share a fixture that installs a fake event loop, and
 * they move its clock themselves, so flashing and playback can be checked at exact times without
 * waiting. The browser tests play the part of the view by reporting loads and failures, and the
 * placement tests compare plain coordinates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/fake_tray_service.h"
#include "platform/ui/form.h"
#include "platform/ui/movie.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/web.h"
#include "platform/ui/window_placement.h"

namespace platform::ui {
namespace {

using platform::basic::testing::error_of;

struct WithLoop : ::testing::Test {
    FakeEventLoop loop;
    // The fixture is built before the test body and destroyed after it, so the loop is in place
    // for the whole life of the controls made there. The pointer is reset before the member it
    // refers to goes away.
    WithLoop() { set_event_loop(&loop); }
    ~WithLoop() override { set_event_loop(nullptr); }
};

using TrayIconTest = WithLoop;
using MovieTest = WithLoop;

TEST_F(TrayIconTest, FlashesAtItsIntervalOnlyWhileEnabled) {
    TrayIcon tray;
    tray.Icon = "icon.png";
    tray.FlashIcon = "flash.png";
    std::vector<std::string> shown;
    tray.Changed.connect([&](const char* what) {
        if (std::string(what) == "Picture") shown.push_back(tray.current_picture());
    });
    loop.advance(5000);
    EXPECT_TRUE(shown.empty());
    tray.FlashEnabled = true;  // the test starts
    // Two swaps fit into 2999 ms, and the one millisecond after that brings the third.
    loop.advance(2999);
    EXPECT_EQ(shown, (std::vector<std::string>{"flash.png", "icon.png"}));
    loop.advance(1);
    tray.FlashEnabled = false;  // the test ends on the flash picture: back to the icon
    EXPECT_EQ(shown.back(), "icon.png");
    EXPECT_FALSE(tray.showing_flash());
    // Counted after the switch back to the icon, so the check below proves that no swap happens
    // once flashing is off.
    const auto n = shown.size();
    loop.advance(5000);
    EXPECT_EQ(shown.size(), n);
    EXPECT_EQ(error_of([&] { tray.FlashInterval = 0; }), 380);
}

TEST_F(TrayIconTest, ShowsItselfAndOffersItsActionsWithoutATray) {
    FakeTrayService desktop(false);
    EXPECT_FALSE(TrayIcon::TrayAvailable());
    TrayIcon tray;
    // The icon registers with the service even when no tray is available, so that the desktop can
    // still offer its actions.
    ASSERT_EQ(desktop.icons().size(), 1u);
    EXPECT_EQ(desktop.icons()[0], &tray);
    std::vector<std::string> seen;
    tray.Click.connect([&] { seen.push_back("restore"); });
    tray.DblClick.connect([&] { seen.push_back("home"); });
    tray.user_click();
    tray.user_dbl_click();
    // The actions point at the icon's own events, so running them in order adds a second restore
    // and home.
    for (auto& a : tray.actions()) (*a.event)();
    tray.Enabled = false;
    tray.user_click();
    EXPECT_EQ(seen, (std::vector<std::string>{"restore", "home", "restore", "home"}));
}

TEST_F(MovieTest, IntroPlaysOnceAtItsFrameRateAndRestsOnItsLastFrame) {
    Movie m("ShockwaveFlash1");
    m.TotalFrames = 60;
    m.FrameRate = 12;
    std::vector<int> frames;
    m.FrameChanged.connect([&](int32_t& f) { frames.push_back(f); });
    m.Play();
    // The splash's wait: pump until frame 15.
    loop.set_do_events_step_ms(10);
    int pumps = 0;
    // The limit on pumps makes a movie that never advances fail the test instead of hanging it.
    while (m.CurrentFrame() < 15 && pumps < 10000) {
        loop.do_events();
        ++pumps;
    }
    EXPECT_EQ(m.CurrentFrame(), 15);
    // At 12 frames a second one frame lasts 1000 / 12, in whole milliseconds 83, so frame 15 is
    // due at 1245 ms. The clock moves in steps of 10, which the tolerance allows for.
    EXPECT_NEAR(double(loop.now_ms()), 15 * 83.0, 20.0);
    loop.advance(10000);
    EXPECT_EQ(m.CurrentFrame(), 59);
    EXPECT_FALSE(m.Playing());
    // Frames count from 0, so 60 of them end at 59, and the start on frame 0 raises no event.
    EXPECT_EQ(frames.size(), 59u);
    EXPECT_EQ(frames.back(), 59);
    // A frame past the end is held at the last one.
    m.GotoFrame(100);
    EXPECT_EQ(m.CurrentFrame(), 59);
    m.GotoFrame(0);
    m.Play();
    // One millisecond more than a frame lasts, enough for exactly one step.
    loop.advance(84);
    EXPECT_EQ(m.CurrentFrame(), 1);
}

TEST_F(MovieTest, ClipsGoToAFrameAndPlayRound) {
    Movie m("Flash1");
    m.TotalFrames = 2;
    m.AddClip("/Actor", 26);
    m.AddClip("/LoveLits", 6);
    m.TGotoFrame("/Actor", 21);
    m.TPlay("/Actor");
    m.TGotoFrame("/LoveLits", -1);  // a level below 0 shows the first frame
    m.GotoFrame(1);
    EXPECT_EQ(m.TCurrentFrame("/LoveLits"), 0);
    EXPECT_EQ(m.CurrentFrame(), 1);
    loop.advance(84 * 5);
    EXPECT_EQ(m.TCurrentFrame("/Actor"), 0);  // 21 + 5 goes round a 26-frame clip
    // This clip was never told to play, so time passing does not move it, though the other clip's
    // timer runs.
    EXPECT_EQ(m.TCurrentFrame("/LoveLits"), 0);
    m.TStopPlay("/Actor");
    loop.advance(1000);
    EXPECT_EQ(m.TCurrentFrame("/Actor"), 0);
    // The timer goes when the last playing clip stops; the movie itself was only moved to a frame,
    // not played.
    EXPECT_EQ(loop.active_timers(), 0u);
    EXPECT_EQ(error_of([&] { m.TPlay("/Nobody"); }), 5);
    // Something is drawn even before a scene is set.
    EXPECT_FALSE(m.draw(1000, 1000).empty());
    // The scene function gets the movie itself, so it can draw from the clip's current frame, here
    // 0.
    m.SetScene([](const Movie& mv, float, float) {
        DrawOp op;
        op.kind = DrawKind::Text;
        op.text = std::to_string(mv.TCurrentFrame("/Actor"));
        return std::vector<DrawOp>{op};
    });
    EXPECT_EQ(m.draw(100, 100).at(0).text, "0");
}

TEST_F(MovieTest, AClipStopsOnItsStopFramesAndAPlayFromOneStaysThere) {
    Movie m("Flash1");
    m.AddClip("/Actor", 6);
    m.TSetStopFrames("/Actor", {2, 3, 5});
    m.TGotoFrame("/Actor", 0);
    m.TPlay("/Actor");
    // There is time for five steps, but the clip goes 0, 1, 2 and ends on the first stop frame,
    // giving up its timer too.
    loop.advance(84 * 5);
    EXPECT_EQ(m.TCurrentFrame("/Actor"), 2);
    EXPECT_FALSE(m.clips().at("/Actor").playing);
    EXPECT_EQ(loop.active_timers(), 0u);
    m.TPlay("/Actor");  // from a stop frame: it stays
    loop.advance(84 * 5);
    EXPECT_EQ(m.TCurrentFrame("/Actor"), 2);
    m.TGotoFrame("/Actor", 4);  // one frame on to the next stop
    m.TPlay("/Actor");
    loop.advance(84);
    EXPECT_EQ(m.TCurrentFrame("/Actor"), 5);
    // With the stops cleared the clip runs round again: two steps from 5 go to 0 and then 1.
    m.TSetStopFrames("/Actor", {});
    m.TPlay("/Actor");
    loop.advance(84 * 2);
    EXPECT_EQ(m.TCurrentFrame("/Actor"), 1);
    // Six frames are numbered 0 to 5, so a stop at 6 is refused with error 5.
    EXPECT_EQ(error_of([&] { m.TSetStopFrames("/Actor", {6}); }), 5);
}

// The stage of 3000 x 1500 twips has two buttons, the second over the first's right half.
TEST_F(MovieTest, ALeftClickReleasedOnAButtonRaisesItsCommand) {
    Movie m("Flash1");
    m.Move(0, 0, 3000, 1500);
    // The numbers are left, top, right and bottom as fractions of the stage. The second button
    // covers x from 750 to 2250 and y from 0 to 750, so 2000, 700 hits it while 2300, 300 misses.
    m.SetButtons({{0.0f, 0.0f, 0.5f, 0.5f, "ACT", "M"}, {0.25f, 0.0f, 0.75f, 0.5f, "ACT", "F"}});
    std::vector<std::string> got;
    m.Command.connect([&](std::string& c, std::string& a) { got.push_back(c + " " + a); });
    struct Case {
        int16_t button;
        float x, y;
        const char* raised;  // nullptr: none
    };
    const Case cases[] = {
        {mouse::Left, 300, 300, "ACT M"},   {mouse::Left, 1000, 300, "ACT F"},  // the later one on top
        {mouse::Left, 2000, 700, "ACT F"},  {mouse::Left, 2300, 300, nullptr},  // right of both
        {mouse::Left, 300, 800, nullptr},   {mouse::Right, 300, 300, nullptr},
    };
    for (const Case& c : cases) {
        got.clear();
        m.user_mouse_up(c.button, 0, c.x, c.y);
        if (c.raised)
            EXPECT_EQ(got, std::vector<std::string>{c.raised}) << c.x << ", " << c.y;
        else
            EXPECT_TRUE(got.empty()) << c.x << ", " << c.y << ": " << got.front();
    }
    got.clear();
    m.Enabled = false;
    m.user_mouse_up(mouse::Left, 0, 300, 300);
    EXPECT_TRUE(got.empty());
}

TEST(WebBrowser, NavigateCompletesABareNameAndOpensOnlyHttpAndHttps) {
    struct Case {
        const char* address;
        const char* location;  // nullptr: not gone to, the control's own page says why
        const char* why = "";
    };
    // Blanks at the ends are dropped and the scheme is put in lower case, with the host left as
    // typed. A colon alone does not make a scheme: localhost:8080/x is taken as host and port and
    // gets https, while mailto: is refused.
    const Case cases[] = {
        {"www.example.com", "https://www.example.com"},
        {"  http://example.com/a?b=c ", "http://example.com/a?b=c"},
        {"HTTPS://Example.com", "https://Example.com"},
        {"localhost:8080/x", "https://localhost:8080/x"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        {"", nullptr, "No web address given"},
        {"   ", nullptr, "No web address given"},
        {"file:///etc/passwd", nullptr, "Only http and https"},
        {"javascript:alert(1)", nullptr, "Only http and https"},
        {"mailto:someone@example.com", nullptr, "Only http and https"},
        {"ftp://example.com", nullptr, "Only http and https"},
        {"http://", nullptr, "Not a web address"},
        {"http://exa mple.com", nullptr, "blanks"},
    };
    for (const auto& c : cases) {
        WebBrowser b;
        std::vector<std::string> changes;
        b.Changed.connect([&](const char* name) { changes.push_back(name); });
        b.Navigate(c.address);
        // A refused address also announces LocationURL, exactly once, so a view that listens for
        // it learns of the refusal too.
        EXPECT_EQ(changes, std::vector<std::string>{"LocationURL"}) << c.address;
        if (c.location) {
            EXPECT_EQ(b.LocationURL(), c.location);
            EXPECT_EQ(b.own_page(), "") << c.address;
            EXPECT_TRUE(b.Busy());
            EXPECT_EQ(b.navigation(), 1);
        } else {
            EXPECT_EQ(b.LocationURL(), "") << c.address;
            EXPECT_NE(b.own_page().find(c.why), std::string::npos) << c.address << ": " << b.own_page();
            EXPECT_FALSE(b.Busy());
            // Only an accepted address counts as a navigation.
            EXPECT_EQ(b.navigation(), 0);
        }
    }
}

TEST(WebBrowser, TheViewReportsThePageOrWhyTheEngineCannotShowIt) {
    WebBrowser b;
    b.Navigate("example.org");
    b.page_loaded("Example Domain", true);
    EXPECT_EQ(b.LocationName(), "Example Domain");
    EXPECT_TRUE(b.SiteReached());
    EXPECT_FALSE(b.Busy());
    // Each navigation, even to the same address, is a new one; the old title goes.
    b.Navigate("example.org");
    EXPECT_EQ(b.navigation(), 2);
    EXPECT_EQ(b.LocationName(), "");
    b.page_loaded("example.org", false);  // the engine's error page
    EXPECT_FALSE(b.SiteReached());
    b.engine_failed("The web engine ended");
    EXPECT_EQ(b.own_page(), "The web engine ended");
    // An engine failure keeps the address and shows the reason, whereas the refused address below
    // empties it.
    EXPECT_EQ(b.LocationURL(), "https://example.org");
    // A refused address after a good one leaves nothing of the old page.
    b.Navigate("ftp://example.org");
    EXPECT_EQ(b.LocationURL(), "");
    // Still 2, since the refusal started no navigation.
    EXPECT_EQ(b.navigation(), 2);
}

TEST(WindowPlacement, TopMostAtTheScreensCorner) {
    Form f("FR_StressPlay");
    f.Move(3000, 2000, 6000, 4000);
    EXPECT_FALSE(f.placed_on_screen());  // moved in code: the window manager's to place
    set_always_on_top(f, true);
    place_window(f, 0, 0);
    EXPECT_TRUE(f.TopMost());
    EXPECT_EQ(f.Left(), 0);
    // Placing the window moves it and leaves its size alone.
    EXPECT_EQ(f.Width(), 6000);
    EXPECT_TRUE(f.placed_on_screen());
    Form centred("FR_Centred");
    centre_on_screen(centred);
    EXPECT_TRUE(centred.placed_on_screen());
}

TEST(WindowPlacement, AWindowIsMovedInUntilItIsWholeInTheArea) {
    // The numbers are left, top, width and height, so the area ends at 1280 across and 20 + 1004 =
    // 1024 down. A window 332 high at 712 would end at 1044 and is moved up to 692.
    const ScreenRect area{0, 20, 1280, 1004};  // a panel along the top
    struct Case {
        ScreenRect window;
        std::pair<int, int> at;
    };
    for (const Case& c : {Case{{100, 100, 674, 332}, {100, 100}},     // inside: stays
                         Case{{606, 712, 674, 332}, {606, 692}},      // off the bottom
                         Case{{900, 300, 674, 332}, {606, 300}},      // off the right
                         Case{{-40, 0, 674, 332}, {0, 20}},           // off the left and the top
                         Case{{606, 692, 674, 332}, {606, 692}},      // touching the corner
                         Case{{500, 500, 1400, 1100}, {0, 20}}}) {   // larger: its top left
        // Names the window's corner in a failure message, since the cases share one check.
        SCOPED_TRACE(std::to_string(c.window.left) + "," + std::to_string(c.window.top));
        EXPECT_EQ(whole_inside(c.window, area), c.at);
    }
}

}  // namespace
}  // namespace platform::ui

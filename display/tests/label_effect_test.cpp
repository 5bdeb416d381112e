/*
 * Checks the text strip's four effects, flash, shoot, dissolve and scroll, tick by tick on a fake
 * event loop. Each Show_ call sets CurAction and lets Timer1 drive the effect; CurAction turning
 * empty is the sign that it is over, and callers may poll it while pumping messages. A new effect
 * may replace a running one at any moment, even from inside a tick that is itself pumping
 * messages. Several tests therefore check the last millisecond before a change as well as the
 * change itself.
 */
#include "display/label_effect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"
#include "platform/basic/random.h"
#include "platform/component/property_bag.h"
#include "platform/ui/fake_event_loop.h"

namespace display {
namespace {

using platform::ui::DrawKind;
using platform::ui::FakeEventLoop;

using platform::basic::testing::error_of;

class LabelEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::set_event_loop(&loop);
        // The band's size matters to the tests: a scroll starts at its width of 9195, and the
        // dissolve's dots must fall inside 9195 by 465.
        strip.Move(0, 0, 9195, 465);
    }
    void TearDown() override {
        // An empty function removes the fixed random source, which would otherwise carry over into
        // later tests.
        platform::basic::set_random_for_tests({});
        platform::ui::set_event_loop(nullptr);
    }
    // Moves the clock to ms after the call that started the effect.
    void at(int64_t ms) { loop.advance(ms - (loop.now_ms() - start)); }
    // Call it just before the Show_ call, since at() measures from here. After at(700), at(1400)
    // advances the loop by only the remaining 700 ms.
    void mark_start() { start = loop.now_ms(); }
    // Counts the dissolve's dots in the list of drawing operations; the text drawn beneath them is
    // an operation of another kind and is not counted.
    size_t dots() const {
        size_t n = 0;
        for (const auto& op : strip.Picture1.display_list())
            if (op.kind == DrawKind::PSet) ++n;
        return n;
    }

    FakeEventLoop loop;
    LabelEffect strip;
    int64_t start = 0;
};

// The text starts visible and toggles at each tick. A count of 5 takes 2 * 5 - 1 = 9 ticks, so at
// 700 ms it ends at 6300, hidden but with its caption kept.
TEST_F(LabelEffectTest, FlashBlinksItsCountAndEndsHidden) {
    mark_start();
    strip.Show_Flash("Saved", 5, 700);
    EXPECT_TRUE(strip.Label1.Visible());
    EXPECT_EQ(strip.CurAction(), "FLASH");
    at(700);
    EXPECT_FALSE(strip.Label1.Visible());
    at(1400);
    EXPECT_TRUE(strip.Label1.Visible());
    at(6299);
    EXPECT_EQ(strip.CurAction(), "FLASH");
    at(6300);
    EXPECT_EQ(strip.CurAction(), "");
    EXPECT_FALSE(strip.Label1.Visible());
    EXPECT_EQ(strip.Label1.Caption(), "Saved");
    EXPECT_FALSE(strip.Timer1.running());

    mark_start();
    // A count of 0 still shows the text for one tick, and the effect ends at that tick.
    strip.Show_Flash("Once", 0, 500);
    at(500);
    EXPECT_EQ(strip.CurAction(), "");
    EXPECT_FALSE(strip.Label1.Visible());
}

TEST_F(LabelEffectTest, ShootRevealsACharacterPerTickAndClearsFortyTicksLater) {
    mark_start();
    strip.Show_Shoot("ABC", 70);
    EXPECT_EQ(strip.Label1.Caption(), "");
    const std::vector<std::string> shown{"A", "AB", "ABC"};
    for (int k = 1; k <= 3; ++k) {
        at(70 * k);
        EXPECT_EQ(strip.Label1.Caption(), shown[k - 1]) << "tick " << k;
    }
    // Three ticks reveal the text and forty more hold it, so the effect ends on tick 43, at 43 *
    // 70 = 3010 ms. Tick 42 is the last one with the text still there.
    at(42 * 70);
    EXPECT_EQ(strip.CurAction(), "SHOOT");
    EXPECT_EQ(strip.Label1.Caption(), "ABC");
    at(3010);
    EXPECT_EQ(strip.CurAction(), "");
    EXPECT_EQ(strip.Label1.Caption(), "");
    EXPECT_TRUE(strip.Label1.Visible());
    EXPECT_FALSE(strip.Label2.Visible());
}

// Both characters take more than one byte in UTF-8. Revealing byte by byte would put half a
// character on the strip at the first tick.
TEST_F(LabelEffectTest, ShootCountsCharactersNotBytes) {
    mark_start();
    strip.Show_Shoot("Ã©", 50);
    at(50);
    EXPECT_EQ(strip.Label1.Caption(), "Ã");
    at(100);
    EXPECT_EQ(strip.Label1.Caption(), "Ã©");
}

TEST_F(LabelEffectTest, EffectsThatCouldNeverEndAreOverAtOnce) {
    strip.Show_Shoot("", 70);
    EXPECT_EQ(strip.CurAction(), "");
    EXPECT_FALSE(strip.Timer1.running());
    EXPECT_FALSE(strip.Label2.Visible());

    // With no speed, or a negative one, the text would never pass the left edge. The call must
    // finish at once with the label empty and back at 0, or a caller polling CurAction would wait
    // forever.
    for (int16_t speed : {int16_t{0}, int16_t{-3}}) {
        strip.Show_Scroll("Going nowhere", speed, 2);
        EXPECT_EQ(strip.CurAction(), "") << speed;
        EXPECT_EQ(strip.Label1.Caption(), "");
        EXPECT_EQ(strip.Label1.Left(), 0.0f);
        EXPECT_FALSE(strip.Timer1.running());
    }
}

TEST_F(LabelEffectTest, ACallerWaitingForItsEffectSeesItEnd) {
    // The main window's way of waiting: poll CurAction while pumping messages.
    loop.set_do_events_step_ms(10);
    struct Case {
        const char* what;
        std::function<void()> show;
        int64_t ends_at;
    };
    const std::vector<Case> cases = {
        {"flash", [&] { strip.Show_Flash("Full", 5, 700); }, 6300},
        {"shoot", [&] { strip.Show_Shoot("ABC", 70); }, 3010},
        {"empty shoot", [&] { strip.Show_Shoot("", 45); }, 0},
        {"dissolve", [&] { strip.Show_Disolve("Ready", 40); }, 1100},
        {"scroll", [&] { strip.Show_Scroll("Welcome", 50, 3); }, 11100},
        {"still scroll", [&] { strip.Show_Scroll("Welcome", 0, 3); }, 0},
    };
    for (const Case& c : cases) {
        const int64_t t0 = loop.now_ms();
        c.show();
        // The guard keeps an effect that never ends from hanging the test. It allows 10000 * 10 ms
        // = 100 s, far beyond the longest case of 11.1 s.
        for (int guard = 0; strip.CurAction() != "" && guard < 10000; ++guard) loop.do_events();
        EXPECT_EQ(strip.CurAction(), "") << c.what;
        EXPECT_EQ(loop.now_ms() - t0, c.ends_at) << c.what;
    }
}

TEST_F(LabelEffectTest, DissolvePausesFiveTicksThenEatsTheText) {
    platform::basic::seed_random(7);
    struct Case {
        int16_t speed;
        int first_dot_tick;  // 0: none
        int cleared_tick;
    };
    // The clearing ticks fit max(50 - speed, 5) + 1: speed 40 gives 11, speed 4 gives 47, and
    // speed 49 gives 6, which leaves no tick for dots between the pause and the clearing.
    for (const Case c : {Case{40, 6, 11}, Case{49, 0, 6}, Case{4, 6, 47}}) {
        mark_start();
        strip.Show_Disolve("Calibrating", c.speed);
        // The text is drawn into the picture, not shown by Label1, so that dots can be painted
        // over it. At the start it is the only operation.
        ASSERT_EQ(strip.Picture1.display_list().size(), 1u);
        const auto& text = strip.Picture1.display_list()[0];
        EXPECT_EQ(text.kind, DrawKind::Text);
        EXPECT_FALSE(strip.Label1.Visible());
        at(500);
        EXPECT_EQ(dots(), 0u) << c.speed;
        for (int t = 6; t < c.cleared_tick; ++t) {
            at(100 * t);
            // Each tick after the fifth adds 50 * speed dots. At speed 40 that is 2000 a tick, or
            // 10000 by tick 10, just before the list is cleared.
            EXPECT_EQ(dots(), size_t(50 * c.speed) * size_t(t - 5)) << c.speed << " tick " << t;
        }
        at(100 * c.cleared_tick - 1);
        EXPECT_EQ(strip.CurAction(), "DISOLVE") << c.speed;
        at(100 * c.cleared_tick);
        EXPECT_EQ(strip.CurAction(), "") << c.speed;
        EXPECT_TRUE(strip.Picture1.display_list().empty());
    }
}

TEST_F(LabelEffectTest, DissolveDotsLieOnTheBandInItsBackColour) {
    // A random value just under 1 pushes the dots to their far limit, and they must still lie
    // inside the band.
    platform::basic::set_random_for_tests([] { return 0.9999; });
    strip.Show_Disolve("x", 40);
    // 600 ms is the sixth tick, the first one that draws dots.
    loop.advance(600);
    const auto& last = strip.Picture1.display_list().back();
    EXPECT_EQ(last.kind, DrawKind::PSet);
    EXPECT_EQ(last.colour, strip.Picture1.BackColor());
    EXPECT_EQ(last.width, 5);
    EXPECT_LT(last.x1, 9195.0f);
    EXPECT_LT(last.y1, 465.0f);
}

TEST_F(LabelEffectTest, ScrollRunsItsPassesFromTheRightEdge) {
    mark_start();
    strip.Show_Scroll("Welcome", 50, 3);
    EXPECT_EQ(strip.Label1.Left(), 9195.0f);
    at(100);
    EXPECT_EQ(strip.Label1.Left(), 9195.0f - 500);
    // Speed 50 moves the text 500 units per 100 ms tick. After 36 ticks it is at 9195 - 18000 =
    // -8805; the 37th would take it to -9305, more than a band width to the left, so it starts
    // again at 9195. Three passes take 3 * 37 * 100 = 11100 ms.
    at(3600);
    EXPECT_EQ(strip.Label1.Left(), 9195.0f - 36 * 500);
    at(3700);  // the first pass is complete after 37 ticks
    EXPECT_EQ(strip.Label1.Left(), 9195.0f);
    at(11099);
    EXPECT_EQ(strip.CurAction(), "SCROLL");
    at(11100);
    EXPECT_EQ(strip.CurAction(), "");
    EXPECT_EQ(strip.Label1.Caption(), "");
    EXPECT_EQ(strip.Label1.Left(), 0.0f);
    EXPECT_TRUE(strip.Label1.Visible());
}

TEST_F(LabelEffectTest, ANewEffectTakesOverAndKeepsWhereTheScrollLeftTheText) {
    strip.Show_Scroll("Welcome", 50, 3);
    loop.advance(1000);
    // Ten ticks have brought the text to 9195 - 5000 = 4195. The flash keeps that position and
    // reuses the strip's single timer.
    const float moved = strip.Label1.Left();
    strip.Show_Flash("Stop", 5, 700);
    EXPECT_EQ(strip.CurAction(), "FLASH");
    EXPECT_EQ(strip.Label1.Left(), moved);
    EXPECT_EQ(strip.Label1.Caption(), "Stop");
    EXPECT_EQ(loop.active_timers(), 1u);
    loop.advance(700);
    EXPECT_EQ(strip.Label1.Left(), moved);
    EXPECT_FALSE(strip.Label1.Visible());
}

TEST_F(LabelEffectTest, AnEffectStartedDuringTheShootFlightKeepsItsOwnText) {
    strip.Show_Scroll("x", 50, 1);
    // Twenty ticks of 500 put Label1 at 9195 - 10000 = -805.
    loop.advance(2000);  // Label1 now starts left of the band: the flight has many steps
    strip.Show_Shoot("AB", 70);
    bool posted = false;
    strip.Label2.Changed.connect([&](const char* name) {
        // Every step of the flight changes Left, so the flag limits the handler to a single post.
        if (std::string(name) != "Left" || posted) return;
        posted = true;
        // Posting instead of calling makes the new effect start inside the flight's own message
        // pumping, the case under test.
        loop.post([&] { strip.Show_Flash("NEW", 3, 500); });
    });
    loop.advance(70);
    EXPECT_TRUE(posted);
    EXPECT_EQ(loop.do_events_calls(), 1);  // the flight stops where the new effect began
    EXPECT_EQ(strip.CurAction(), "FLASH");
    EXPECT_EQ(strip.Label1.Caption(), "NEW");
    // The rest of the shoot's tick is not the flash's first tick: it keeps its own timing.
    EXPECT_TRUE(strip.Label1.Visible());
    // A count of 3 at 500 ms takes 5 ticks, or 2500 ms, measured from the flash's own start: 499 +
    // 1 + 1999 + 1.
    loop.advance(499);
    EXPECT_TRUE(strip.Label1.Visible());
    loop.advance(1);
    EXPECT_FALSE(strip.Label1.Visible());
    loop.advance(1999);
    EXPECT_EQ(strip.CurAction(), "FLASH");
    loop.advance(1);
    EXPECT_EQ(strip.CurAction(), "");
}

TEST_F(LabelEffectTest, AStripRemovedWhileItsFlightPumpsIsLeftAlone) {
    auto doomed = std::make_unique<LabelEffect>("LabelEffect9");
    doomed->Move(0, 0, 9195, 465);
    doomed->Show_Scroll("x", 50, 1);
    loop.advance(2000);
    doomed->Show_Shoot("AB", 70);
    bool posted = false;
    doomed->Label2.Changed.connect([&](const char* name) {
        if (std::string(name) != "Left" || posted) return;
        posted = true;
        // Destroys the strip while its own timer tick is still on the stack. When the pumping
        // returns, the tick must notice this and touch no member of the strip.
        loop.post([&] { doomed.reset(); });
    });
    loop.advance(70);
    EXPECT_TRUE(posted);
    EXPECT_EQ(doomed, nullptr);
    loop.advance(700);  // its timer went with it
}

TEST_F(LabelEffectTest, ACaptionSetEndsTheEffectButNotTheTimer) {
    strip.Show_Shoot("Hello", 70);
    loop.advance(140);
    // Setting the caption ends the effect by emptying CurAction, yet Timer1 runs on. Its later
    // ticks must find no action and leave the new text alone. Clear, by contrast, stops the timer
    // too.
    strip.Caption = "Plain";
    EXPECT_EQ(strip.CurAction(), "");
    EXPECT_EQ(strip.Label1.Caption(), "Plain");
    EXPECT_TRUE(strip.Timer1.running());
    loop.advance(700);
    EXPECT_EQ(strip.Label1.Caption(), "Plain");

    strip.Show_Flash("a", 2, 100);
    strip.Clear();
    EXPECT_EQ(strip.CurAction(), "");
    EXPECT_FALSE(strip.Timer1.running());
}

TEST_F(LabelEffectTest, CurActionCannotBeSetAndARefusedIntervalReachesTheCaller) {
    strip.Show_Flash("a", 2, 100);
    EXPECT_EQ(error_of([&] { strip.CurAction = "SCROLL"; }), 393);
    strip.set_design_mode(true);
    EXPECT_EQ(error_of([&] { strip.CurAction = ""; }), 382);
    strip.set_design_mode(false);
    EXPECT_EQ(strip.CurAction(), "FLASH");
    // The error for an interval that is refused has to leave Show_Shoot and reach its caller, not
    // vanish inside the strip.
    EXPECT_EQ(error_of([&] { strip.Show_Shoot("a", 70000); }), 380);
}

TEST_F(LabelEffectTest, PropertiesReachTheirPartsAndPersistUnderTheirKeys) {
    std::vector<std::string> keys;
    strip.property_changes().connect([&](const std::string& k) { keys.push_back(k); });
    strip.FONTname = "Arial";
    strip.FONTsize = 14.25f;
    strip.ForeColor = platform::ui::RGB(255, 192, 128);
    strip.BackColor = platform::ui::RGB(0, 0, 64);
    // Changes are announced under the stored key names, which differ in case from members such as
    // FONTname and FONTsize.
    EXPECT_EQ(keys, (std::vector<std::string>{"FontName", "FontSize", "ForeColor", "BackColor"}));
    EXPECT_EQ(strip.Label2.FontSize(), 14.25f);
    EXPECT_EQ(strip.Picture1.ForeColor(), platform::ui::RGB(255, 192, 128));
    EXPECT_EQ(strip.Label1.BackColor(), platform::ui::RGB(0, 0, 64));

    platform::component::PropertyBag bag;
    strip.Caption = "---";
    // This is the back colour's default, so it is not written to the bag, and the loaded strip
    // must arrive at the same colour without a stored value.
    strip.BackColor = platform::ui::RGB(64, 64, 64);
    strip.WriteProperties(bag);
    EXPECT_TRUE(bag.contains("caption"));
    EXPECT_TRUE(bag.contains("FontSize"));
    EXPECT_FALSE(bag.contains("BackColor"));
    EXPECT_FALSE(bag.contains("CurAction"));

    LabelEffect loaded("LabelEffect2");
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Label1.Caption(), "---");
    EXPECT_EQ(loaded.Label1.FontSize(), 14.25f);
    EXPECT_EQ(loaded.Label1.ForeColor(), platform::ui::RGB(255, 192, 128));
    EXPECT_EQ(loaded.Picture1.BackColor(), platform::ui::RGB(64, 64, 64));

    LabelEffect fresh("LabelEffect3");
    // Reading an empty bag must supply every default checked here.
    fresh.ReadProperties(platform::component::PropertyBag{});
    EXPECT_EQ(fresh.Label1.Caption(), "Label1");
    EXPECT_EQ(fresh.Label1.FontName(), "Arial");
    EXPECT_EQ(fresh.Label1.FontSize(), 14.0f);
    EXPECT_EQ(fresh.Label1.Alignment(), 2);
}

}  // namespace
}  // namespace display

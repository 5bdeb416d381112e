/*
 * Checks the timer against a fake event loop whose clock the tests move with advance(), so tick
 * times can be compared exactly. The fixture installs the loop and records the loop's time at
 * every tick; a test then sets Interval or Enabled, advances the clock and looks at the recorded
 * times.
 */
#include "platform/ui/timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {
namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_event_loop(&loop);
        timer.Tick.connect([this] { ticks.push_back(loop.now_ms()); });
    }
    // Declared before the timer so that the timer is destroyed first, while its loop still exists.
    FakeEventLoop loop;
    Timer timer{"Timer1"};
    std::vector<int64_t> ticks;
};

TEST_F(TimerTest, IntervalRules) {
    struct Case {
        int32_t value;
        bool accepted;
    } cases[] = {{-1, false}, {0, true}, {1, true}, {65535, true}, {65536, false}, {-2147483647 - 1, false}};
    for (const auto& c : cases) {
        // Each case starts from a valid running interval, so a refused value can be seen to leave
        // it unchanged.
        timer.Interval = 500;
        try {
            timer.Interval = c.value;
            EXPECT_TRUE(c.accepted) << c.value;
            EXPECT_EQ(timer.Interval(), c.value);
        } catch (const platform::basic::Error& e) {
            EXPECT_FALSE(c.accepted) << c.value;
            EXPECT_EQ(e.number(), 380);
            EXPECT_EQ(timer.Interval(), 500);  // refused: unchanged, still running
            EXPECT_TRUE(timer.running());
        }
    }
}

TEST_F(TimerTest, ZeroIntervalNeverTicks) {
    timer.Enabled = true;
    loop.advance(100000);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(timer.running());
}

TEST_F(TimerTest, TicksEveryIntervalAndSettingIntervalRestartsTheCount) {
    timer.Interval = 700;
    loop.advance(1500);
    EXPECT_EQ(ticks, (std::vector<int64_t>{700, 1400}));
    timer.Interval = 700;  // same value, count starts again at 1500
    // The clock reaches 2300. Without the restart the next tick would have come at 2100, not 2200.
    loop.advance(800);
    EXPECT_EQ(ticks.back(), 2200);
}

TEST_F(TimerTest, EnabledSwitchesTicking) {
    timer.Interval = 100;
    loop.advance(50);
    timer.Enabled = true;  // already on: the count goes on
    loop.advance(50);
    EXPECT_EQ(ticks, (std::vector<int64_t>{100}));
    timer.Enabled = false;
    loop.advance(1000);
    EXPECT_EQ(ticks.size(), 1u);
    timer.Enabled = true;  // from off: counts from now
    // The clock stood at 50 + 50 + 1000 = 1100 when ticking was switched on again, so the tick
    // comes at 1200.
    loop.advance(100);
    EXPECT_EQ(ticks.back(), 1200);
}

TEST_F(TimerTest, TickMayStopItsTimer) {
    // Runs beside the fixture's recording handler, which still records the tick that stops the
    // timer.
    timer.Tick.connect([this] { timer.Enabled = false; });
    timer.Interval = 10;
    loop.advance(100);
    EXPECT_EQ(ticks, (std::vector<int64_t>{10}));
}

TEST_F(TimerTest, FailingTickIsReportedUnderTheTimersName) {
    std::string where;
    set_error_reporter([&](const std::string& w, const std::string&) { where = w; });
    timer.Tick.connect([] { platform::basic::raise(9); });
    timer.Interval = 10;
    // 25 ms covers the ticks at 10 and 20; the second shows that the error did not stop the timer.
    loop.advance(25);
    // The reporter writes to a local variable, so it must be removed before the test ends.
    set_error_reporter({});
    EXPECT_EQ(where, "Timer1.Timer");
    EXPECT_EQ(ticks.size(), 2u);  // it keeps ticking
}

TEST_F(TimerTest, DestroyedTimerStopsTicking) {
    auto t = std::make_unique<Timer>("Timer2");
    t->Interval = 10;
    // The fixture's own timer has no interval set and so does not count as active.
    EXPECT_EQ(loop.active_timers(), 1u);
    t.reset();
    EXPECT_EQ(loop.active_timers(), 0u);
}

}  // namespace
}  // namespace platform::ui

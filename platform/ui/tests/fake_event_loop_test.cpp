/*
 * Runs timers and posted tasks on an event loop whose clock moves only when told, so due times can
 * be checked to the millisecond without waiting. Tests start timers or post tasks, then move
 * things on with advance, do_events or run_pending. The fixture installs its loop and an error
 * reporter globally; the reporter collects what failing callbacks throw.
 */
#include "platform/ui/fake_event_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {
namespace {

class FakeLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_event_loop(&loop);
        set_error_reporter([this](const std::string& where, const std::string& msg) { reports.push_back(where + "|" + msg); });
    }
    // The reporter captures this fixture, so it must be dropped before the fixture dies. The loop
    // needs no such step, as it uninstalls itself when destroyed.
    void TearDown() override { set_error_reporter({}); }

    FakeEventLoop loop;
    std::vector<std::string> reports;
};

TEST_F(FakeLoopTest, TimersFireInDueOrderWithTiesInStartOrder) {
    std::vector<std::string> log;
    loop.start_timer(300, [&] { log.push_back("A" + std::to_string(loop.now_ms())); });
    loop.start_timer(200, [&] { log.push_back("B" + std::to_string(loop.now_ms())); });
    // Both timers are due at 600, where A, started first, goes first. The clock then ends at 650,
    // the time asked for, not at the last tick.
    loop.advance(650);
    EXPECT_EQ(log, (std::vector<std::string>{"B200", "A300", "B400", "A600", "B600"}));
    EXPECT_EQ(loop.now_ms(), 650);
}

TEST_F(FakeLoopTest, TickMayStopItselfAndStartAnother) {
    std::vector<int64_t> late;
    TimerId first = 0;
    first = loop.start_timer(100, [&] {
        // The tick goes on using its captures after stopping itself, so the loop must keep the
        // running callable alive until it returns.
        loop.stop_timer(first);
        loop.start_timer(50, [&] { late.push_back(loop.now_ms()); });
    });
    loop.advance(260);
    EXPECT_FALSE(loop.timer_active(first));
    // The new timer starts at 100 and ticks within the same advance; its next tick, at 300, lies
    // beyond 260.
    EXPECT_EQ(late, (std::vector<int64_t>{150, 200, 250}));
}

TEST_F(FakeLoopTest, PostedTasksRunInOrderAfterTheCurrentOne) {
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(2); });
    loop.do_events();  // only what was pending at the call
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    loop.run_pending();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(FakeLoopTest, TasksFromOtherThreadsRunOnTheLoop) {
    int ran = 0;
    const auto loop_thread = std::this_thread::get_id();
    bool on_loop_thread = true;
    std::thread device([&] {
        for (int i = 0; i < 100; ++i)
            loop.post_from_any_thread([&] {
                ++ran;
                on_loop_thread = on_loop_thread && std::this_thread::get_id() == loop_thread;
            });
    });
    // Joining first guarantees that the 100 tasks are queued before they are counted. The plain
    // counter needs no lock because the tasks run on the loop's thread.
    device.join();
    EXPECT_EQ(loop.pending_tasks(), 100u);
    loop.do_events();
    EXPECT_EQ(ran, 100);
    EXPECT_TRUE(on_loop_thread);
}

TEST_F(FakeLoopTest, FailingTaskOrTickIsReportedAndTheLoopGoesOn) {
    int after = 0;
    loop.post([] { platform::basic::raise(platform::basic::err::Overflow); });
    loop.post([&] { ++after; });
    loop.start_timer(10, [] { throw std::runtime_error("boom"); });
    loop.advance(25);
    EXPECT_EQ(after, 1);
    // One report comes from the task and two from the timer, at 10 and 20: a tick that throws does
    // not stop its timer.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], "posted task|Error 6: Overflow");
    EXPECT_EQ(reports[1], "timer|boom");
}

TEST_F(FakeLoopTest, PollingWhilePumpingProgressesWithADoEventsStep) {
    bool done = false;
    loop.start_timer(100, [&] { done = true; });
    loop.set_do_events_step_ms(30);
    int pumps = 0;
    // Each pump moves the clock 30 ms, to 30, 60, 90 and 120, and the fourth passes the due time
    // of 100. With a clock that stood still this would spin forever.
    while (!done) {
        loop.do_events();
        ++pumps;
    }
    EXPECT_EQ(pumps, 4);
    EXPECT_EQ(loop.now_ms(), 120);
}

TEST_F(FakeLoopTest, TickThatPumpsIsNotReenteredAndMissedTicksComeOnce) {
    int depth = 0, max_depth = 0, ticks = 0;
    loop.set_do_events_step_ms(100);
    loop.start_timer(100, [&] {
        ++ticks;
        max_depth = std::max(max_depth, ++depth);
        // Only the first tick pumps; if later ones did too, they would move the clock and upset
        // the times checked below.
        if (ticks == 1)
            for (int i = 0; i < 5; ++i) loop.do_events();  // clock moves to 600 meanwhile
        --depth;
    });
    loop.advance(100);
    EXPECT_EQ(loop.now_ms(), 600);
    EXPECT_EQ(ticks, 1);
    loop.advance(0);  // one catch-up at 600 for all that were missed
    EXPECT_EQ(ticks, 2);
    // After the catch-up at 600 the next tick is due at 700, so 699 brings nothing and 700 brings
    // the third.
    loop.advance(99);
    EXPECT_EQ(ticks, 2);
    loop.advance(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(max_depth, 1);
}

TEST(EventLoopAccessor, RaisesWithoutLoopAndFakeUninstallsItself) {
    set_event_loop(nullptr);
    EXPECT_FALSE(has_event_loop());
    EXPECT_THROW(event_loop(), std::logic_error);
    {
        FakeEventLoop fake;
        set_event_loop(&fake);
        EXPECT_EQ(&event_loop(), &fake);
    }
    // The loop's destructor has cleared the global pointer, which would otherwise point at a dead
    // object.
    EXPECT_FALSE(has_event_loop());
}

TEST(FakeLoop, RefusesANonPositiveInterval) {
    FakeEventLoop fake;
    // A timer with an interval of 0 would be due again at the very time it fired, so advance could
    // never get past it.
    EXPECT_THROW(fake.start_timer(0, [] {}), platform::basic::Error);
    EXPECT_THROW(fake.advance(-1), std::invalid_argument);
}

}  // namespace
}  // namespace platform::ui

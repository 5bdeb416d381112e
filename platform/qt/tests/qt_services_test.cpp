#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <thread>

#include "platform/qt/qt_common_dialog.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/tests/qt_app.h"
#include "platform/ui/timer.h"

namespace platform::qt {
namespace {

using testing::qt_app;

TEST(QtEventLoop, PostedTasksRunInOrderAlsoFromOtherThreads) {
    qt_app();
    QtEventLoop loop;
    std::vector<int> order;
    loop.post([&] { order.push_back(1); });
    std::thread t([&] { loop.post_from_any_thread([&] { order.push_back(2); }); });
    t.join();
    loop.post([] { throw std::runtime_error("reported, not thrown"); });
    loop.post([&] { order.push_back(3); });
    loop.do_events();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(QtEventLoop, TimerModelTicksOnQtTimers) {
    qt_app();
    QtEventLoop loop;
    platform::ui::set_event_loop(&loop);
    platform::ui::Timer timer("Timer1");
    int ticks = 0;
    QEventLoop wait;
    timer.Tick.connect([&] {
        if (++ticks == 2) {
            timer.Enabled = false;  // stopping inside its own tick
            wait.quit();
        }
    });
    timer.Interval = 1;
    wait.exec();  // returns at the second tick
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.running());
    platform::ui::set_event_loop(nullptr);
}

TEST(QtServices, AFormShownGetsAWindow) {
    qt_app();
    QtServices services;
    EXPECT_EQ(&platform::ui::event_loop(), &services.loop());
    platform::ui::Form form("FR_Shown");
    EXPECT_EQ(FormView::find(form), nullptr);
    form.Show();
    ASSERT_NE(FormView::find(form), nullptr);
    EXPECT_TRUE(FormView::find(form)->widget()->isVisible());
}

TEST(QtCommonDialog, FilterInQtForm) {
    EXPECT_EQ(QtCommonDialog::qt_filter("Wave files|*.wav|All files|*.*"), "Wave files (*.wav);;All files (*.*)");
    EXPECT_EQ(QtCommonDialog::qt_filter("Pictures|*.bmp;*.png"), "Pictures (*.bmp *.png)");
    EXPECT_EQ(QtCommonDialog::qt_filter(""), "");
}

}  // namespace
}  // namespace platform::qt

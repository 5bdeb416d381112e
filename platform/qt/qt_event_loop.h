// The program's event loop over Qt: QTimer timers, queued calls for posted tasks (safe
// from any thread), processEvents for do_events. Tasks and ticks run under the error guard.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <map>

#include "platform/ui/event_loop.h"

class QTimer;

namespace platform::qt {

class QtEventLoop : public platform::ui::EventLoop {
public:
    QtEventLoop();  // on the GUI thread, after the QApplication exists
    ~QtEventLoop() override;

    void post(std::function<void()> task) override;
    void post_from_any_thread(std::function<void()> task) override;
    void do_events() override;
    int64_t now_ms() const override;
    platform::ui::TimerId start_timer(int32_t interval_ms, std::function<void()> tick) override;
    void stop_timer(platform::ui::TimerId id) override;

private:
    QObject context_;
    QElapsedTimer clock_;
    std::map<platform::ui::TimerId, QTimer*> timers_;
    platform::ui::TimerId next_id_ = 0;
};

}  // namespace platform::qt

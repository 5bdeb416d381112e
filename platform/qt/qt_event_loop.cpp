/*
 * Posted tasks and timer ticks are both delivered through context_, so they run on the thread that
 * made the loop. Timers are kept by id in timers_ until they are stopped or the loop is destroyed.
 */
#include "platform/qt/qt_event_loop.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::qt {

QtEventLoop::QtEventLoop() { clock_.start(); }

QtEventLoop::~QtEventLoop() {
    if (platform::ui::has_event_loop() && &platform::ui::event_loop() == this) platform::ui::set_event_loop(nullptr);
    for (auto& [id, t] : timers_) delete t;
}

void QtEventLoop::post(std::function<void()> task) { post_from_any_thread(std::move(task)); }

void QtEventLoop::post_from_any_thread(std::function<void()> task) {
    // A queued call runs after post has returned, even when posted from the loop's own thread.
    // Calls still waiting when context_ is destroyed are dropped.
    QMetaObject::invokeMethod(
        &context_, [task = std::move(task)] { platform::ui::run_guarded("posted task", task); }, Qt::QueuedConnection);
}

void QtEventLoop::do_events() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int64_t QtEventLoop::now_ms() const { return clock_.elapsed(); }

platform::ui::TimerId QtEventLoop::start_timer(int32_t interval_ms, std::function<void()> tick) {
    // Qt would accept 0 and fire on every pass of the loop, so it is refused before a timer
    // exists.
    if (interval_ms <= 0) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    auto* timer = new QTimer(&context_);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval_ms);
    QObject::connect(timer, &QTimer::timeout, &context_, [tick = std::move(tick)] { platform::ui::run_guarded("timer", tick); });
    const platform::ui::TimerId id = ++next_id_;
    timers_[id] = timer;
    timer->start();
    return id;
}

void QtEventLoop::stop_timer(platform::ui::TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // A tick may stop its own timer: delete it once the tick has returned.
    it->second->stop();
    it->second->deleteLater();
    // Once the id is forgotten, a second stop does nothing and the destructor does not delete the
    // timer again.
    timers_.erase(it);
}

}  // namespace platform::qt

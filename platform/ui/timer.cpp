/*
 * Runs at most one event loop timer per control: changes to Interval or Enabled lead to restart(),
 * which stops the old timer before it decides whether to start another.
 */
#include "platform/ui/timer.h"

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

Timer::Timer(std::string name, int16_t index) : Control(std::move(name), index), Interval(*this, "Interval", 0) {
    Interval.on_check([](int32_t& v) {
        if (v < 0 || v > 65535) platform::basic::raise(platform::basic::err::InvalidPropertyValue);
    });
    Interval.on_after([this] { restart(); });
    Enabled.on_after([this] {
        // Switching on again while on keeps the running count.
        if (Enabled() && running()) return;
        // Also reached when switching off; restart() then only stops.
        restart();
    });
}

Timer::~Timer() { stop(); }

void Timer::stop() {
    // An id means something only to the loop that issued it, which may since have been replaced.
    if (id_ != 0 && loop_ && has_event_loop() && &event_loop() == loop_) loop_->stop_timer(id_);
    id_ = 0;
    loop_ = nullptr;
}

void Timer::restart() {
    stop();
    if (!Enabled() || Interval() == 0) return;
    loop_ = &event_loop();
    const std::string where = Name() + ".Timer";
    id_ = loop_->start_timer(Interval(), [this, where] { run_guarded(where, [this] { Tick(); }); });
}

}  // namespace platform::ui

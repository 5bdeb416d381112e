// Timer control: raises Tick (the system's Timer event) every Interval ms while Enabled.
// Interval 0 never ticks; an interval outside 0..65535 is refused with error 380.
// Setting Interval or switching Enabled on restarts the count from that moment.
#pragma once

#include "platform/ui/control.h"
#include "platform/ui/event_loop.h"

namespace platform::ui {

class Timer : public Control {
public:
    explicit Timer(std::string name = "Timer1", int16_t index = kNoIndex);
    ~Timer() override;
    const char* kind() const override { return "Timer"; }

    Prop<int32_t> Interval;
    Event<> Tick;

    bool running() const { return id_ != 0; }

private:
    void restart();
    void stop();

    EventLoop* loop_ = nullptr;
    TimerId id_ = 0;
};

}  // namespace platform::ui

// The capture control with a stopwatch around each buffer's whole handling by the line
// monitor and everything it drives; `after` runs inside the timing (the paint that follows).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "bench/live/forwarding_wave_in.h"

namespace bench {

class TimedWaveIn : public ForwardingWaveIn {
public:
    explicit TimedWaveIn(std::unique_ptr<live::WaveIn> inner, std::function<void()> after = {})
        : ForwardingWaveIn(std::move(inner)), after_(std::move(after)) {
        this->inner().WaveInBufferReady.connect([this](int32_t bytes) {
            const auto start = std::chrono::steady_clock::now();
            WaveInBufferReady(bytes);
            if (after_) after_();
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        });
    }

    std::vector<double> times;  // ms per buffer

private:
    std::function<void()> after_;
};

}  // namespace bench

// The capture control with a stopwatch around each buffer's whole handling by the line
// monitor and everything it drives; `after` runs inside the timing (the paint that follows).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "live/wave_in.h"

namespace bench {

class TimedWaveIn : public live::WaveIn {
public:
    explicit TimedWaveIn(std::unique_ptr<live::WaveIn> inner, std::function<void()> after = {})
        : inner_(std::move(inner)), after_(std::move(after)) {
        inner_->WaveInBufferReady.connect([this](int32_t bytes) {
            const auto start = std::chrono::steady_clock::now();
            WaveInBufferReady(bytes);
            if (after_) after_();
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        });
        inner_->WaveInAbortedDiskFull.connect([this] { WaveInAbortedDiskFull(); });
    }
    void set_WaveInFilename(const std::string& name) override { inner_->set_WaveInFilename(name); }
    void set_WaveInSaveToFile(bool save) override { inner_->set_WaveInSaveToFile(save); }
    bool WaveInSaveToFile() const override { return inner_->WaveInSaveToFile(); }
    int32_t WaveInBufferSize() const override { return inner_->WaveInBufferSize(); }
    int32_t WaveInRecord() override { return inner_->WaveInRecord(); }
    void WaveInStop() override { inner_->WaveInStop(); }
    void WaveInClose() override { inner_->WaveInClose(); }
    std::vector<uint8_t> WaveInGetBuffer() override { return inner_->WaveInGetBuffer(); }

    std::vector<double> times;  // ms per buffer

private:
    std::unique_ptr<live::WaveIn> inner_;
    std::function<void()> after_;
};

}  // namespace bench

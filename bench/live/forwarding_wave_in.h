// A capture control that hands every call on to another one and raises that one's events
// as its own, except WaveInBufferReady, which the benchmark wrapping it raises around its own
// measurement of each buffer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "live/wave_in.h"

namespace bench {

class ForwardingWaveIn : public live::WaveIn {
public:
    explicit ForwardingWaveIn(std::unique_ptr<live::WaveIn> inner) : inner_(std::move(inner)) {
        inner_->WaveInAbortedDiskFull.connect([this] { WaveInAbortedDiskFull(); });
        inner_->WaveInDeviceLost.connect([this] { WaveInDeviceLost(); });
    }
    void set_WaveInFilename(const std::string& name) override { inner_->set_WaveInFilename(name); }
    void set_WaveInSaveToFile(bool save) override { inner_->set_WaveInSaveToFile(save); }
    bool WaveInSaveToFile() const override { return inner_->WaveInSaveToFile(); }
    int32_t WaveInBufferSize() const override { return inner_->WaveInBufferSize(); }
    int32_t WaveInRecord() override { return inner_->WaveInRecord(); }
    void WaveInStop() override { inner_->WaveInStop(); }
    void WaveInClose() override { inner_->WaveInClose(); }
    std::vector<uint8_t> WaveInGetBuffer() override { return inner_->WaveInGetBuffer(); }

protected:
    live::WaveIn& inner() { return *inner_; }

private:
    std::unique_ptr<live::WaveIn> inner_;
};

}  // namespace bench

// The line monitor's capture instance: a DuoWav control created by class identity with the
// line monitor's design settings, seen through the capture interface.
#pragma once

#include <memory>

#include "live/wave_in.h"

namespace controls::duowav {
class CDuoWavCtrl;
}

namespace live {

class DuoWavCapture : public WaveIn {
public:
    explicit DuoWavCapture(std::unique_ptr<controls::duowav::CDuoWavCtrl> control);
    ~DuoWavCapture() override;

    void set_WaveInFilename(const std::string& name) override;
    void set_WaveInSaveToFile(bool save) override;
    bool WaveInSaveToFile() const override;
    int32_t WaveInBufferSize() const override;
    int32_t WaveInRecord() override;
    void WaveInStop() override;
    void WaveInClose() override;
    std::vector<uint8_t> WaveInGetBuffer() override;
    std::vector<platform::audio::LostSound> WaveInLostSound() const override;

    controls::duowav::CDuoWavCtrl& control() { return *control_; }

private:
    std::unique_ptr<controls::duowav::CDuoWavCtrl> control_;
};

// Creates "DUOWAV.DuoWavCtrl.1" through the class registry and loads the line monitor's
// settings into it as its stored state. Errors of the registry pass to the caller.
std::unique_ptr<WaveIn> make_duowav_capture();

}  // namespace live

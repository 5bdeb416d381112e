// The sound card of `sound card=auto`: each capture device is made from the real card when
// its capture device opens at that moment, so a card or a sound server that came after the
// start is used at the next START, and otherwise from the simulated line playing the demo
// call. Playback stays on the card chosen at the start, as the mixer does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio_system.h"

namespace app {

class CardOrDemoCall : public platform::audio::AudioSystem {
public:
    // Why the real card's capture device does not open now; empty when it opens.
    using CaptureProblem = std::function<std::string()>;

    CardOrDemoCall(std::string device, std::unique_ptr<platform::audio::AudioSystem> card, CaptureProblem problem,
                   std::unique_ptr<platform::audio::AudioSystem> demo_call, bool card_at_start);

    std::string name() const override { return capturing_system().name(); }
    std::unique_ptr<platform::audio::WaveInDevice> make_wave_in() override;
    std::unique_ptr<platform::audio::WaveOutDevice> make_wave_out() override;
    std::unique_ptr<platform::audio::RecordFile> create_record_file(const std::string& path) override;
    bool capture_on_demo_call() const override { return !on_card_; }

    platform::audio::AudioSystem& card() const { return *card_; }
    platform::audio::AudioSystem& demo_call() const { return *demo_call_; }

private:
    platform::audio::AudioSystem& capturing_system() const { return on_card_ ? *card_ : *demo_call_; }

    std::string device_;  // the card's capture device
    std::unique_ptr<platform::audio::AudioSystem> card_;
    CaptureProblem problem_;
    std::unique_ptr<platform::audio::AudioSystem> demo_call_;
    bool card_at_start_;
    bool on_card_;  // the last capture device came from the card
};

}  // namespace app

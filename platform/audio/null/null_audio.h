// A sound card that is there but silent: capture never fills a block (a stop
// or reset returns them), playback finishes each block at once and plays it
// nowhere. For running without sound.
#pragma once

#include "platform/audio/audio_system.h"

namespace platform::audio::null {

class NullAudioSystem : public AudioSystem {
public:
    explicit NullAudioSystem(ui::EventLoop& loop) : loop_(loop) {}
    std::string name() const override { return "null"; }
    std::unique_ptr<WaveInDevice> make_wave_in() override;
    std::unique_ptr<WaveOutDevice> make_wave_out() override;

private:
    ui::EventLoop& loop_;
};

}  // namespace platform::audio::null

// A real sound card (or a sound server through ALSA's plugin) through ALSA PCM devices.
// Capture and playback each run a thread that only moves samples between the device and
// the held blocks and announces finished blocks on the event loop. Capture takes short
// periods into a roomy buffer and keeps what the device holds at a stop; sound it never
// got is said on the error stream. A played block goes back once the device has played it.
// A failed open or start names the device and the driver's reason; a device that goes away
// (its sound server ended) hands every block back, so it can be closed and opened again.
#pragma once

#include <string>

#include "platform/audio/audio_system.h"

namespace platform::audio::alsa {

class AlsaAudioSystem : public AudioSystem {
public:
    AlsaAudioSystem(ui::EventLoop& loop, std::string capture_device = "default",
                    std::string playback_device = "default");
    std::string name() const override { return "alsa"; }
    std::unique_ptr<WaveInDevice> make_wave_in() override;
    std::unique_ptr<WaveOutDevice> make_wave_out() override;

    // Whether the capture device can be opened now (for falling back to another card), and
    // if not, why: the device and the driver's reason; empty when it opens.
    bool capture_available() const;
    std::string capture_problem() const;

private:
    ui::EventLoop& loop_;
    std::string capture_;
    std::string playback_;
};

}  // namespace platform::audio::alsa

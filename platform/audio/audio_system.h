// The sound card the program uses: makes wave-in and wave-out devices and the
// files recordings go to. One is installed for the process (ALSA, simulated or
// null, chosen from the settings by the program; tests install a simulated one).
#pragma once

#include <memory>
#include <string>

#include "platform/audio/record_file.h"
#include "platform/audio/wave_device.h"

namespace platform::audio {

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    virtual std::string name() const = 0;
    // The default devices. A device that cannot exist here answers its open
    // with an error rather than being absent.
    virtual std::unique_ptr<WaveInDevice> make_wave_in() = 0;
    virtual std::unique_ptr<WaveOutDevice> make_wave_out() = 0;
    // A new file for a recording, replacing one of that name; nullptr on failure.
    virtual std::unique_ptr<RecordFile> create_record_file(const std::string& path) {
        return RecordFile::create(path);
    }
    // Whether the capture device made last plays the demo call on a simulated line in place
    // of a card that did not open (the program says so while a test runs on it).
    virtual bool capture_on_demo_call() const { return false; }
};

// The installed system; nullptr while none is. set_audio_system(nullptr) removes it.
AudioSystem* audio_system();
void set_audio_system(AudioSystem* system);

}  // namespace platform::audio

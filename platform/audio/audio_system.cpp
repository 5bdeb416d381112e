/*
 * Holds the process-wide sound system as a plain pointer it never deletes.
 */
#include "platform/audio/audio_system.h"

namespace platform::audio {

namespace {
AudioSystem* installed = nullptr;
}

AudioSystem* audio_system() { return installed; }
void set_audio_system(AudioSystem* system) { installed = system; }

}  // namespace platform::audio

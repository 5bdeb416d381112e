/*
 * Turns a wave device result into an English sentence through one switch. The code is a plain
 * 32-bit integer, so values without a case can arrive, and they get a text too.
 */
#include "platform/audio/wave_result.h"

namespace platform::audio {

std::string wave_error_text(WaveResult code) {
    std::string t;
    switch (code) {
    case wr::Ok: t = "The operation completed successfully."; break;
    case wr::Error: t = "An unspecified error occurred in the sound device."; break;
    case wr::BadDeviceId: t = "The sound device number is out of range."; break;
    case wr::NotEnabled: t = "The sound driver failed to start."; break;
    case wr::Allocated: t = "The sound device is already in use by another program."; break;
    case wr::InvalidHandle: t = "The sound device handle is not valid."; break;
    case wr::NoDriver: t = "There is no sound device present."; break;
    case wr::NoMemory: t = "Not enough memory for the sound device."; break;
    case wr::NotSupported: t = "The sound device does not support this function."; break;
    case wr::InvalidFlag: t = "An invalid flag was passed to the sound device."; break;
    case wr::InvalidParam: t = "An invalid parameter was passed to the sound device."; break;
    case wr::BadFormat: t = "The sound device does not support this wave format."; break;
    case wr::StillPlaying: t = "The sound device still holds buffers."; break;
    case wr::Unprepared: t = "The wave buffer was not prepared."; break;
    // Keeps the number in the text so that unlisted codes can be told apart: 9 gives "Unknown
    // sound device error 9."
    default: t = "Unknown sound device error " + std::to_string(code) + "."; break;
    }
    // The texts above are all shorter than this; the cut holds the limit for a longer one added
    // later.
    if (t.size() > 160) t.resize(160);
    return t;
}

}  // namespace platform::audio

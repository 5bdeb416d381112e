// The exports of libqmixer.so. Each base export opens the configured device, works on it
// with the lower layer and closes it on every path; no exception leaves an export.
#include "libs/qmixer/qmixer.h"

#include <unistd.h>

#include <fstream>
#include <string_view>

#include "libs/qmixer/mixer_dump.h"
#include "libs/qmixer/mixer_lines.h"
#include "platform/basic/program_folder.h"
#include "platform/mixer/mixer_device.h"
#include "platform/profile/system_folder.h"
#include "platform/records/file_replace.h"

namespace pm = platform::mixer;
using namespace libs::qmixer;

namespace {

constexpr int32_t kFailed = -1;

// Serves both as a check that refuses a call and, in the select members, as the switch that leaves
// the volume alone.
bool is_percent(int32_t volume) { return volume >= 0 && volume <= 100; }

// Runs work on the open configured device; -1 when there is none, it cannot be opened, or
// anything throws.
template <class Work>
int32_t on_device(Work work) noexcept {
    // The inner try lets the device be closed after work has thrown; the outer one covers the
    // settings, the opening and the closing. Without it an exception would meet noexcept and end
    // the program.
    try {
        const int32_t device = configured_device();
        if (device < 0 || static_cast<uint32_t>(device) >= pm::mixer_get_num_devs()) return kFailed;
        pm::MixerHandle h = 0;
        if (pm::mixer_open(h, static_cast<uint32_t>(device)) != pm::mr::Ok) return kFailed;
        int32_t result = kFailed;
        try {
            result = work(h);
        } catch (...) {
            result = kFailed;
        }
        pm::mixer_close(h);
        return result;
    } catch (...) {
        return kFailed;
    }
}

// For exports that read settings or write files outside on_device, where an exception would
// otherwise reach a C caller.
template <class F>
int32_t guarded(F f) noexcept {
    try {
        return f();
    } catch (...) {
        return kFailed;
    }
}

int32_t destination_key() { return setting("DESTINATION", "SPEAKERS", 1); }

// The select members: twice the selection's result plus the volume's.
int32_t select_and_set(int32_t select, int32_t volume, int32_t dest, int32_t src) {
    // Both steps run whatever the other gives, and each yields 0 or -1, so the sum tells them
    // apart: a failed selection with a good volume is 0 + 2 * -1 = -2.
    const int32_t s = select != 0 ? qmixerSrcMute(dest, src) : 0;
    const int32_t v = is_percent(volume) ? qmixerSrcVolume(dest, src, volume) : 0;
    return v + 2 * s;
}

// The line members try the auxiliary input, then the line input, for each step on its own.
int32_t select_and_set_line(int32_t select, int32_t volume, int32_t dest) {
    const int32_t aux = setting("LINES", "AUXILIARY", 9);
    const int32_t line = setting("LINES", "LINEIN", 2);
    int32_t s = 0, v = 0;
    if (select != 0) {
        s = qmixerSrcMute(dest, aux);
        // The second attempt replaces the first result, so a missing auxiliary input costs nothing
        // when the line input works.
        if (s != 0) s = qmixerSrcMute(dest, line);
    }
    // Starts again at the auxiliary input, whichever source was selected above, so the two steps
    // can end on different sources.
    if (is_percent(volume)) {
        v = qmixerSrcVolume(dest, aux, volume);
        if (v != 0) v = qmixerSrcVolume(dest, line, volume);
    }
    return v + 2 * s;
}

// Every line with text starts with a semicolon, so the file as written changes no setting. The
// LINES and DESTINATION values repeat the defaults used in this file, while DEVICE=1 differs from
// the default 0.
constexpr std::string_view kIniTemplate =
    ";[LINES]\r\n"
    ";MICROPHONE=3\r\n"
    ";LINEIN=2\r\n"
    ";AUXILIARY=9\r\n"
    ";WAVEOUT=8\r\n"
    "\r\n"
    ";[DESTINATION]]\r\n"
    ";SPEAKERS=1\r\n"
    ";WAVEIN=0\r\n"
    "\r\n"
    ";[DEVICE]\r\n"
    ";DEVICE=1\r\n";

std::filesystem::path ini_path() { return platform::profile::profile_path("qmixer.ini"); }

}  // namespace

extern "C" {

int32_t qmixerDestVolume(int32_t destKind, int32_t volume) {
    // Refused here, before the device is opened.
    if (!is_percent(volume)) return kFailed;
    return on_device([&](pm::MixerHandle h) {
        MixerLine line;
        if (findDestLine(h, destKind, line) != 0) return kFailed;
        return setLineVolume(h, line, volume);
    });
}

int32_t qmixerSrcVolume(int32_t destKind, int32_t srcKind, int32_t volume) {
    if (!is_percent(volume)) return kFailed;
    return on_device([&](pm::MixerHandle h) {
        MixerLine line;
        // Index 0 is a found source, so only a negative result means failure.
        if (findSrcLine(h, destKind, srcKind, line) < 0) return kFailed;
        return setLineVolume(h, line, volume);
    });
}

int32_t qmixerDestMute(int32_t destKind, int32_t mute) {
    return on_device([&](pm::MixerHandle h) {
        MixerLine line;
        if (findDestLine(h, destKind, line) != 0) return kFailed;
        return setLineMute(h, line, mute);
    });
}

// Works in three phases on one open device: look everything up, set the mutes, then set the
// selectors.
int32_t qmixerSrcMute(int32_t destKind, int32_t srcKind) {
    return on_device([&](pm::MixerHandle h) {
        MixerLine dest, wanted;
        if (findDestLine(h, destKind, dest) != 0) return kFailed;
        // Everything is looked up before anything changes: a missing source, or one that the
        // destination's selector cannot select, leaves the mixer as it was.
        const int32_t index = findSrcLine(h, destKind, srcKind, wanted);
        if (index < 0) return kFailed;
        const bool mux = hasControl(h, dest, pm::control::Mux);
        const bool mixer = hasControl(h, dest, pm::control::Mixer);
        // An absent selector gets item 0 so that it passes the check below; the number is then
        // never used, since the writes test mux and mixer again.
        const int32_t mux_item = mux ? selectorItemFor(h, dest, pm::control::Mux, wanted, index) : 0;
        const int32_t mixer_item = mixer ? selectorItemFor(h, dest, pm::control::Mixer, wanted, index) : 0;
        if (mux_item < 0 || mixer_item < 0) return kFailed;

        // Kinds 0..10 are the source types 4096..4106. For srcKind 3, kind 3 is written 0 and the
        // others found are written 1.
        for (int32_t k = 0; k <= 10; ++k) {
            MixerLine other;
            if (findSrcLine(h, destKind, k, other) < 0) continue;
            setLineMute(h, other, k == srcKind ? 0 : 1);  // a source without a mute is passed over
        }
        // Just the selector writes decide the result, and the second is tried even if the first
        // failed.
        int32_t result = 0;
        if (mux && selectMuxItem(h, dest, mux_item) != 0) result = kFailed;
        if (mixer && selectMixerItem(h, dest, mixer_item) != 0) result = kFailed;
        return result;
    });
}

int32_t volSelectWave(int32_t select, int32_t volume) {
    // The settings are read inside the lambda, so that a throw there also becomes -1.
    return guarded([&] { return select_and_set(select, volume, destination_key(), setting("LINES", "WAVEOUT", 8)); });
}

int32_t volSelectMicrophone(int32_t select, int32_t volume) {
    return guarded([&] { return select_and_set(select, volume, destination_key(), setting("LINES", "MICROPHONE", 3)); });
}

int32_t volSelectLine(int32_t select, int32_t volume) {
    return guarded([&] { return select_and_set_line(select, volume, destination_key()); });
}

int32_t recSelectMicrophone(int32_t select, int32_t volume) {
    return guarded([&] {
        // The same steps as for playback, aimed at the recording destination: the WAVEIN key,
        // default 0, takes the place of SPEAKERS.
        return select_and_set(select, volume, setting("DESTINATION", "WAVEIN", 0), setting("LINES", "MICROPHONE", 3));
    });
}

int32_t recSelectLine(int32_t select, int32_t volume) {
    return guarded([&] { return select_and_set_line(select, volume, setting("DESTINATION", "WAVEIN", 0)); });
}

int32_t volSelectMaster(int32_t mute) {
    return guarded([&] { return qmixerDestMute(destination_key(), mute); });
}

int32_t volSetMasterVolume(int32_t volume) {
    // Answered before qmixerDestVolume, which would give -1 for the same volume.
    if (!is_percent(volume)) return 0;
    return guarded([&] { return qmixerDestVolume(destination_key(), volume); });
}

int32_t qmixerForceWriteIni(void) {
    return guarded([] {
        const auto path = ini_path();
        // Must come before the write, so that the folder exists; an existing folder is no error.
        std::filesystem::create_directories(path.parent_path());
        const auto* bytes = reinterpret_cast<const uint8_t*>(kIniTemplate.data());
        platform::records::replace_file(path, {bytes, kIniTemplate.size()});
        return 0;
    });
}

int32_t qmixerWriteIni(void) {
    return guarded([] {
        // A file that exists but cannot be opened for reading counts as absent and is written
        // anew. The stream is a temporary, closed before the write starts.
        if (std::ifstream(ini_path(), std::ios::binary).is_open()) return 0;
        return qmixerForceWriteIni();
    });
}

int32_t qmixerDebug(void) {
    return guarded([] {
        const auto path = platform::basic::program_folder() / "qmixer.log";
        // An unwritable folder ends the call before any device is queried.
        if (::access(path.parent_path().c_str(), W_OK) != 0) return kFailed;
        // The text is complete before the log is touched, so a throw while querying leaves an
        // earlier log as it was. Failed queries are part of the text and do not change the result.
        const std::string text = dump_text();
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        platform::records::replace_file(path, {bytes, text.size()});
        return 0;
    });
}

}  // extern "C"

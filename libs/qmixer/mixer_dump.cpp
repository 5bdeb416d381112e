/*
 * Builds the mixer report as one growing string, going from devices to destinations and then to
 * the source lines under them. A single Dump object collects the text: device() opens a device and
 * walks its lines, controls() adds the controls of a line just queried, and both append through
 * line() or error(). Type numbers become words through the lookup functions, with the bare number
 * as fallback, and failed queries become a word chosen by code and kind of query. A failed query
 * costs just the branch below it, so the walk goes on with the next line or device.
 */
#include "libs/qmixer/mixer_dump.h"

#include <cstdio>
#include <utility>

#include "platform/mixer/mixer_device.h"

namespace libs::qmixer {

namespace pm = platform::mixer;

namespace {

// Indexed by the component type itself, so the order is the mapping: type 4 reads SPEAKERS, type 7
// WAVEIN.
const char* const kDestNames[] = {"UNDEFINED", "DIGITAL", "LINE",      "MONITOR", "SPEAKERS",
                                  "HEADPHONES", "TELEPHONE", "WAVEIN", "VOICEIN"};
// Indexed by the type's distance from SrcFirst, so the entries must keep their places: 4099 - 4096
// = 3 reads MICROPHONE.
const char* const kSrcNames[] = {"UNDEFINED", "DIGITAL",   "LINE",    "MICROPHONE", "SYNTHESIZER", "COMPACTDISC",
                                 "TELEPHONE", "PCSPEAKER", "WAVEOUT", "AUXILIARY",  "ANALOG"};

// Searched by value, so the order here has no effect on the result.
const std::pair<uint32_t, const char*> kControlNames[] = {
    {pm::control::Custom, "CUSTOM"},
    {pm::control::BooleanMeter, "BOOLEANMETER"},
    {pm::control::SignedMeter, "SIGNEDMETER"},
    {pm::control::PeakMeter, "PEAKMETER"},
    {pm::control::UnsignedMeter, "UNSIGNEDMETER"},
    {pm::control::Boolean, "BOOLEAN"},
    {pm::control::OnOff, "ONOFF"},
    {pm::control::Mute, "MUTE"},
    {pm::control::Mono, "MONO"},
    {pm::control::Loudness, "LOUDNESS"},
    {pm::control::StereoEnh, "STEREOENH"},
    {pm::control::Button, "BUTTON"},
    {pm::control::Decibels, "DECIBELS"},
    {pm::control::Signed, "SIGNED"},
    {pm::control::Unsigned, "UNSIGNED"},
    {pm::control::Percent, "PERCENT"},
    {pm::control::Slider, "SLIDER"},
    {pm::control::Pan, "PAN"},
    {pm::control::QSoundPan, "QSOUNDPAN"},
    {pm::control::Fader, "FADER"},
    {pm::control::Volume, "VOLUME"},
    {pm::control::Bass, "BASS"},
    {pm::control::Treble, "TREBLE"},
    {pm::control::Equalizer, "EQUALIZER"},
    {pm::control::SingleSelect, "SINGLESELECT"},
    {pm::control::Mux, "MUX"},
    {pm::control::MultipleSelect, "MULTIPLESELECT"},
    {pm::control::Mixer, "MIXER"},
    {pm::control::MicroTime, "MICROTIME"},
    {pm::control::MilliTime, "MILLITIME"},
};

// The pattern must take an int32_t first and then at most two strings; a pattern with just %d
// leaves the strings unused, which printf allows.
std::string format(const char* pattern, int32_t n, const std::string& a = {}, const std::string& b = {}) {
    // This call only measures, so names of any length fit; a negative result, a formatting error,
    // gives an empty string.
    const int size = std::snprintf(nullptr, 0, pattern, n, a.c_str(), b.c_str());
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    // The terminator lands on the string's own closing null, hence size() + 1; with size() alone
    // the last character would be cut off.
    std::snprintf(out.data(), out.size() + 1, pattern, n, a.c_str(), b.c_str());
    return out;
}

// A type outside the tables shows as its number.
std::string shown(std::optional<std::string> name, uint32_t type) {
    if (name) return *name;
    // The longest result is 19 characters and a null, so 32 bytes are enough.
    char text[32];
    std::snprintf(text, sizeof text, "UNKNOWN: 0x%08X", type);
    return text;
}

// Counts and indexes are unsigned but printed with %d; a value above 2147483647 would show as
// negative.
int32_t as_int(uint32_t n) { return static_cast<int32_t>(n); }

class Dump {
public:
    std::string text;

    void line(const std::string& s) { text += s + "\r\n"; }
    void error(const std::string& open, int32_t code, QueryKind kind) { line(open + errorWord(code, kind)); }

    // The controls of one line, at the given depth (5 for a destination, 7 for a source line).
    void controls(pm::MixerHandle h, const pm::MixerLine& l, bool source) {
        const char* count = source ? "       Number of Controls: %d" : "     Number of Controls: %d";
        line(format(count, as_int(l.cControls)));
        // The query names the line by its ID and asks for as many controls as the line reported,
        // so l must come from a successful line query.
        pm::LineControls q;
        q.dwLineID = l.dwLineID;
        q.cControls = l.cControls;
        const pm::MixerResult r = pm::mixer_get_line_controls(h, q, pm::LineControlsBy::All);
        if (r != pm::mr::Ok) {
            error(source ? "        Control: ERROR >>> " : "      Control: ERROR >>> ", r, QueryKind::Control);
            return;
        }
        // Every control the query returned: the list is as long as the line's controls.
        const char* each = source ? "        Control %d: %s (%s)" : "      Control %d: %s (%s)";
        for (size_t j = 0; j < q.controls.size(); ++j) {
            const auto& c = q.controls[j];
            line(format(each, static_cast<int32_t>(j), c.szShortName, shown(ctrlTypeName(c.dwControlType), c.dwControlType)));
        }
    }

    // Capabilities are read by device number before the opening, so a device that cannot be opened
    // still shows its name.
    void device(uint32_t d) {
        pm::MixerCaps caps;
        if (const pm::MixerResult r = pm::mixer_get_dev_caps(d, caps); r != pm::mr::Ok) {
            error(format(" Driver %d: ERROR >>> ", as_int(d)), r, QueryKind::Capabilities);
            return;
        }
        line(format(" Driver %d: %s", as_int(d), caps.szPname));
        pm::MixerHandle h = 0;
        if (pm::mixer_open(h, d) != pm::mr::Ok) {
            line("  Error Opening Driver");
            return;
        }
        line(format("  Number of destinations: %d", as_int(caps.cDestinations)));
        for (uint32_t i = 0; i < caps.cDestinations; ++i) {
            pm::MixerLine dest;
            dest.dwDestination = i;
            if (const pm::MixerResult r = pm::mixer_get_line_info(h, dest, pm::LineInfoBy::Destination); r != pm::mr::Ok) {
                error(format("   Destination %d: ERROR >>> ", as_int(i)), r, QueryKind::Line);
                // Without this line's cConnections the sources below it cannot be counted, so they
                // are skipped with it.
                continue;
            }
            line(format("    Destination %d: %s (%s)", as_int(i), dest.szShortName,
                        shown(destTypeName(dest.dwComponentType), dest.dwComponentType)));
            controls(h, dest, false);
            line(format("     Number of Lines: %d", as_int(dest.cConnections)));
            for (uint32_t s = 0; s < dest.cConnections; ++s) {
                pm::MixerLine src;
                // A source is addressed by its destination and its index under that destination,
                // so both fields must be set.
                src.dwDestination = i;
                src.dwSource = s;
                if (const pm::MixerResult r = pm::mixer_get_line_info(h, src, pm::LineInfoBy::Source); r != pm::mr::Ok) {
                    error(format("      Line %d: ERROR >>> ", as_int(s)), r, QueryKind::Line);
                    continue;
                }
                line(format("      Line %d: %s (%s)", as_int(s), src.szShortName,
                            shown(srcTypeName(src.dwComponentType), src.dwComponentType)));
                controls(h, src, true);
            }
        }
        // Reached after failed line queries too, since those continue the loops; the returns above
        // come before the device is open.
        pm::mixer_close(h);
    }
};

}  // namespace

std::optional<std::string> destTypeName(uint32_t type) {
    if (type < std::size(kDestNames)) return kDestNames[type];
    return std::nullopt;
}

std::optional<std::string> srcTypeName(uint32_t type) {
    // Type 4107 gives index 11, one past the last of the 11 names, and so has no name.
    if (type >= pm::component::SrcFirst && type - pm::component::SrcFirst < std::size(kSrcNames))
        return kSrcNames[type - pm::component::SrcFirst];
    return std::nullopt;
}

std::optional<std::string> ctrlTypeName(uint32_t type) {
    for (const auto& [value, name] : kControlNames) {
        if (value == type) return name;
    }
    return std::nullopt;
}

std::string errorWord(int32_t code, QueryKind kind) {
    switch (code) {
    case pm::mr::BadDeviceId: return "MMSYSERR_BADDEVICEID";
    case pm::mr::InvalidHandle: return "MMSYSERR_INVALHANDLE";
    case pm::mr::InvalidFlag: return "MMSYSERR_INVALFLAG";
    case pm::mr::InvalidParam: return "MMSYSERR_INVALPARAM";
    default: break;
    }
    // A capabilities query has no word for these two codes; there they end as UNKNOWN with the
    // decimal code.
    if (kind != QueryKind::Capabilities) {
        if (code == pm::mr::NoDriver) return "MMSYSERR_NODRIVER";
        if (code == pm::mr::InvalidLine) return "MIXERR_INVALLINE";
    }
    if (kind == QueryKind::Control && code == pm::mr::InvalidControl) return "MIXERR_INVALCONTROL";
    return "UNKNOWN: " + std::to_string(code);
}

std::string dump_text() {
    Dump dump;
    const uint32_t n = pm::mixer_get_num_devs();
    dump.line(format("Number of drivers: %d", as_int(n)));
    for (uint32_t d = 0; d < n; ++d) dump.device(d);
    return dump.text;
}

}  // namespace libs::qmixer

// Identity, properties, persisted set, dispatch and the About box.
#include "controls/duowav/duo_wav_ctrl.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "controls/duowav/duo_wav_messages.h"
#include "platform/basic/error.h"
#include "platform/component/property_bag.h"

namespace controls::duowav {

namespace basic = platform::basic;
using platform::audio::WaveFormat;

namespace {
// Written under "_Version" by WriteProperties; ReadProperties does not look at it.
constexpr int32_t kVersion10 = 0x00010000;
// Raised by Invoke's need() when the argument count is outside the range a method accepts.
constexpr int32_t kWrongArgCount = 450;
// Raised by the default branch of GetProperty, PutProperty and Invoke when an identifier is not
// one of theirs.
constexpr int32_t kNoSuchMember = 438;

// A stored rate that is not a number loads as the rate there is before any load.
double clamp_rate(double r) { return std::isnan(r) ? 1.0 : std::clamp(r, 0.1, 4.0); }
}  // namespace

// Both format records start at the same 11025 Hz, 8 bits and one channel as the property fields'
// own initial values, so the two views agree before any setter runs.
CDuoWavCtrl::CDuoWavCtrl() {
    in_format_ = WaveFormat::pcm(11025, 8, 1);
    out_format_ = WaveFormat::pcm(11025, 8, 1);
}

CDuoWavCtrl::~CDuoWavCtrl() {
    // Destroying the control mid-capture or mid-playback must not leave a device
    // writing into freed blocks or a recording without its sizes.
    WaveInAbortedDiskFull.disconnect_all();
    // Host handlers are disconnected before any device is stopped, so an event raised by the stop
    // or close below cannot call into the host while the object is half torn down.
    WaveInDeviceLost.disconnect_all();
    WaveInBufferReady.disconnect_all();
    WaveOutEndOfBuffer.disconnect_all();
    WaveOutEndOfFile.disconnect_all();
    WaveOutFilenameError.disconnect_all();
    // Written straight to the field, because set_WaveOutLoop would announce a property change from
    // inside the destructor.
    WaveOutLoop_ = 0;
    // Stopping comes before closing and only for a running capture; the flag is then cleared
    // whatever result the stop gave.
    if (capturing_) CTWAVEInStop();
    capturing_ = false;
    CTWAVEInClose();
    // A restart still waiting is dropped before playback closes, so none outlives the device it
    // was meant for.
    deferred_restart_.reset();
    CTWAVEOutClose();
    // The blocks go last, since the device may hold their headers until it has been closed.
    release_out_blocks();
}

// Shows the text only when the error message level is above 0. The initial level is 0, so these
// messages stay silent until the host or a stored property raises it.
void CDuoWavCtrl::soft_message(const std::string& text) const {
    if (WaveOutErrorMessageLevel_ > 0) show_message(text);
}

// ---- properties ----

void CDuoWavCtrl::set_WaveOutBufferSize(int32_t v) {
    // Any assignment, even of the current value, ends a running playback and closes the output
    // device. Playback does not resume by itself afterwards.
    WaveOutBufferSize_ = v;
    if (playing_) CTWAVEOutStop();
    // Tested after the stop, not together with playing_, so the close depends on the state the
    // stop left behind.
    if (out_open_) CTWAVEOutClose();
    changed("WaveOutBufferSize");
}

void CDuoWavCtrl::set_WaveOutFilename(const std::string& v) {
    // The name is stored before the file is checked and stays stored when the check fails. The
    // host learns of a failure from WaveOutFilenameError: 1 when the file cannot be opened, 2 when
    // its structure is not accepted. Only an accepted file announces the property change.
    WaveOutFilename_ = v;
    platform::audio::RiffReader r;
    if (!r.open(v)) {
        WaveOutFilenameError(1);
        return;
    }
    platform::audio::RiffChunk riff, fmt, data;
    uint8_t raw[18];
    // The steps depend on each other's position in the file: enter the RIFF chunk, find the format
    // chunk inside it, read it, climb out, then look for the data chunk. The && chain stops at the
    // first failure. Only the number of bytes read counts here; the format values in raw are not
    // examined.
    const bool ok = r.descend(riff) && std::string(riff.id) == "RIFF" && std::string(riff.form) == "WAVE" &&
                    r.find_chunk("fmt ", riff, fmt) && r.read(raw, 18) == 18 && r.ascend(fmt) &&
                    r.find_chunk("data", riff, data);
    // Closed before either outcome is reported, so a handler that replaces or reopens the file
    // does not find it still held by this reader.
    r.close();
    if (!ok) {
        WaveOutFilenameError(2);
        return;
    }
    changed("WaveOutFilename");
}

void CDuoWavCtrl::set_WaveOutBitsPerSample(int32_t v) {
    // The property field and the format record are updated together, as playback_format() exposes
    // the record while the getter reads the field. An open device is left alone here, unlike in
    // set_WaveOutBufferSize. The rate and channel setters, and their capture counterparts, follow
    // the same pattern.
    WaveOutBitsPerSample_ = v;
    out_format_.bits_per_sample = static_cast<uint16_t>(v);
    changed("WaveOutBitsPerSample");
}

void CDuoWavCtrl::set_WaveOutSamplesPerSecond(int32_t v) {
    WaveOutSamplesPerSecond_ = v;
    out_format_.samples_per_sec = static_cast<uint32_t>(v);
    changed("WaveOutSamplesPerSecond");
}

void CDuoWavCtrl::set_WaveOutChannels(int32_t v) {
    WaveOutChannels_ = v;
    out_format_.channels = static_cast<uint16_t>(v);
    changed("WaveOutChannels");
}

void CDuoWavCtrl::set_WaveInBufferSize(int32_t v) {
    // Mirrors the playback setter: a running capture is stopped first and the input device closed
    // next, so the host has to start recording again.
    WaveInBufferSize_ = v;
    if (capturing_) CTWAVEInStop();
    if (in_open_) CTWAVEInClose();
    changed("WaveInBufferSize");
}

void CDuoWavCtrl::set_WaveInCopyBuffers(bool v) {
    WaveInCopyBuffers_ = v;
    changed("WaveInCopyBuffers");
}

void CDuoWavCtrl::set_WaveInFilename(const std::string& v) {
    WaveInFilename_ = v;
    changed("WaveInFilename");
}

void CDuoWavCtrl::set_WaveInBitsPerSample(int32_t v) {
    WaveInBitsPerSample_ = v;
    in_format_.bits_per_sample = static_cast<uint16_t>(v);
    changed("WaveInBitsPerSample");
}

void CDuoWavCtrl::set_WaveInSamplesPerSecond(int32_t v) {
    WaveInSamplesPerSecond_ = v;
    in_format_.samples_per_sec = static_cast<uint32_t>(v);
    changed("WaveInSamplesPerSecond");
}

void CDuoWavCtrl::set_WaveInChannels(int32_t v) {
    WaveInChannels_ = v;
    in_format_.channels = static_cast<uint16_t>(v);
    changed("WaveInChannels");
}

void CDuoWavCtrl::set_WaveInSaveToFile(bool v) {
    WaveInSaveToFile_ = v;
    changed("WaveInSaveToFile");
}

void CDuoWavCtrl::set_WaveOutFileLengthMilliseconds(int32_t v) {
    // The host can overwrite this value and the byte length below; neither belongs to the
    // persisted set, so they are not stored with the control.
    WaveOutFileLengthMilliseconds_ = v;
    changed("WaveOutFileLengthMilliseconds");
}

void CDuoWavCtrl::set_WaveOutFileLengthBytes(int32_t v) {
    WaveOutFileLengthBytes_ = v;
    changed("WaveOutFileLengthBytes");
}

void CDuoWavCtrl::set_WaveOutErrorMessageLevel(int32_t v) {
    WaveOutErrorMessageLevel_ = v;
    changed("WaveOutErrorMessageLevel");
}

void CDuoWavCtrl::set_WaveOutLoop(int32_t v) {
    // Takes effect as a plain field write, with no device action, and is not persisted.
    WaveOutLoop_ = v;
    changed("WaveOutLoop");
}

void CDuoWavCtrl::set_WaveInMeasurePeakLeft(bool v) {
    WaveInMeasurePeakLeft_ = v;
    changed("WaveInMeasurePeakLeft");
}

void CDuoWavCtrl::set_WaveInMeasurePeakRight(bool v) {
    WaveInMeasurePeakRight_ = v;
    changed("WaveInMeasurePeakRight");
}

void CDuoWavCtrl::set_WaveInPeakLeft(double v) {
    WaveInPeakLeft_ = v;
    changed("WaveInPeakLeft");
}

void CDuoWavCtrl::set_WaveInPeakRight(double v) {
    WaveInPeakRight_ = v;
    changed("WaveInPeakRight");
}

// ---- persisted set ----

namespace {
// One row of the persisted table. The member pointer lets a single generic lambda reach a field of
// any listed type on whichever control is being handled.
template <class T>
struct Persisted {
    const char* key;
    T CDuoWavCtrl::*member;
    // Serves three purposes: the value set by InitProperties, the fallback handed to the bag for a
    // key it lacks, and the argument whose type picks the stored_as overload.
    T initial;
};

// The second parameter is a type tag whose value is ignored. Each overload converts the stored
// Variant to its field's type, so a number kept as text can still load if the conversion accepts
// it.
bool stored_as(const Variant& v, bool) { return basic::cbool(v); }
int32_t stored_as(const Variant& v, int32_t) { return basic::clng(v); }
double stored_as(const Variant& v, double) { return basic::cdbl(v); }
std::string stored_as(const Variant& v, const std::string&) { return basic::cstr(v); }
}  // namespace

struct CDuoWavCtrl::PersistedProperty {
    // The variant lets rows of four different field types share one ordered vector; a new field
    // type needs an alternative here and a stored_as overload.
    std::variant<Persisted<bool>, Persisted<int32_t>, Persisted<double>, Persisted<std::string>> field;
};

// Keys, members and initial values in the order the bag keeps them.
const std::vector<CDuoWavCtrl::PersistedProperty>& CDuoWavCtrl::persisted_set() {
    using C = CDuoWavCtrl;
    // Built once, on the first call. Some keys differ from the property names: WaveInStereo holds
    // the channel count, and WaveOutErrorMessagesLevel has an extra s. Changing a key would make
    // values stored under the old one load as the initial value.
    static const std::vector<PersistedProperty> set = {
        {Persisted<bool>{"WaveInMeasurePeakLeft", &C::WaveInMeasurePeakLeft_, false}},
        {Persisted<bool>{"WaveInMeasurePeakRight", &C::WaveInMeasurePeakRight_, false}},
        {Persisted<bool>{"WaveInCopyBuffers", &C::WaveInCopyBuffers_, true}},
        {Persisted<bool>{"WaveOutPlayFromFile", &C::bWaveOutPlayFromFile, false}},
        {Persisted<bool>{"WaveInSaveToFile", &C::WaveInSaveToFile_, false}},
        {Persisted<int32_t>{"WaveOutChannels", &C::WaveOutChannels_, 1}},
        {Persisted<int32_t>{"WaveInStereo", &C::WaveInChannels_, 1}},
        {Persisted<int32_t>{"WaveOutSamplesPerSecond", &C::WaveOutSamplesPerSecond_, 11025}},
        {Persisted<int32_t>{"WaveInSamplesPerSecond", &C::WaveInSamplesPerSecond_, 11025}},
        {Persisted<int32_t>{"WaveOutBitsPerSample", &C::WaveOutBitsPerSample_, 8}},
        {Persisted<int32_t>{"WaveInBitsPerSample", &C::WaveInBitsPerSample_, 8}},
        {Persisted<std::string>{"WaveInFilename", &C::WaveInFilename_, {}}},
        {Persisted<std::string>{"WaveOutFilename", &C::WaveOutFilename_, {}}},
        // The control's own defaults; the line monitor's capture sets WaveInBufferSize to its
        // kBufferSize (22000) in the property bag it creates the control with.
        {Persisted<int32_t>{"WaveOutBufferSize", &C::WaveOutBufferSize_, 30000}},
        {Persisted<int32_t>{"WaveInBufferSize", &C::WaveInBufferSize_, 30000}},
        {Persisted<int32_t>{"WaveOutErrorMessagesLevel", &C::WaveOutErrorMessageLevel_, 0}},
        {Persisted<double>{"WaveOutPlaybackRate", &C::WaveOutPlaybackRate_, 1.0}},
    };
    return set;
}

void CDuoWavCtrl::InitProperties() {
    // Fields are written directly, so no setter runs, no change is announced and no device is
    // touched. Fields outside the table, such as the loop value and the peaks, keep what they
    // have.
    for (const auto& p : persisted_set())
        std::visit([&](const auto& f) { this->*f.member = f.initial; }, p.field);
}

void CDuoWavCtrl::ReadProperties(const platform::component::PropertyBag& bag) {
    // Like InitProperties, this bypasses the setters, so loading a WaveOutFilename neither opens
    // the file nor raises WaveOutFilenameError.
    for (const auto& p : persisted_set())
        std::visit([&](const auto& f) { this->*f.member = stored_as(bag.read(f.key, Variant(f.initial)), f.initial); },
                   p.field);
    // The table loads the rate unchecked, so it is limited afterwards: a stored 9.0 becomes 4.0
    // and 0.05 becomes 0.1. NaN needs its own test because std::clamp would pass it through.
    WaveOutPlaybackRate_ = clamp_rate(WaveOutPlaybackRate_);
}

void CDuoWavCtrl::WriteProperties(platform::component::PropertyBag& bag) const {
    // These three entries stand outside the table and are written ahead of it. The extent is the
    // constant 750, that is 7.5 mm each way, not a size the host may change.
    bag.write("_Version", Variant(kVersion10));
    bag.write("_ExtentX", Variant(kExtent));
    bag.write("_ExtentY", Variant(kExtent));
    // Every row is written, including those still at their initial value.
    for (const auto& p : persisted_set())
        std::visit([&](const auto& f) { bag.write(f.key, Variant(this->*f.member)); }, p.field);
}

// ---- dispatch ----

Variant CDuoWavCtrl::GetProperty(int32_t dispid) const {
    // Identifiers 1 to 21 are the properties and must match those in PutProperty; 22 to 44 are
    // methods and are answered by Invoke, so asking for 22 here raises error 438.
    switch (dispid) {
    case 1: return Variant(WaveOutBufferSize_);
    case 2: return Variant(WaveOutFilename_);
    case 3: return Variant(WaveOutBitsPerSample_);
    case 4: return Variant(WaveOutSamplesPerSecond_);
    case 5: return Variant(WaveOutChannels_);
    case 6: return Variant(WaveInBufferSize_);
    case 7: return Variant(WaveInCopyBuffers_);
    case 8: return Variant(WaveInFilename_);
    case 9: return Variant(WaveInBitsPerSample_);
    case 10: return Variant(WaveInSamplesPerSecond_);
    case 11: return Variant(WaveInChannels_);
    case 12: return Variant(WaveInSaveToFile_);
    case 13: return Variant(WaveOutFileLengthMilliseconds_);
    case 14: return Variant(WaveOutFileLengthBytes_);
    case 15: return Variant(WaveOutErrorMessageLevel_);
    case 16: return Variant(WaveOutLoop_);
    case 17: return Variant(WaveOutPlaybackRate_);
    case 18: return Variant(WaveInMeasurePeakLeft_);
    case 19: return Variant(WaveInMeasurePeakRight_);
    case 20: return Variant(WaveInPeakLeft_);
    case 21: return Variant(WaveInPeakRight_);
    // Nothing is returned after this call, so raise has to leave by an exception.
    default: basic::raise(kNoSuchMember, "Object doesn't support this property or method");
    }
}

void CDuoWavCtrl::PutProperty(int32_t dispid, const Variant& v) {
    // Assignments go through the setters and so carry their side effects: identifier 1 can stop
    // playback and 2 can raise an event. The value is converted before the setter is entered, so a
    // conversion that raises leaves the property as it was.
    switch (dispid) {
    case 1: set_WaveOutBufferSize(basic::clng(v)); break;
    case 2: set_WaveOutFilename(basic::cstr(v)); break;
    case 3: set_WaveOutBitsPerSample(basic::clng(v)); break;
    case 4: set_WaveOutSamplesPerSecond(basic::clng(v)); break;
    case 5: set_WaveOutChannels(basic::clng(v)); break;
    case 6: set_WaveInBufferSize(basic::clng(v)); break;
    case 7: set_WaveInCopyBuffers(basic::cbool(v)); break;
    case 8: set_WaveInFilename(basic::cstr(v)); break;
    case 9: set_WaveInBitsPerSample(basic::clng(v)); break;
    case 10: set_WaveInSamplesPerSecond(basic::clng(v)); break;
    case 11: set_WaveInChannels(basic::clng(v)); break;
    case 12: set_WaveInSaveToFile(basic::cbool(v)); break;
    case 13: set_WaveOutFileLengthMilliseconds(basic::clng(v)); break;
    case 14: set_WaveOutFileLengthBytes(basic::clng(v)); break;
    case 15: set_WaveOutErrorMessageLevel(basic::clng(v)); break;
    case 16: set_WaveOutLoop(basic::clng(v)); break;
    case 17: set_WaveOutPlaybackRate(basic::cdbl(v)); break;
    case 18: set_WaveInMeasurePeakLeft(basic::cbool(v)); break;
    case 19: set_WaveInMeasurePeakRight(basic::cbool(v)); break;
    case 20: set_WaveInPeakLeft(basic::cdbl(v)); break;
    case 21: set_WaveInPeakRight(basic::cdbl(v)); break;
    default: basic::raise(kNoSuchMember, "Object doesn't support this property or method");
    }
}

Variant CDuoWavCtrl::Invoke(int32_t dispid, const std::vector<Variant>& args) {
    // Runs first in each case, before any conversion or action. With need(1, 2), an empty list or
    // three arguments raise error 450.
    auto need = [&](size_t min, size_t max) {
        if (args.size() < min || args.size() > max)
            basic::raise(kWrongArgCount, "Wrong number of arguments or invalid property assignment");
    };
    // Fills in omitted trailing arguments with the missing marker, so WaveOutPlayFile called with
    // none receives two missing values. Cases with a fixed count index args directly, which need()
    // has already bounded.
    auto arg = [&](size_t i) { return i < args.size() ? args[i] : Variant::missing(); };
    switch (dispid) {
    case 22: need(0, 0); return WaveInGetBuffer();
    case 23: need(0, 0); return Variant(WaveInRecord());
    // Results are wrapped in a Variant; methods without a result return an empty one.
    case 24: need(0, 0); WaveInStop(); return {};
    case 25: need(0, 0); WaveOutClose(); return {};
    case 26: need(0, 0); WaveOutPause(); return {};
    case 27: need(2, 2); return Variant(WaveOutPlayBuffer(args[0], basic::clng(args[1])));
    case 28: need(0, 0); WaveOutRestart(); return {};
    case 29: need(2, 2); return Variant(WaveOutSetVolume(basic::cdbl(args[0]), basic::cdbl(args[1])));
    case 30: need(0, 0); WaveOutStop(); return {};
    case 31: need(0, 0); return Variant(WaveOutGetCurrentMillisecond());
    case 32: need(0, 0); return Variant(WaveOutGetCurrentSample());
    case 33: need(0, 0); return Variant(WaveOutGetCurrentByte());
    case 34: need(0, 0); return Variant(WaveOutGetVolumeLeft());
    case 35: need(0, 0); return Variant(WaveOutGetVolumeRight());
    case 36: need(1, 1); return Variant(WaveOutSetPitch(basic::cdbl(args[0])));
    case 37: need(0, 0); return Variant(WaveOutGetLevel());
    case 38: need(1, 2); WaveOutFastForward(arg(0), arg(1)); return {};
    case 39: need(1, 2); WaveOutRewind(arg(0), arg(1)); return {};
    case 40: need(0, 2); return Variant(WaveOutPlayFile(arg(0), arg(1)));
    case 41: need(0, 0); return Variant(WaveOutGetFileInfo());
    case 42: need(0, 0); WaveInClose(); return {};
    case 43: need(0, 0); return Variant(WaveInGetDeviceHandle());
    case 44: need(0, 0); return Variant(WaveOutGetDeviceHandle());
    // The identifier OLE control containers conventionally use for the About box, hence outside
    // the run from 22 to 44.
    case -552: need(0, 0); AboutBox(); return {};
    default: basic::raise(kNoSuchMember, "Object doesn't support this property or method");
    }
}

// Calls show_message directly, not soft_message, so the box appears even at error message level 0.
void CDuoWavCtrl::AboutBox() { show_message("DuoWav Control, Version 1.0", "About DuoWav Control"); }

}  // namespace controls::duowav

// The records and numbers of the mixer device layer: devices, destination and source lines,
// their controls, control details with channels and items, and the result codes. The shapes
// and numbers are the classic multimedia mixer's, which the mixer components above read and
// compare; names are held as texts of at most 16 (short) and 63 (long) characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::mixer {

using MixerResult = int32_t;
using MixerHandle = uint32_t;  // 0 is never a valid handle

namespace mr {
constexpr MixerResult Ok = 0;
constexpr MixerResult Error = 1;
constexpr MixerResult BadDeviceId = 2;
constexpr MixerResult InvalidHandle = 5;
constexpr MixerResult NoDriver = 6;        // the device has gone
constexpr MixerResult InvalidFlag = 10;
constexpr MixerResult InvalidParam = 11;
constexpr MixerResult InvalidLine = 1024;
constexpr MixerResult InvalidControl = 1025;
constexpr MixerResult InvalidValue = 1026;
}  // namespace mr

constexpr size_t kShortNameChars = 16;
constexpr size_t kNameChars = 63;
constexpr size_t kProductNameChars = 31;

// Component types of lines.
namespace component {
constexpr uint32_t DstUndefined = 0;
constexpr uint32_t DstDigital = 1;
constexpr uint32_t DstLine = 2;
constexpr uint32_t DstMonitor = 3;
constexpr uint32_t DstSpeakers = 4;
constexpr uint32_t DstHeadphones = 5;
constexpr uint32_t DstTelephone = 6;
constexpr uint32_t DstWaveIn = 7;
constexpr uint32_t DstVoiceIn = 8;
constexpr uint32_t SrcFirst = 0x1000;
constexpr uint32_t SrcUndefined = SrcFirst + 0;
constexpr uint32_t SrcDigital = SrcFirst + 1;
constexpr uint32_t SrcLine = SrcFirst + 2;
constexpr uint32_t SrcMicrophone = SrcFirst + 3;
constexpr uint32_t SrcSynthesizer = SrcFirst + 4;
constexpr uint32_t SrcCompactDisc = SrcFirst + 5;
constexpr uint32_t SrcTelephone = SrcFirst + 6;
constexpr uint32_t SrcPcSpeaker = SrcFirst + 7;
constexpr uint32_t SrcWaveOut = SrcFirst + 8;
constexpr uint32_t SrcAuxiliary = SrcFirst + 9;
constexpr uint32_t SrcAnalog = SrcFirst + 10;
}  // namespace component

// Control types; the top nibble is the class, the next the unit.
namespace control {
constexpr uint32_t Custom = 0x00000000;
constexpr uint32_t BooleanMeter = 0x10010000;
constexpr uint32_t SignedMeter = 0x10020000;
constexpr uint32_t PeakMeter = 0x10020001;
constexpr uint32_t UnsignedMeter = 0x10030000;
constexpr uint32_t Boolean = 0x20010000;
constexpr uint32_t OnOff = 0x20010001;
constexpr uint32_t Mute = 0x20010002;
constexpr uint32_t Mono = 0x20010003;
constexpr uint32_t Loudness = 0x20010004;
constexpr uint32_t StereoEnh = 0x20010005;
constexpr uint32_t BassBoost = 0x20012277;
constexpr uint32_t Button = 0x21010000;
constexpr uint32_t Decibels = 0x30040000;
constexpr uint32_t Signed = 0x30020000;
constexpr uint32_t Unsigned = 0x30030000;
constexpr uint32_t Percent = 0x30050000;
constexpr uint32_t Slider = 0x40020000;
constexpr uint32_t Pan = 0x40020001;
constexpr uint32_t QSoundPan = 0x40020002;
constexpr uint32_t Fader = 0x50030000;
constexpr uint32_t Volume = 0x50030001;
constexpr uint32_t Bass = 0x50030002;
constexpr uint32_t Treble = 0x50030003;
constexpr uint32_t Equalizer = 0x50030004;
constexpr uint32_t SingleSelect = 0x70010000;
constexpr uint32_t Mux = 0x70010001;
constexpr uint32_t MultipleSelect = 0x71010000;
constexpr uint32_t Mixer = 0x71010001;
constexpr uint32_t MicroTime = 0x60030000;
constexpr uint32_t MilliTime = 0x61030000;

constexpr uint32_t ClassMask = 0xF0000000;
constexpr uint32_t ClassMeter = 0x10000000;
constexpr uint32_t ClassSwitch = 0x20000000;
constexpr uint32_t ClassList = 0x70000000;
}  // namespace control

// fdwLine and fdwControl bits.
namespace linef {
constexpr uint32_t Active = 0x00000001;
constexpr uint32_t Disconnected = 0x00008000;
constexpr uint32_t Source = 0x80000000;
}  // namespace linef
namespace controlf {
constexpr uint32_t Uniform = 0x00000001;
constexpr uint32_t Multiple = 0x00000002;
constexpr uint32_t Disabled = 0x80000000;
}  // namespace controlf

// Target types of a line.
namespace target {
constexpr uint32_t Undefined = 0;
constexpr uint32_t WaveOut = 1;
constexpr uint32_t WaveIn = 2;
}  // namespace target

// The queries; any other number is refused with InvalidFlag.
enum class LineInfoBy : uint32_t { Destination = 0, Source = 1, LineId = 2 };
enum class LineControlsBy : uint32_t { All = 0, OneById = 1, OneByType = 2 };
enum class DetailsOf : uint32_t { Value = 0, ListText = 1 };

struct MixerCaps {
    uint16_t wMid = 0;
    uint16_t wPid = 0;
    uint32_t vDriverVersion = 0;
    std::string szPname;
    uint32_t fdwSupport = 0;
    uint32_t cDestinations = 0;
};

struct MixerLine {
    uint32_t dwDestination = 0;   // in: the destination index (by destination, by source)
    uint32_t dwSource = 0;        // in: the source index (by source)
    uint32_t dwLineID = 0;        // in: the line ID (by line ID)
    uint32_t fdwLine = 0;
    uint32_t dwUser = 0;
    uint32_t dwComponentType = 0;
    uint32_t cChannels = 0;
    uint32_t cConnections = 0;
    uint32_t cControls = 0;
    std::string szShortName;
    std::string szName;
    uint32_t dwTargetType = target::Undefined;
};

struct MixerControl {
    uint32_t dwControlID = 0;
    uint32_t dwControlType = 0;
    uint32_t fdwControl = 0;
    uint32_t cMultipleItems = 0;
    std::string szShortName;
    std::string szName;
    int32_t lMinimum = 0;
    int32_t lMaximum = 0;
    uint32_t cSteps = 0;
};

// A query of a line's controls.
struct LineControls {
    uint32_t dwLineID = 0;       // in (all, by type); out (by ID): the owning line
    uint32_t dwControlID = 0;    // in (by ID)
    uint32_t dwControlType = 0;  // in (by type)
    uint32_t cControls = 0;      // in (all): the line's control count; 1 otherwise
    std::vector<MixerControl> controls;  // out
};

// The name of one item of a list control.
struct ListText {
    uint32_t dwParam1 = 0;  // the line ID of the source the item stands for
    uint32_t dwParam2 = 0;  // that line's component type
    std::string szName;
};

// The details of one control. Values come channel by channel, the first channel's entries
// first: cChannels entries for a plain control, cChannels x cMultipleItems for a list one.
// cChannels is 1 (all channels as one: the first is read, all are written) or the line's
// channel count; cMultipleItems is 0 for a plain control and the control's item count for a
// list control.
struct ControlDetails {
    uint32_t dwControlID = 0;
    uint32_t cChannels = 1;
    uint32_t cMultipleItems = 0;
    std::vector<int32_t> values;  // out of a value read; in of a write
    std::vector<ListText> texts;  // out of a list-text read
};

}  // namespace platform::mixer

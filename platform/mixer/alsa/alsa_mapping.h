// From a card's element facts to the mixer's destinations, lines and controls.
//
// Destination 0, speakers: the master element's playback volume ("Master Volume") and
// switch ("Master Mute", inverted); its sources are the other elements with a playback
// volume or switch. Destination 1, recording: the capture element's volume ("Master
// Capture") and switch ("Capture Mute"), and the recording selector ("Recording Source"):
// an enumerated capture element, else an exclusive capture-switch group (both single
// select, MUX), else the non-exclusive capture switches (multiple select, MIXER). Its sources
// are the elements with their own capture volume or switch, then the selector items that
// name none of them. A recording source without a capture volume of its own gets a volume
// control of its own ID that drives the capture element. A source's type comes from its
// name; short names are "<role> Volume" and "<role> Mute" with the role from the type, long
// names keep the element's. A selector item's dwParam1 is its source line's ID. Every
// control is bound to what it reads and writes on the card.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "platform/mixer/alsa/alsa_facts.h"
#include "platform/mixer/mixer_layout.h"

namespace platform::mixer::alsa {

enum class BindingKind {
    PlaybackVolume,
    PlaybackMute,    // the playback switch, inverted
    CaptureVolume,
    CaptureMute,     // the capture switch, inverted
    EnumSelector,    // item k is enumerated item k
    SwitchSelector,  // item k is the capture switch of items[k]
};

struct Binding {
    BindingKind kind = BindingKind::PlaybackVolume;
    size_t element = 0;          // index into CardFacts::elements
    std::vector<size_t> items;   // SwitchSelector: the element of each item
    uint32_t channels = 1;       // of the control's line
};

struct MappedCard {
    MixerLayout layout;
    std::map<uint32_t, Binding> bindings;  // by control ID
};

MappedCard map_card(const CardFacts& facts);

// The source component type a name suggests ("Mic" microphone, "Line" line input, "CD",
// "Aux", "Synth"/"MIDI", "PCM"/"Wave" wave output, "Phone", "Beep"/"PC Speaker",
// "IEC958"/"SPDIF"/"Digital", "Analog"/"Video"), else the undefined source type.
uint32_t source_type_from_name(std::string_view name);

}  // namespace platform::mixer::alsa

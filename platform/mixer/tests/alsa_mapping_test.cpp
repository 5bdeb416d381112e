// The mapping from a card's element facts to lines and controls, on recorded element
// descriptions of three kinds of card.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/mixer/alsa/alsa_mapping.h"

namespace platform::mixer::alsa {
namespace {

// Builds an element from its playback side alone. The capture fields keep their defaults, so a
// test that needs them sets them on the result.
ElementFacts playback(const char* name, int64_t lo, int64_t hi, bool sw = true, uint32_t ch = 2) {
    ElementFacts e;
    e.name = name;
    e.playback_volume = true;
    e.playback_switch = sw;
    e.playback_min = lo;
    e.playback_max = hi;
    e.playback_channels = ch;
    return e;
}

const char* kind_name(BindingKind k) {
    switch (k) {
    case BindingKind::PlaybackVolume: return "PV";
    case BindingKind::PlaybackMute: return "PM";
    case BindingKind::CaptureVolume: return "CV";
    case BindingKind::CaptureMute: return "CM";
    case BindingKind::EnumSelector: return "ENUM";
    case BindingKind::SwitchSelector: return "SWITCHES";
    }
    // Reached only when k holds none of the values handled above, since each case returns.
    return "?";
}

const char* type_name(uint32_t t) {
    switch (t) {
    case control::Volume: return "volume";
    case control::Mute: return "mute";
    case control::Mux: return "mux";
    case control::Mixer: return "mixer";
    default: return "other";
    }
}

// The mapped card as text: one line per line and control, with bindings and items.
std::string render(const CardFacts& facts) {
    // The text is built from the finished layout together with the bindings, so one comparison
    // covers numbering, names, ranges and the elements behind each control.
    const MappedCard m = map_card(facts);
    std::ostringstream out;
    auto line_text = [&](const LayoutLine& l, const char* indent) {
        out << indent << l.line.dwLineID << " \"" << l.line.szShortName << "\" (" << l.line.szName << ") type "
            << l.line.dwComponentType << " ch " << l.line.cChannels << "\n";
        for (const auto& c : l.controls) {
            // at() throws when a control has no binding, so a gap in the mapping fails the test
            // instead of printing an empty name.
            const Binding& b = m.bindings.at(c.control.dwControlID);
            out << indent << "  " << c.control.dwControlID << " \"" << c.control.szShortName << "\" "
                << type_name(c.control.dwControlType);
            // Only volumes print their bounds; a changed range on a mute or selector would not
            // show in the expected texts.
            if (c.control.dwControlType == control::Volume)
                out << " " << c.control.lMinimum << ".." << c.control.lMaximum;
            out << " <- " << kind_name(b.kind);
            // A SwitchSelector names its elements through b.items, as in "SWITCHES Line CD Mic",
            // so b.element is not looked up for it. The other kinds print the one element they act
            // on.
            if (b.kind != BindingKind::SwitchSelector) out << " " << facts.elements.at(b.element).name;
            for (size_t i : b.items) out << " " << facts.elements.at(i).name;
            out << "\n";
            // dwParam1 holds the ID of the source line an item selects, so the number after the
            // arrow must turn up again as the ID of a line further down.
            for (const auto& item : c.items) out << indent << "    item " << item.szName << " -> " << item.dwParam1 << "\n";
        }
    };
    for (const auto& d : m.layout.destinations) {
        line_text(d.line, "");
        for (const auto& s : d.sources) line_text(s, "  ");
    }
    return out.str();
}

// The enum only chooses a source and brings no volume, so the single Capture volume is bound to
// each of the three recording sources as well as to the destination: controls 7, 10, 11 and 12 all
// act on it.
TEST(AlsaMapping, EnumSelectorWithOneSharedCaptureVolume) {
    CardFacts card;
    card.name = "HDA Intel PCH";
    // Master has one channel, which its line takes over as "ch 1". PCM has no switch, so its line
    // gets a volume but no mute, and the next control ID goes straight to Front Mic.
    card.elements = {playback("Master", 0, 87, true, 1), playback("PCM", 0, 255, false),
                     playback("Front Mic", 0, 31), playback("Line", 0, 31)};
    ElementFacts capture;
    capture.name = "Capture";
    capture.capture_volume = capture.capture_switch = true;
    capture.capture_max = 63;
    ElementFacts source;
    source.name = "Input Source";
    source.capture_enum = true;
    // Rear Mic has no element of its own but still gets a recording line, because the sources here
    // come from the enum's items.
    source.enum_items = {"Front Mic", "Rear Mic", "Line"};
    card.elements.push_back(capture);
    card.elements.push_back(source);

    // A source line's ID is its index times 65536 plus its destination: Line is source 2 of
    // destination 1, so 2 * 65536 + 1 = 131073. Destinations have 0xFFFF in the upper half, which
    // gives 4294901760 and 4294901761.
    EXPECT_EQ(render(card),
              "4294901760 \"Speakers\" (Master) type 4 ch 1\n"
              "  0 \"Master Volume\" volume 0..87 <- PV Master\n"
              "  1 \"Master Mute\" mute <- PM Master\n"
              "  0 \"Wave\" (PCM) type 4104 ch 2\n"
              "    2 \"Wave Volume\" volume 0..255 <- PV PCM\n"
              "  65536 \"Mic\" (Front Mic) type 4099 ch 2\n"
              "    3 \"Mic Volume\" volume 0..31 <- PV Front Mic\n"
              "    4 \"Mic Mute\" mute <- PM Front Mic\n"
              "  131072 \"Line\" (Line) type 4098 ch 2\n"
              "    5 \"Line Volume\" volume 0..31 <- PV Line\n"
              "    6 \"Line Mute\" mute <- PM Line\n"
              "4294901761 \"Recording\" (Capture) type 7 ch 2\n"
              "  7 \"Master Capture\" volume 0..63 <- CV Capture\n"
              "  8 \"Capture Mute\" mute <- CM Capture\n"
              "  9 \"Recording Source\" mux <- ENUM Input Source\n"
              "    item Front Mic -> 1\n"
              "    item Rear Mic -> 65537\n"
              "    item Line -> 131073\n"
              "  1 \"Mic\" (Front Mic) type 4099 ch 2\n"
              "    10 \"Mic Volume\" volume 0..63 <- CV Capture\n"
              "  65537 \"Mic\" (Rear Mic) type 4099 ch 2\n"
              "    11 \"Mic Volume\" volume 0..63 <- CV Capture\n"
              "  131073 \"Line\" (Line) type 4098 ch 2\n"
              "    12 \"Line Volume\" volume 0..63 <- CV Capture\n");
}

// The switches exclude each other within one group, so together they become one mux with an item
// per element. Having no capture volume of their own, the three sources share the one of Capture.
TEST(AlsaMapping, ExclusiveCaptureSwitchesAreASingleSelect) {
    CardFacts card;
    card.name = "Intel ICH5";
    card.elements = {playback("Master", 0, 31), playback("PCM", 0, 31)};
    for (const char* name : {"Line", "CD", "Mic"}) {
        // Only Mic is mono, and its recording line must show "ch 1" while the destination keeps
        // two channels.
        ElementFacts e = playback(name, 0, 31, true, name[0] == 'M' ? 1 : 2);
        e.capture_switch = e.capture_exclusive = true;
        e.capture_group = 1;
        e.capture_channels = e.playback_channels;
        card.elements.push_back(e);
    }
    ElementFacts capture;
    capture.name = "Capture";
    capture.capture_volume = capture.capture_switch = true;
    capture.capture_max = 15;
    card.elements.push_back(capture);

    const std::string text = render(card);
    const std::string recording =
        "4294901761 \"Recording\" (Capture) type 7 ch 2\n"
        "  10 \"Master Capture\" volume 0..15 <- CV Capture\n"
        "  11 \"Capture Mute\" mute <- CM Capture\n"
        "  12 \"Recording Source\" mux <- SWITCHES Line CD Mic\n"
        "    item Line -> 1\n"
        "    item CD -> 65537\n"
        "    item Mic -> 131073\n"
        "  1 \"Line\" (Line) type 4098 ch 2\n"
        "    13 \"Line Volume\" volume 0..15 <- CV Capture\n"
        "  65537 \"CD\" (CD) type 4101 ch 2\n"
        "    14 \"CD Volume\" volume 0..15 <- CV Capture\n"
        "  131073 \"Mic\" (Mic) type 4099 ch 1\n"
        "    15 \"Mic Volume\" volume 0..15 <- CV Capture\n";
    // Must hold before the next line, where substr would throw on npos.
    ASSERT_NE(text.find("4294901761"), std::string::npos) << text;
    // Only the recording half is compared. Its controls start at 10 because the five playback
    // elements before it take a volume and a mute each, IDs 0 to 9.
    EXPECT_EQ(text.substr(text.find("4294901761")), recording);
    // The same element has a different index under each destination: CD is source 2 for playback
    // (2 * 65536 = 131072) but source 1 for recording (65537).
    EXPECT_NE(text.find("  131072 \"CD\" (CD) type 4101 ch 2\n"), std::string::npos) << text;
}

// With no Capture element the recording line falls back to the name "Recording" and has no master
// volume or mute. The Mic switch is not exclusive, so even a single item makes a mixer, not a mux.
TEST(AlsaMapping, RawRangesBelowZeroAndNoCaptureElement) {
    CardFacts card;
    card.name = "USB Headset";
    card.elements = {playback("Speaker", -5120, 0, true, 2), playback("Mic", -2816, 1536, true, 1)};
    // A reference into the vector, good only as long as no element is added after it.
    auto& mic = card.elements[1];
    mic.capture_volume = mic.capture_switch = true;
    // The capture range differs from the playback range of the same element, so mixing up the two
    // would show: control 2 has -2816..1536 and control 5 has -1536..2816.
    mic.capture_min = -1536;
    mic.capture_max = 2816;
    mic.capture_channels = 1;

    EXPECT_EQ(render(card),
              "4294901760 \"Speakers\" (Speaker) type 4 ch 2\n"
              "  0 \"Master Volume\" volume -5120..0 <- PV Speaker\n"
              "  1 \"Master Mute\" mute <- PM Speaker\n"
              "  0 \"Mic\" (Mic) type 4099 ch 1\n"
              "    2 \"Mic Volume\" volume -2816..1536 <- PV Mic\n"
              "    3 \"Mic Mute\" mute <- PM Mic\n"
              "4294901761 \"Recording\" (Recording) type 7 ch 2\n"
              "  4 \"Recording Source\" mixer <- SWITCHES Mic\n"
              "    item Mic -> 1\n"
              "  1 \"Mic\" (Mic) type 4099 ch 1\n"
              "    5 \"Mic Volume\" volume -1536..2816 <- CV Mic\n");
}

TEST(AlsaMapping, TypeFromName) {
    // Headphone contains "phone" and must still not count as a telephone, while Front Mic and Line
    // In must be recognised although the name has a further word.
    const std::pair<const char*, uint32_t> cases[] = {
        {"Front Mic", component::SrcMicrophone}, {"Line In", component::SrcLine},
        {"CD", component::SrcCompactDisc},       {"Aux", component::SrcAuxiliary},
        {"PCM", component::SrcWaveOut},          {"Synth", component::SrcSynthesizer},
        {"Phone", component::SrcTelephone},      {"Headphone", component::SrcUndefined},
        {"Beep", component::SrcPcSpeaker},       {"IEC958", component::SrcDigital},
        {"Video", component::SrcAnalog},         {"Surround", component::SrcUndefined}};
    for (const auto& [name, type] : cases) EXPECT_EQ(source_type_from_name(name), type) << name;
}

// A card name alone must not produce a destination, not even a Recording line without sources.
TEST(AlsaMapping, NoElementsNoDestinations) {
    CardFacts card;
    card.name = "Empty";
    EXPECT_TRUE(map_card(card).layout.destinations.empty());
}

}  // namespace
}  // namespace platform::mixer::alsa

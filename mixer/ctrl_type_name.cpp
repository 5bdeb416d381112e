/*
 * Turns a control's numeric type into its display tag by searching a fixed table, and trims names
 * that come out of fixed-length fields. The two functions share no state and neither calls the
 * other.
 */
#include "mixer/ctrl_type_name.h"

#include <utility>

#include "platform/mixer/mixer_types.h"

namespace mixer {

std::string GetCtrlTypeName(uint32_t type) {
    namespace c = platform::mixer::control;
    static const std::pair<uint32_t, const char*> kTags[] = {
        {c::Custom, "<Custom>"},         {c::BooleanMeter, "<BOOL Meter>"}, {c::SignedMeter, "<SIGNED METER>"},
        {c::PeakMeter, "<PEAK-METER>"},  {c::UnsignedMeter, "<UNS METER>"}, {c::Boolean, "<BOOL>"},
        {c::Mute, "<MUTE>"},             {c::Mono, "<MONO>"},               {c::Loudness, "<LOUDNESS>"},
        {c::StereoEnh, "<STEREO ENH.>"}, {c::Button, "<BUTTON>"},           {c::Signed, "<SIGNED>"},
        {c::Unsigned, "<Unsigned>"},     {c::Decibels, "<Decibels>"},       {c::Percent, "<PERCENT>"},
        {c::Slider, "<SLIDER>"},         {c::Pan, "<PAN>"},                 {c::QSoundPan, "<QSOUNDPAN>"},
        {c::Fader, "<FADER>"},           {c::Volume, "<Volume>"},           {c::Bass, "<Bass>"},
        {c::Treble, "<Treble>"},         {c::Equalizer, "<EQUALIZER>"},     {c::MicroTime, "<MICROTIME>"},
        {c::MilliTime, "<MILLTIME>"},    {c::SingleSelect, "<Single Select>"}, {c::Mux, "<MUX>"},
        {c::MultipleSelect, "<M-Select>"}, {c::Mixer, "<MIXER>"},
    };
    // The first matching row wins. OnOff, which the mixer's walk also asks for, has no row here
    // and so ends at the fallback tag below.
    for (const auto& [code, tag] : kTags)
        if (code == type) return tag;
    return "<-?->";
}

std::string field_name(const std::string& field, size_t max_bytes) {
    // Without a zero byte find gives npos and substr keeps the whole field, so the length limit
    // below still has to be applied.
    std::string name = field.substr(0, field.find('\0'));
    if (name.size() > max_bytes) name.resize(max_bytes);
    return name;
}

}  // namespace mixer

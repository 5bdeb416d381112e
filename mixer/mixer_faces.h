// What the rest of the program calls of the two mixer implementations that live on the
// mixer window: the simple mixer MMixer1 and the expert mixer MixerBase1. Volumes are
// percentages 0..100; selections and mutes are 1 (on) and 0 (off).
#pragma once

#include <cstdint>
#include <string>

namespace mixer {

// The simple mixer: names destinations and sources by kind and drives the card through the
// mixer library.
class SimpleMixerFace {
public:
    virtual ~SimpleMixerFace() = default;

    // Shown on the mixer window exactly while the simple mixer is the active one.
    virtual bool Visible() const = 0;
    virtual void set_Visible(bool visible) = 0;

    virtual void init() = 0;
    virtual void MutaeAll() = 0;
    virtual void UnMutaeAll() = 0;
    virtual void SetLineInVol(int32_t& volume) = 0;
    virtual void SetMICinVol(int32_t& volume) = 0;
    virtual void SetWavePlayVol(int32_t& volume) = 0;
};

// The expert mixer: works on every control of the card through its definitions table.
class ExpertMixerFace {
public:
    virtual ~ExpertMixerFace() = default;

    virtual void Initialize(int32_t& MixerID) = 0;
    virtual void Set_LINEinputLevel(int32_t& value) = 0;
    virtual void Set_MICinputLevel(int32_t& value) = 0;
    virtual void Set_LINEselect(int32_t& value) = 0;
    virtual void Set_MICselect(int32_t& value) = 0;
    virtual void Set_WAVEoutLevel(int32_t& value) = 0;
    virtual void Set_MasterMute(int32_t& value) = 0;
    // Puts every control back as it was found and closes the mixer.
    virtual void CloseMixer() = 0;
    // Why the mixer device did not open at Initialize, "" when it opened (or was not tried).
    virtual std::string open_problem() const { return {}; }
};

}  // namespace mixer

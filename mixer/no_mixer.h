// A stand-in for both mixer implementations that changes nothing on the card and keeps a
// line for every call ("SetLineInVol(100)"), so start-up, the source buttons, the player's
// volume and shut-down can be checked without a mixer. A call can be made to fail.
#pragma once

#include <string>
#include <vector>

#include "mixer/mixer_faces.h"

namespace mixer {

class NoMixer : public SimpleMixerFace, public ExpertMixerFace {
public:
    std::vector<std::string> calls;
    // A call whose name is listed here raises error 5 after it is recorded.
    std::vector<std::string> failing;

    bool Visible() const override { return visible_; }
    void set_Visible(bool visible) override { visible_ = visible; }

    void init() override { record("init"); }
    void MutaeAll() override { record("MutaeAll"); }
    void UnMutaeAll() override { record("UnMutaeAll"); }
    void SetLineInVol(int32_t& volume) override { record("SetLineInVol", volume); }
    void SetMICinVol(int32_t& volume) override { record("SetMICinVol", volume); }
    void SetWavePlayVol(int32_t& volume) override { record("SetWavePlayVol", volume); }

    void Initialize(int32_t& id) override { record("Initialize", id); }
    void Set_LINEinputLevel(int32_t& v) override { record("Set_LINEinputLevel", v); }
    void Set_MICinputLevel(int32_t& v) override { record("Set_MICinputLevel", v); }
    void Set_LINEselect(int32_t& v) override { record("Set_LINEselect", v); }
    void Set_MICselect(int32_t& v) override { record("Set_MICselect", v); }
    void Set_WAVEoutLevel(int32_t& v) override { record("Set_WAVEoutLevel", v); }
    void Set_MasterMute(int32_t& v) override { record("Set_MasterMute", v); }
    void CloseMixer() override { record("CloseMixer"); }

private:
    void record(const std::string& name);
    void record(const std::string& name, int32_t value);

    bool visible_ = true;
};

}  // namespace mixer

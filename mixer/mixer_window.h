// FR_MMixer, the mixer window. It hosts the two mixer implementations; its load chooses
// one of them for the whole run (the expert mixer when the program folder's ExpMixDf.ini
// holds 2 bytes or more, else the simple mixer, which mutes playback until the end), and
// its unload with the caption "X" puts the card back through the active one. Any other
// unload only hides the window.
#pragma once

#include <cstdint>
#include <string>

#include "mixer/mixer_faces.h"
#include "platform/ui/command_button.h"
#include "platform/ui/form.h"

namespace mixer {

class MixerWindow : public platform::ui::Form {
public:
    static constexpr const char* kCaption = "Veltrand's Sound Mixer";
    // The caption that lets the unload go through and restore the mixer.
    static constexpr const char* kRestoreCaption = "X";

    MixerWindow(SimpleMixerFace& simple, ExpertMixerFace& expert);

    SimpleMixerFace& MMixer1() { return simple_; }
    ExpertMixerFace& MixerBase1() { return expert_; }

    // The test buttons below the visible area; each makes one call at volume 70.
    platform::ui::CommandButton& Command1;  // "Set Mic"
    platform::ui::CommandButton& Command2;  // "Set Line In"
    platform::ui::CommandButton& Command3;  // "Set Play-Wave"
    platform::ui::CommandButton& Command4;  // "Mute All"

    // The load traps every error and goes on; the last one is kept here ("" when none) so
    // the program can tell the user that the mixer could not be set up.
    const std::string& load_failure() const { return load_failure_; }

private:
    void Form_Load();
    void Form_Unload(int16_t& cancel);

    SimpleMixerFace& simple_;
    ExpertMixerFace& expert_;
    std::string load_failure_;
};

// -1 while the expert mixer is the active implementation, 0 for the simple one. Set once
// by the mixer window's load.
int16_t& UseMixerBase();

// The program's mixer window, made (not loaded) at its first reference with the installed
// implementations. Hide() loads it hidden and so makes the choice.
MixerWindow& FR_MMixer();
// The implementations the window is made with; until something is installed both are a
// NoMixer that changes nothing. Install before the first FR_MMixer().
void set_mixer_implementations(SimpleMixerFace* simple, ExpertMixerFace* expert);
// Destroys the window without unloading it and forgets the installed implementations and
// UseMixerBase (tests).
void reset_fr_mmixer();

}  // namespace mixer

// FR_MMixer, the mixer window. It hosts the two mixer implementations; its load chooses
// one of them for the whole run (the expert mixer when the program folder's ExpMixDf.ini
// holds 2 bytes or more, else the simple mixer, which mutes playback until the end), and
// its unload with the caption "X" puts the card back through the active one and then puts
// back whatever else the run changed on the card. Any other unload only hides the window.
// Before it chooses, the load puts back what an earlier run that did not end left changed.
#pragma once

#include <cstdint>
#include <string>

#include "mixer/mixer_base.h"
#include "mixer/mixer_faces.h"
#include "mixer/mixer_state.h"
#include "mixer/mmixer.h"
#include "platform/mixer/mixer_restore.h"
#include "platform/ui/command_button.h"
#include "platform/ui/form.h"

namespace mixer {

class MixerWindow : public platform::ui::Form {
public:
    static constexpr const char* kCaption = "Veltrand's Sound Mixer";
    // The caption that lets the unload go through and restore the mixer.
    static constexpr const char* kRestoreCaption = "X";

    // The window's own components serve unless stand-ins are given (tests).
    explicit MixerWindow(SimpleMixerFace* simple = nullptr, ExpertMixerFace* expert = nullptr);

    SimpleMixerFace& MMixer1() { return simple_; }
    ExpertMixerFace& MixerBase1() { return expert_; }
    // The components on the window (what shows), whether or not stand-ins serve.
    MMixer& mmixer() { return mmixer_; }
    MixerBase& mixer_base() { return mixer_base_; }

private:
    MixerBase& mixer_base_;  // beneath the simple mixer, shown when it is hidden

public:
    // The test buttons below the visible area; each makes one call at volume 70.
    platform::ui::CommandButton& Command1;  // "Set Mic"
    platform::ui::CommandButton& Command2;  // "Set Line In"
    platform::ui::CommandButton& Command3;  // "Set Play-Wave"
    platform::ui::CommandButton& Command4;  // "Mute All"

    // What the load has to tell the user, in whole sentences ("" when nothing): a step that
    // failed, an expert mixer whose device did not open, what an earlier run left changed
    // on the card and was put back.
    std::string load_failure() const;
    // Two of its parts: what was done with an earlier run's changes (last_put_back() counts
    // them), and the set-up's failure. The restore file's failure is the third.
    const std::string& put_back_note() const { return put_back_note_; }
    const std::string& setup_failure() const { return setup_failure_; }
    // What the last put-back did (the shut-down's, or the load's of an earlier run).
    const platform::mixer::PutBack& last_put_back() const { return put_back_; }

private:
    void Form_Load();
    void Form_Unload(int16_t& cancel);
    void put_back_earlier_run();

    MMixer& mmixer_;
    SimpleMixerFace& simple_;
    ExpertMixerFace& expert_;
    std::string put_back_note_;
    std::string setup_failure_;
    std::string restore_failure_;
    platform::mixer::PutBack put_back_;
};

// -1 while the expert mixer is the active implementation, 0 for the simple one (the mixer
// state's flag).
inline int16_t& UseMixerBase() { return mixer_state().UseMixerBase; }

// The program's mixer window, made (not loaded) at its first reference with the installed
// implementations. Hide() loads it hidden and so makes the choice.
MixerWindow& FR_MMixer();
// Stand-ins the window is made with instead of its own components (tests: a NoMixer that
// changes nothing). Install before the first FR_MMixer().
void set_mixer_implementations(SimpleMixerFace* simple, ExpertMixerFace* expert);
// Destroys the window without unloading it and forgets the installed stand-ins and the
// mixer state (tests).
void reset_fr_mmixer();

}  // namespace mixer

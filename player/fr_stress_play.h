// FR_StressPlay, the player window "Emotion Player": it converts or copies a recording into
// TMPemoPlay.Wav (8-bit PCM, 11025 Hz, mono) in the program's folder, plays it with its
// multimedia bar, seeks with the position slider, sets the playback volume through the
// active mixer (on a card without a wave line, on its own output), and twenty times a second
// moves three indicator bars from the quick check of the second of sound just past the play
// position. Stays on top of other windows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/basic/variant.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/line.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/shape.h"
#include "platform/ui/slider.h"
#include "player/acm.h"
#include "player/mm_control.h"
#include "player/play_check.h"

namespace player {

class FrStressPlay : public platform::ui::Form {
public:
    static constexpr const char* kTempName = "TMPemoPlay.Wav";
    static constexpr int32_t kUpdateMs = 50;

    FrStressPlay();

    platform::ui::PictureBox& Picture2;
    platform::ui::Label& Label3;
    MMControl& MMControl1;
    platform::ui::Slider& Slider1;
    platform::ui::Label& Label2;
    platform::ui::PictureBox& Picture1;
    platform::ui::Line& Line1;
    platform::ui::PictureBox& Picture3;
    platform::ui::PictureBox& Picture4;
    platform::ui::PictureBox& Picture6;
    platform::ui::Shape& Shape1;
    platform::ui::Shape& Shape2;
    platform::ui::Shape& Shape3;
    platform::ui::Slider& Slider2;
    ACM ACM1;

    // 0 ready, 1 missing or under 10 bytes, 2 conversion failed, 3 copy failed.
    platform::basic::Variant Load_WaveFile(const std::string& FileName);

    void Slider1_Scroll();
    void Slider2_Change();
    void PlayerUpdatesOn(int32_t& notify);
    void PlayerUpdatesOff(int32_t& notify);
    void PlayerStatusUpdate();

    platform::basic::Variant QuickCheck(const std::vector<uint8_t>& FileBuf, int16_t NumberOfSamps,
                                        platform::basic::Variant& BG, platform::basic::Variant& offset,
                                        platform::basic::Variant& RVstress, platform::basic::Variant& RVexcite,
                                        platform::basic::Variant& RVcog);

    const std::string& PlayTempFile() const { return PlayTempFile_; }
    PlayCheck& check() { return check_; }
    bool reading() const { return play_file_.is_open(); }
    // The 1-based byte position the last tick read from; 0 before any.
    int64_t last_read_position() const { return last_read_; }

    // The 11001 bytes from 1-based position B of the open file; bytes past its end are
    // silence (128), which the check does not take for sound.
    std::vector<uint8_t> read_play_window(int64_t B);
    // The first byte position a tick at position_ms reads: the next multiple of 500 above
    // the byte under the position.
    static int64_t window_position(int32_t position_ms);

private:
    void Form_Load();
    void Form_Unload();
    void set_bar_tops(double stress, double excite, double cog);
    // The status line says that the sound device is gone, or that a play could not open it.
    void tell_device_trouble(int32_t text_number);
    void set_mixer_volume(int32_t v);
    // With the player's own volume: the mixer gets the first value of a burst of changes at
    // once and the latest one every kMixerSpacingMs while they go on.
    void send_volume_in_turn(int32_t v);
    void send_due_volume();
    // The controls a session changes, back as the window was designed.
    void restore_design_state();
    platform::basic::Variant fail(int32_t code, const std::string& label, const std::string& box_text);

    std::string PlayTempFile_;
    std::ifstream play_file_;
    PlayCheck check_;
    int64_t last_read_ = 0;
    bool own_volume_ = false;  // no wave line: the slider scales what the player plays
    bool restoring_design_ = false;  // the volume slider's return to its design value sends nothing
    bool device_trouble_shown_ = false;  // the status line tells of the sound device
    int32_t mixer_volume_due_ = -1;  // a value the mixer is still to get; -1 none
    platform::ui::TimerId mixer_timer_ = 0;
};

// The program's player window, made (not loaded) at its first reference.
FrStressPlay& FR_StressPlay();
// Whether the window has been made.
bool fr_stress_play_exists();
// Unloads and destroys the window (tests).
void reset_fr_stress_play();

}  // namespace player

// MMixer: the simple mixer. It names a destination and a source by kind and lets the mixer
// library find the card's line: ten recording channels (a slider and a "Select" mark each),
// ten playback channels (a slider and a "Mute" mark each) and a system page with the
// destination kinds, the settings file SMMixer.Ini, a manual override and the library's
// diagnostic dump. Its members select the line input or the microphone at a volume, set
// the wave playback volume and mute or unmute the playback destination; each first moves
// its channel's slider and lets the slider's handler call the library.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "mixer/mixer_faces.h"
#include "mixer/simple_mixer_settings.h"
#include "platform/component/component.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/control_array.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/tab_strip.h"
#include "platform/ui/text_box.h"
#include "platform/ui/v_scroll_bar.h"

namespace mixer {

class MMixer : public platform::ui::VisualControl, public platform::component::Component, public SimpleMixerFace {
public:
    static constexpr const char* kDefaultSetting = "The Mixer is running with default setting.";
    static constexpr const char* kUserSetting = "Mixer is using USER-DEFINITIONS";

    explicit MMixer(std::string name = "MMixer1");
    ~MMixer() override;
    const char* kind() const override { return "UserControl"; }

    platform::ui::TabStrip& TabStrip1;
    platform::ui::ControlArray<platform::ui::PictureBox> PNL_DISP;  // the three pages
    platform::ui::ControlArray<platform::ui::Label> LBL_Head;       // their headings
    platform::ui::ControlArray<platform::ui::Label> LBL_Rec;        // recording channel captions
    platform::ui::ControlArray<platform::ui::Label> LBL_Play;       // playback channel captions
    platform::ui::ControlArray<platform::ui::VScrollBar> VScroll1;  // recording: volume = 100 - position
    platform::ui::ControlArray<platform::ui::VScrollBar> PScroll1;  // playback
    platform::ui::ControlArray<platform::ui::CheckBox> Check1;       // "Select"
    platform::ui::ControlArray<platform::ui::CheckBox> Check2;       // "Mute"
    platform::ui::ControlArray<platform::ui::PictureBox> PIC_SYS;    // the hidden rows of kind boxes
    platform::ui::ControlArray<platform::ui::TextBox> Txt_Dest;      // source kind of recording channel i
    platform::ui::ControlArray<platform::ui::TextBox> Txt_pDest;     // source kind of playback channel i
    platform::ui::Label& Label1;
    platform::ui::TextBox& TXT_RECdest;  // recording destination kind
    platform::ui::Label& Label2;
    platform::ui::TextBox& Txt_VOLdest;  // volume (playback) destination kind
    platform::ui::CommandButton& Command2;  // "Enable Source Changes"
    platform::ui::CommandButton& Command1;  // "Save Setting"
    platform::ui::CommandButton& Command3;  // "Get Sound Card Diagnostics"
    platform::ui::CheckBox& Check3;         // manual override
    platform::ui::RichTextBox& RTBmixerDiag;
    platform::ui::Label& Label3;  // which setting is in use
    platform::ui::Label& RC;      // result of the last library call of a slider

    // Shown on the mixer window exactly while the simple mixer is the active one.
    bool Visible() const override { return VisualControl::Visible(); }
    void set_Visible(bool visible) override { VisualControl::Visible = visible; }

    void SetMasterVolume(int32_t& volume, int16_t& mute);
    void init() override;
    void SetLineInVol(int32_t& volume) override;
    void SetMICinVol(int32_t& volume) override;
    void SetSPEAKERinVol(int32_t& volume);
    void SetWavePlayVol(int32_t& volume) override;
    void MutaeAll() override;
    void UnMutaeAll() override;

private:
    void layout();
    bool overridden() const { return Check3.Value() == 1; }
    void VScroll1_Change(int16_t i);
    void PScroll1_Change(int16_t i);
    // Moves a channel's slider to the intermediate position, then to the target; when the
    // target move changes nothing the handler still runs once, so the target is applied.
    void move_slider(platform::ui::VScrollBar& bar, bool playback, int32_t intermediate, int32_t target);
    // Makes the three pages on first use and gives the system page.
    platform::ui::PictureBox& system_page();
    bool failed() const { return RC.Caption() == "FAIL" || RC.Caption() == "-1"; }
    void Command1_Click();
    void Command3_Click();
    void TabStrip1_Click();
    void read_settings();
    // The kind boxes in the file's order.
    std::array<platform::ui::TextBox*, kSimpleKinds> kind_boxes();
    // A kind box as a 32-bit whole number, or nothing.
    static std::optional<int32_t> kind_of(const platform::ui::TextBox& box) { return whole_kind(box.Text()); }
    static int32_t kind_or_raise(const platform::ui::TextBox& box);

    int64_t handler_runs_ = 0;
};

}  // namespace mixer

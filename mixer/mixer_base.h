// MixerBase: the expert mixer. It opens the mixer device, walks its destinations and source
// lines into a map, opens every control identifier from 0 to 100 that the device accepts as
// a control strip (nControl), binds its thirteen functions to strips through its
// definitions (ExpMixDf.ini), serves them as Set_/Get_ pairs in percent, and puts every
// strip back as it found it when it closes. Its four pages: the strips ("Controls"), the
// map ("Mixer Map"), the source list with constant look-ups ("Source List Support") and the
// definitions ("SETTING!").
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mixer/mixer_definitions.h"
#include "mixer/mixer_faces.h"
#include "mixer/n_control.h"
#include "platform/component/component.h"
#include "platform/mixer/mixer_types.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/control_array.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/image_list.h"
#include "platform/ui/label.h"
#include "platform/ui/list_box.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/tab_strip.h"
#include "platform/ui/text_box.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/v_scroll_bar.h"

namespace mixer {

class MixerBase : public platform::ui::VisualControl, public platform::component::Component, public ExpertMixerFace {
public:
    static constexpr int32_t kProbedIds = 101;  // control identifiers 0..100 are tried

    explicit MixerBase(std::string name = "MixerBase1");
    // The component's end: a mixer still open is put back and closed.
    ~MixerBase() override;
    const char* kind() const override { return "UserControl"; }

    platform::ui::Label& Label1;  // the heading: the mixer summary, red when it did not open
    platform::ui::TabStrip& TabStrip1;
    platform::ui::PictureBox& Picture1;  // "Controls": the window onto the strips
    platform::ui::PictureBox& Picture2;  // the strips, stacked
    platform::ui::VScrollBar& VScroll1;
    platform::ui::ControlArray<nControl> nControl1;
    platform::ui::ImageList& ImageList1;
    platform::ui::TreeView& TreeView1;  // "Mixer Map"
    platform::ui::PictureBox& Picture3;  // "Source List Support"
    platform::ui::Label& Label3;
    platform::ui::ListBox& List1;
    platform::ui::ControlArray<platform::ui::Label> Label4;  // captions of the look-ups
    platform::ui::ControlArray<platform::ui::ComboBox> Combo1;
    platform::ui::ControlArray<platform::ui::Label> Label5;  // their values
    platform::ui::CommandButton& Command1;  // "Get Value"
    platform::ui::CommandButton& Command2;  // "Set Value"
    platform::ui::TextBox& Text1;
    platform::ui::Label& Label6;
    platform::ui::CommandButton& Command3;  // "Export Mixer Details"
    platform::ui::PictureBox& Picture4;     // "SETTING!"
    platform::ui::Label& Label7;
    platform::ui::Label& Label8;
    platform::ui::ComboBox& Combo2;  // the function list
    platform::ui::ControlArray<platform::ui::Label> Label9;
    platform::ui::ControlArray<platform::ui::TextBox> Text2;  // control index, item
    platform::ui::FlexGrid& Grid1;                          // the definitions
    platform::ui::CommandButton& Command4;                  // "Save Definitions"
    platform::ui::CommandButton& Command5;                  // "Restore Defaults"
    platform::ui::ControlArray<platform::ui::CommandButton> Command6;  // "Test OFF", "Test ON"
    platform::ui::Label& Label10;                                       // the warning

    void Initialize(int32_t& MixerID) override;
    int32_t GetCtrlValue(int32_t& CtrlId, int32_t& Item);
    // 1 means on (100) here, for the panel's tests of switches and selections.
    void SetCtrlValue(int32_t& CtrlId, int32_t& Item, int32_t& value);

    void Set_MasterVolume(int32_t& value) { set_slot(0, value); }
    int32_t Get_MasterVolume() { return get_slot(0); }
    void Set_MasterMute(int32_t& value) override { set_slot(1, value); }
    int32_t Get_MasterMute() { return get_slot(1); }
    void Set_MICinputLevel(int32_t& value) override { set_slot(2, value); }
    int32_t Get_MICinputLevel() { return get_slot(2); }
    void Set_MICselect(int32_t& value) override { set_slot(3, value); }
    int32_t Get_MICselect() { return get_slot(3); }
    void Set_MICoutLevel(int32_t& value) { set_slot(4, value); }
    int32_t Get_MICoutLevel() { return get_slot(4); }
    void Set_MICmute(int32_t& value) { set_slot(5, value); }
    int32_t Get_MICmute() { return get_slot(5); }
    void Set_LINEinputLevel(int32_t& value) override { set_slot(6, value); }
    int32_t Get_LINEinputLevel() { return get_slot(6); }
    void Set_LINEselect(int32_t& value) override { set_slot(7, value); }
    int32_t Get_LINEselect() { return get_slot(7); }
    void Set_LINEoutLevel(int32_t& value) { set_slot(8, value); }
    int32_t Get_LINEoutLevel() { return get_slot(8); }
    void Set_LINEmute(int32_t& value) { set_slot(9, value); }
    int32_t Get_LINEmute() { return get_slot(9); }
    void Set_WAVEoutLevel(int32_t& value) override { set_slot(10, value); }
    int32_t Get_WAVEoutLevel() { return get_slot(10); }
    void Set_WAVEmute(int32_t& value) { set_slot(11, value); }
    int32_t Get_WAVEmute() { return get_slot(11); }
    void Set_MasterRecVol(int32_t& value) { set_slot(12, value); }
    int32_t Get_MasterRecVol() { return get_slot(12); }

    void CloseMixer() override;
    std::string open_problem() const override { return open_problem_; }

    // State for tests and the panel.
    int32_t hMixer() const { return hMixer_; }
    int32_t MixerResult() const { return mixer_result_; }
    int32_t LastCtrlIndex() const { return last_ctrl_index_; }
    const Definitions& MixerDefinitions() const { return defs_; }
    const platform::mixer::MixerCaps& MixerCaps() const { return caps_; }
    // Name, destination, tag and item count of each control the walk found, by identifier.
    const std::map<uint32_t, std::array<std::string, 4>>& CtrlInfo() const { return ctrl_info_; }

private:
    // The title of the boxes of the mixer's own.
    static constexpr const char* kMixerTitle = "Veltrand's Mixer";
    void layout();
    void FillConstantLists();
    void EnumerateMixer();
    void walk_destination(uint32_t i);
    void list_items(const std::string& parent_key, const platform::mixer::MixerControl& c);
    void open_strips();
    // Reads the file (unless told not to) or works the definitions out and saves them; the
    // failure of that save, "" when it went well.
    std::string LoadDefinitions(bool ignore_file = false);
    void fill_definitions_grid();
    // Names the functions that a stored file's entries left unset on this card.
    void report_unfit(const std::filesystem::path& path, const std::vector<int32_t>& unfit);
    // The box for functions that are not set, leaving out those already told.
    void report_unset(const std::vector<int32_t>& told);
    std::vector<StripFacts> strip_facts();
    void mark_all_unset();
    // One write through the definitions; 1 means on only where told so.
    void apply(int32_t CtrlId, int32_t Item, int32_t value, bool one_means_on);
    void set_slot(int32_t slot, int32_t value);
    int32_t get_slot(int32_t slot);
    void close_steps();

    // Panel handlers.
    void TabStrip1_Click();
    void Combo2_Click();
    void Grid1_DblClick();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click(int16_t index);
    void Combo1_Change(int16_t index);
    void Command3_Click();
    // A box's text as a whole number, or nothing.
    static std::optional<int32_t> whole_number(const std::string& text);
    // A refusal or a failed write of the pages, in a box of the panel's own, through the
    // program's notes.
    static void tell_panel_problem(const std::string& text, const char* title = kMixerTitle);

    int32_t hMixer_ = 0;
    int32_t mixer_result_ = 0;
    platform::mixer::MixerCaps caps_;
    int32_t last_ctrl_index_ = 0;
    Definitions defs_{};
    std::map<uint32_t, std::array<std::string, 4>> ctrl_info_;
    std::string open_problem_;
    bool closing_ = false;
};

}  // namespace mixer

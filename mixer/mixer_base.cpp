/*
 * Builds the mixer panel, opens the device and routes reads and writes of the named functions to
 * control strips. Initialize sets the order: the look-up lists come first, then the device, then
 * the walk that fills ctrl_info_, then the strips that take their texts from it, and last the
 * definitions, which are judged against those strips. Afterwards a function number picks a pair in
 * defs_, strip index and item, and the call goes on to that strip. hMixer_ tells the states apart:
 * 0 is not open or closed again, -1 is a failed open, above 0 is a live handle.
 */
#include "mixer/mixer_base.h"

#include <algorithm>
#include <cstdio>

#include "mixer/ctrl_type_name.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/rounding.h"
#include "platform/mixer/mixer_device.h"
#include "platform/records/file_replace.h"
#include "platform/records/record_writer.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/message_box.h"
#include "programstate/user_note.h"

namespace mixer {

namespace pm = platform::mixer;
namespace ui = platform::ui;
using platform::basic::ResumeNext;

namespace {

// Widening to 64 bits keeps an unsigned field positive: 0xFFFFFFFF prints as 4294967295 here,
// where sdec gives -1.
std::string dec(int64_t v) { return std::to_string(v); }
// A 32-bit field of a mixer record, written as the signed number it holds.
std::string sdec(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }

// The control types the walk asks every line for, in this order; the position is part of the
// map's keys.
const std::array<uint32_t, 30> kWalkTypes = {
    pm::control::Bass,          pm::control::Boolean,   pm::control::BooleanMeter, pm::control::Button,
    pm::control::Custom,        pm::control::Decibels,  pm::control::Equalizer,    pm::control::Fader,
    pm::control::Loudness,      pm::control::MicroTime, pm::control::MilliTime,    pm::control::Mixer,
    pm::control::Mono,          pm::control::MultipleSelect, pm::control::Mute,    pm::control::Mux,
    pm::control::Pan,           pm::control::PeakMeter, pm::control::Percent,      pm::control::QSoundPan,
    pm::control::Signed,        pm::control::SignedMeter, pm::control::SingleSelect, pm::control::Slider,
    pm::control::StereoEnh,     pm::control::Treble,    pm::control::Unsigned,     pm::control::UnsignedMeter,
    pm::control::Volume,        pm::control::OnOff,
};

}  // namespace

// The control references bind in the order the class declares them, so a container must be
// declared before what is added to it: Picture1, then Picture2, then nControl1. Moving a
// declaration in the header can make a child use a parent that is not bound yet.
MixerBase::MixerBase(std::string name)
    : VisualControl(std::move(name)),
      Label1(add<ui::Label>("Label1")),
      TabStrip1(add<ui::TabStrip>("TabStrip1")),
      Picture1(add<ui::PictureBox>("Picture1")),
      Picture2(Picture1.add<ui::PictureBox>("Picture2")),
      VScroll1(add<ui::VScrollBar>("VScroll1")),
      nControl1(Picture2, "nControl1"),
      ImageList1(add<ui::ImageList>("ImageList1")),
      TreeView1(add<ui::TreeView>("TreeView1")),
      Picture3(add<ui::PictureBox>("Picture3")),
      Label3(Picture3.add<ui::Label>("Label3")),
      List1(Picture3.add<ui::ListBox>("List1")),
      Label4(Picture3, "Label4"),
      Combo1(Picture3, "Combo1"),
      Label5(Picture3, "Label5"),
      Command1(Picture3.add<ui::CommandButton>("Command1")),
      Command2(Picture3.add<ui::CommandButton>("Command2")),
      Text1(Picture3.add<ui::TextBox>("Text1")),
      Label6(Picture3.add<ui::Label>("Label6")),
      Command3(Picture3.add<ui::CommandButton>("Command3")),
      Picture4(add<ui::PictureBox>("Picture4")),
      Label7(Picture4.add<ui::Label>("Label7")),
      Label8(Picture4.add<ui::Label>("Label8")),
      Combo2(Picture4.add<ui::ComboBox>("Combo2")),
      Label9(Picture4, "Label9"),
      Text2(Picture4, "Text2"),
      Grid1(Picture4.add<ui::FlexGrid>("Grid1")),
      Command4(Picture4.add<ui::CommandButton>("Command4")),
      Command5(Picture4.add<ui::CommandButton>("Command5")),
      Command6(Picture4, "Command6"),
      Label10(Picture4.add<ui::Label>("Label10")) {
    // The array elements have to exist before layout places them by index and before the each
    // calls below connect their handlers.
    for (int16_t i = 0; i < 3; ++i) {
        Label4.add(i);
        Combo1.add(i);
        Label5.add(i);
    }
    for (int16_t i = 0; i < 2; ++i) {
        Label9.add(i);
        Text2.add(i);
        Command6.add(i);
    }
    // Only strip 0 is made here. It is the pattern for the rest: open_strips takes its left edge,
    // top and height to place the others.
    nControl1.add(0);
    layout();

    // The handlers are connected after layout, so none of the texts and values set there can reach
    // them.
    TabStrip1.Click.connect([this] { TabStrip1_Click(); });
    VScroll1.Change.connect([this] {
        ResumeNext rn;
        // One scroll step is 10 layout units, so a value of 50 puts Picture2 at -500. open_strips
        // divides by the same 10 when it sets the bar's maximum, and the two must change together.
        rn.step([&] { Picture2.Top = -10.0f * float(VScroll1.Value()); });
    });
    Combo2.Click.connect([this] { Combo2_Click(); });
    Grid1.DblClick.connect([this] { Grid1_DblClick(); });
    Command4.Click.connect([this] { Command4_Click(); });
    Command5.Click.connect([this] { Command5_Click(); });
    Command6.each([this](ui::CommandButton& b) { b.Click.connect([this, &b] { Command6_Click(b.Index()); }); });
    Combo1.each([this](ui::ComboBox& c) {
        c.Click.connect([this, &c] { Combo1_Change(c.Index()); });
        c.Change.connect([this, &c] { Combo1_Change(c.Index()); });
    });
    Command3.Click.connect([this] { Command3_Click(); });
}

MixerBase::~MixerBase() {
    // The end puts the mixer back as CloseMixer does, but leaves hMixer as it is.
    try {
        // An exception that left a destructor would end the program, so it stops here. After
        // CloseMixer hMixer_ is 0 and this call returns at once, which keeps the strips from being
        // put back a second time.
        close_steps();
    } catch (...) {
    }
}

void MixerBase::layout() {
    Width = 9975;
    Height = 4485;
    Label1.Move(0, 0, 9975, 285);
    Label1.Alignment = ui::alignment::Center;
    Label1.FontBold = true;
    Label1.BackStyle = ui::backstyle::Opaque;
    TabStrip1.Move(0, 300, 9975, 4185);
    for (const char* caption : {"Controls", "Mixer Map", "Source List Support", "SETTING!"}) TabStrip1.Add({}, caption);

    // The four pages lie on the same rectangle and only the first starts visible. The strips page
    // shares its width with the scroll bar: 9600 + 255 = 9855, the full page width.
    constexpr float kPageLeft = 60, kPageTop = 690, kPageWidth = 9855, kPageHeight = 3735;
    Picture1.Move(kPageLeft, kPageTop, 9600, kPageHeight);
    Picture2.Move(0, 0, nControl::kWidth, kPageHeight);
    VScroll1.Move(kPageLeft + 9600, kPageTop, 255, kPageHeight);
    VScroll1.SmallChange = 10;
    VScroll1.LargeChange = 50;
    VScroll1.Max = 0;
    nControl1(0).Move(0, 0);

    ImageList1.Add("closed", {}, ui::RGB(230, 200, 80));
    ImageList1.Add("open", {}, ui::RGB(80, 160, 230));
    TreeView1.SetImageList(&ImageList1);
    TreeView1.Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
    TreeView1.Visible = false;

    Picture3.Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
    Picture3.Visible = false;
    Label3.Move(0, 0, kPageWidth, 255);
    Label3.Caption = "- Source List Support - ";
    Label3.Alignment = ui::alignment::Center;
    Label3.FontBold = true;
    List1.Move(60, 300, 5400, 3360);
    const char* const kLookups[] = {"Destination:", "Line:", "Control:"};
    // Each look-up row sits 720 units below the one before. For i = 2 the caption is at 300 + 1440
    // = 1740 and its box at 1980, which ends at 2295, above the buttons at 2520.
    for (int16_t i = 0; i < 3; ++i) {
        Label4(i).Move(5580, 300 + i * 720.0f, 2700, 240);
        Label4(i).Caption = kLookups[i];
        Combo1(i).Move(5580, 540 + i * 720.0f, 2700, 315);
        Label5(i).Move(8400, 570 + i * 720.0f, 1380, 255);
        Label5(i).BorderStyle = 1;
        Label5(i).Caption = "";
        Combo1(i).Text = "";
    }
    Command1.Move(5580, 2520, 1300, 375);
    Command1.Caption = "Get Value";
    Command2.Move(6960, 2520, 1300, 375);
    Command2.Caption = "Set Value";
    Text1.Move(8400, 2520, 1380, 375);
    Text1.Text = "0: Set Value";
    Label6.Move(5580, 2940, 4200, 255);
    Label6.Caption = "Return Value:";
    Command3.Move(5580, 3240, 2700, 420);
    Command3.Caption = "Export Mixer Details";

    Picture4.Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
    Picture4.Visible = false;
    Label7.Move(0, 0, kPageWidth, 255);
    Label7.Caption = "-  Mixer External Setting - ";
    Label7.Alignment = ui::alignment::Center;
    Label7.FontBold = true;
    Label8.Move(60, 345, 1800, 255);
    Label8.Caption = "Set Definitions For:";
    Combo2.Move(1900, 300, 3300, 315);
    Combo2.Text = "<Select To Modify!>";
    Label9(0).Move(60, 735, 1800, 255);
    Label9(0).Caption = "Target Control ID:";
    Text2(0).Move(1900, 690, 900, 315);
    Text2(0).Text = "";
    Text2(1).Text = "";
    Label9(1).Move(3000, 735, 2000, 255);
    Label9(1).Caption = "Item ID:(if multi Item!)";
    Text2(1).Move(5000, 690, 900, 315);
    Grid1.Move(60, 1110, 6300, 2580);
    // Row 0 holds the headings, so function k is shown in row k + 1. The columns after the name
    // follow a definition pair: strip index, item, and whether it is set.
    Grid1.Cols = 4;
    Grid1.SetColWidth(0, 2300);
    Grid1.SetColWidth(1, 1200);
    Grid1.SetColWidth(2, 1000);
    Grid1.SetColWidth(3, 1300);
    Grid1.SetTextMatrix(0, 0, "Function");
    Grid1.SetTextMatrix(0, 1, "Control");
    Grid1.SetTextMatrix(0, 2, "Item");
    Grid1.SetTextMatrix(0, 3, "State");
    Command4.Move(6540, 1110, 3240, 420);
    Command4.Caption = "Save Definitions";
    Command4.Style = 1;  // graphical, so its light red shows
    Command4.BackColor = ui::RGB(255, 160, 160);
    Command5.Move(6540, 1620, 3240, 420);
    Command5.Caption = "Restore Defaults";
    Command6(0).Move(6540, 2130, 1560, 420);
    Command6(0).Caption = "Test OFF";
    Command6(1).Move(8220, 2130, 1560, 420);
    Command6(1).Caption = "Test ON";
    Label10.Move(6540, 2700, 3240, 900);
    Label10.WordWrap = true;
    Label10.ForeColor = ui::RGB(200, 0, 0);
    Label10.FontBold = true;
    Label10.Caption = "WARNING! Playing with these setting might cause the system not to function!!";
}

// Clears before it fills, so a second Initialize does not double the lists. The position of a name
// in Combo2 is also its index in defs_, and fill_definitions_grid depends on that match; a
// different order here would show values beside the wrong function.
void MixerBase::FillConstantLists() {
    Combo2.Clear();
    for (const char* f : kFunctionNames) Combo2.AddItem(f);
    Grid1.Rows = Combo2.ListCount() + 1;
    for (int32_t r = 0; r < Combo2.ListCount(); ++r) Grid1.SetTextMatrix(r + 1, 0, Combo2.List(r));

    struct Entry {
        const char* text;
        int32_t value;
    };
    // Several names share a value, for instance SRC_LINE and SRC_LINEVol with 4098, so a value
    // alone does not lead back to one name. The sources count up from SRC_FIRST: 4096 + 2 gives
    // SRC_LINE.
    static const Entry kDestinations[] = {
        {"DST_FIRST", 0},          {"SRC_FIRST", 4096},      {"SRC_ANALOG", 4106},     {"SRC_AUXILIARY", 4105},
        {"SRC_COMPACTDISC", 4101}, {"SRC_DIGITAL", 4097},    {"SRC_LAST", 4106},       {"SRC_LINE", 4098},
        {"SRC_SYNTHESIZER", 4100}, {"SRC_UNDEFINED", 4096},  {"SRC_WAVEOUT", 4104},    {"SRC_I25InVol", 4097},
        {"SRC_LINEVol", 4098},     {"SRC_MICROPHONE", 4099}, {"SRC_MIDIVol", 4100},    {"SRC_CDVol", 4101},
        {"SRC_TELEPHONE", 4102},   {"SRC_PCSPEAKER", 4103},  {"SRC_WAVEDSVol", 4104},  {"src_AUXVol", 4105},
        {"DST_UNDEFINED", 0},      {"DST_DIGITAL", 1},       {"DST_LINE", 2},          {"DST_MONITOR ", 3},
        {"DST_SPEAKERS", 4},       {"DST_HEADPHONES", 5},    {"DST_TELEPHONE", 6},     {"DST_WAVEIN", 7},
        {"DST_LAST", 8},           {"DST_VOICEIN", 8},
    };
    static const Entry kTargets[] = {
        {"TARGETTYPE_UNDEFINED", 0}, {"TARGETTYPE_WAVEOUT", 1}, {"TARGETTYPE_WAVEIN", 2},
        {"TARGETTYPE_MIDIOUT", 3},   {"TARGETTYPE_MIDIIN", 4},  {"TARGETTYPE_AUX", 5},
    };
    namespace c = pm::control;
    // This order serves the look-up box only and is separate from kWalkTypes: ONOFF follows MUX
    // here but is last there, where its position goes into the map's keys.
    static const Entry kControls[] = {
        {"BASS", int32_t(c::Bass)},
        {"BOOLEAN", int32_t(c::Boolean)},
        {"BOOLEANMETER", int32_t(c::BooleanMeter)},
        {"BUTTON", int32_t(c::Button)},
        {"CUSTOM", int32_t(c::Custom)},
        {"DECIBELS", int32_t(c::Decibels)},
        {"EQUALIZER", int32_t(c::Equalizer)},
        {"FADER", int32_t(c::Fader)},
        {"LOUDNESS", int32_t(c::Loudness)},
        {"MICROTIME", int32_t(c::MicroTime)},
        {"MILLITIME", int32_t(c::MilliTime)},
        {"MIXER", int32_t(c::Mixer)},
        {"MONO", int32_t(c::Mono)},
        {"MULTIPLESELECT", int32_t(c::MultipleSelect)},
        {"MUTE", int32_t(c::Mute)},
        {"MUX", int32_t(c::Mux)},
        {"ONOFF", int32_t(c::OnOff)},
        {"PAN", int32_t(c::Pan)},
        {"PEAKMETER", int32_t(c::PeakMeter)},
        {"PERCENT", int32_t(c::Percent)},
        {"QSOUNDPAN", int32_t(c::QSoundPan)},
        {"SIGNED", int32_t(c::Signed)},
        {"SIGNEDMETER", int32_t(c::SignedMeter)},
        {"SINGLESELECT", int32_t(c::SingleSelect)},
        {"SLIDER", int32_t(c::Slider)},
        {"STEREOENH", int32_t(c::StereoEnh)},
        {"TREBLE", int32_t(c::Treble)},
        {"UNSIGNED", int32_t(c::Unsigned)},
        {"UNSIGNEDMETER", int32_t(c::UnsignedMeter)},
        {"VOLUME", int32_t(c::Volume)},
    };
    auto fill = [](ui::ComboBox& box, const Entry* begin, const Entry* end) {
        box.Clear();
        for (const Entry* e = begin; e != end; ++e) {
            box.AddItem(e->text);
            // NewIndex is read straight after AddItem, so the value is attached to the entry that
            // was just added.
            box.SetItemData(box.NewIndex(), e->value);
        }
    };
    fill(Combo1(0), std::begin(kDestinations), std::end(kDestinations));
    fill(Combo1(1), std::begin(kTargets), std::end(kTargets));
    fill(Combo1(2), std::begin(kControls), std::end(kControls));
}

// Only the item half of a pair is overwritten. That is enough, because apply and GetCtrlValue test
// the item before they use the strip index.
void MixerBase::mark_all_unset() {
    for (auto& slot : defs_) slot[1] = kNotSet;
}

void MixerBase::Initialize(int32_t& MixerID) {
    ResumeNext rn;
    // A problem from an earlier Initialize must not be reported for this one.
    open_problem_.clear();
    rn.step([&] { FillConstantLists(); });
    uint32_t count = 0;
    rn.step([&] { count = pm::mixer_get_num_devs(); });
    const std::string summary = dec(count) + " Mixer/s found.";
    // A handle from an earlier Initialize is given back before a new one is asked for. The open
    // below then puts its own result in mixer_result_, which the test after it reads.
    rn.step([&] { mixer_result_ = pm::mixer_close(static_cast<pm::MixerHandle>(hMixer_)); });
    pm::MixerHandle handle = 0;
    rn.step([&] { mixer_result_ = pm::mixer_open(handle, static_cast<uint32_t>(MixerID)); });
    if (mixer_result_ != 0) {
        Label1.Caption =
            summary + ". Couldn't open the mixer! please check if a audio mixer is installed then retry.";
        Label1.BackColor = ui::RGB(255, 0, 0);
        // -1 differs from 0 so that close_steps still goes through strip 0 after a failed open,
        // while its test for a handle above 0 keeps it from closing a device that was never
        // opened.
        hMixer_ = -1;
        // With no strips every function is unset, so no member writes through strip 0.
        mark_all_unset();
        rn.step([&] { fill_definitions_grid(); });
        open_problem_ = "the expert mixer could not open mixer device " + dec(MixerID) + " (" + summary +
                        " Result " + dec(mixer_result_) + "); its settings do nothing this run.";
        // Leaving here means LoadDefinitions is not reached, so a stored definitions file is
        // neither read nor replaced while the device is missing.
        return;
    }
    hMixer_ = static_cast<int32_t>(handle);
    Label1.Caption = summary + ". Mixer " + dec(MixerID) + " opened.";
    // The capabilities must be read before the walk: cDestinations is its upper bound, and the
    // root of the map shows the name and the count.
    rn.step([&] { pm::mixer_get_dev_caps(static_cast<uint32_t>(MixerID), caps_); });
    const std::string info = "[Mixer No. " + dec(count) + " Handle: " + dec(hMixer_) + "] -" + caps_.szPname +
                             "   - Destinations:" + dec(caps_.cDestinations);
    rn.step([&] {
        // The root with the key "MIXER" has to be in the tree before the walk, which hangs each
        // destination under that key.
        TreeView1.Clear();
        TreeView1.Add({}, ui::tvw::Last, "MIXER", caps_.szPname + "   - Destinations:" + dec(caps_.cDestinations), 1, 1);
    });
    Label1.Caption = summary + info;
    // This must come before LoadDefinitions, which matches the definitions with the strips opened
    // here.
    rn.step([&] { EnumerateMixer(); });
    rn.step([&] { TreeView1.Item("MIXER").SetExpanded(true); });
    rn.step([&] {
        // The load's automatic definitions that could not be saved serve this run only: the
        // window says so.
        if (const std::string failure = LoadDefinitions(); !failure.empty())
            open_problem_ = "the mixer definitions could not be saved to '" +
                            (platform::basic::program_folder() / kDefinitionsFileName).string() + "' (" + failure +
                            "); they are worked out again at the next start.";
    });
}

// All destinations are walked before any strip is opened, because open_strips looks up each
// control's name, destination, tag and item count in ctrl_info_.
void MixerBase::EnumerateMixer() {
    for (uint32_t i = 0; i < caps_.cDestinations; ++i) walk_destination(i);
    open_strips();
}

void MixerBase::walk_destination(uint32_t i) {
    const auto h = static_cast<pm::MixerHandle>(hMixer_);
    pm::MixerLine dest;
    dest.dwDestination = i;
    if (pm::mixer_get_line_info(h, dest, pm::LineInfoBy::Destination) != pm::mr::Ok) return;
    const std::string dkey = "DEST" + dec(i);
    TreeView1.Add("MIXER", ui::tvw::Child, dkey,
                  "Destination: " + field_name(dest.szName, 64) + "  Comp.Type:" + sdec(dest.dwComponentType) +
                      " Dest." + sdec(dest.dwDestination) + " Line ID:" + sdec(dest.dwLineID) + " User:" +
                      sdec(dest.dwUser) + "  Channels:" + sdec(dest.cChannels) + " Connections:" +
                      sdec(dest.cConnections) + " Controls:" + sdec(dest.cControls),
                  1, 2);

    // The first control of a type on a line, or nothing.
    auto query = [&](uint32_t line_id, uint32_t type, pm::MixerControl& out) {
        // Asks for a single control, so a second one of the same type on a line does not enter the
        // map through this query. A refused query and an empty answer both count as no such
        // control, and out is then left untouched.
        pm::LineControls q;
        q.dwLineID = line_id;
        q.dwControlType = type;
        q.cControls = 1;
        if (pm::mixer_get_line_controls(h, q, pm::LineControlsBy::OneByType) != pm::mr::Ok || q.controls.empty())
            return false;
        out = q.controls.front();
        return true;
    };
    auto control_text = [](const pm::MixerControl& c, const std::string& name, const std::string& tag) {
        return "CONTROL:  <ID:" + sdec(c.dwControlID) + "> " + name + " Type:" + tag + " Multi Item:" +
               sdec(c.cMultipleItems) + " fdwControl:" + sdec(c.fdwControl) + "   MinVal:" + dec(c.lMinimum) +
               "  MaxVal:" + dec(c.lMaximum);
    };
    for (size_t t = 0; t < kWalkTypes.size(); ++t) {
        pm::MixerControl c;
        if (!query(dest.dwLineID, kWalkTypes[t], c)) continue;
        const std::string name = field_name(c.szName, 64);
        const std::string tag = GetCtrlTypeName(c.dwControlType);
        // The four texts stand in the order in which open_strips hands them to OpenControl. The
        // key is the device's control identifier, so a control met again replaces its earlier
        // entry.
        ctrl_info_[c.dwControlID] = {name, dec(i), tag, dec(c.cMultipleItems)};
        const std::string ckey = dkey + "c" + dec(int64_t(t));
        TreeView1.Add(dkey, ui::tvw::Child, ckey, control_text(c, name, tag), 1, 2);
        // Items are listed for a destination's own controls only; the source lines below show just
        // the count in the control's text.
        if (c.cMultipleItems >= 1) list_items(ckey, c);
    }
    for (uint32_t s = 0; s < dest.cConnections; ++s) {
        pm::MixerLine src;
        src.dwDestination = i;
        src.dwSource = s;
        // A source line that cannot be read is passed over and the walk goes on, whereas an
        // unreadable destination ends this method at the top.
        if (pm::mixer_get_line_info(h, src, pm::LineInfoBy::Source) != pm::mr::Ok) continue;
        const std::string skey = dkey + "x" + dec(s);
        TreeView1.Add(dkey, ui::tvw::Child, skey,
                      "LINE: " + field_name(src.szName, 64) + "  Line Type:" + sdec(src.dwComponentType) + " Dest." +
                          sdec(src.dwDestination) + " F.Line ID:" + sdec(src.fdwLine) + " User:" + sdec(src.dwUser) +
                          "  Channels:" + sdec(src.cChannels) + " Connections:" + sdec(src.cConnections) +
                          " Controls:" + sdec(src.cControls),
                      1, 2);
        for (size_t t = 0; t < kWalkTypes.size(); ++t) {
            pm::MixerControl c;
            if (!query(src.dwLineID, kWalkTypes[t], c)) continue;
            const std::string name = field_name(c.szName, 64);
            // On a source line a control without a name is left out of both the map and
            // ctrl_info_, while a destination's control is kept even when nameless. If such an
            // identifier opens as a strip and no other line supplied its entry, it gets empty
            // texts.
            if (name.empty()) continue;
            const std::string tag = GetCtrlTypeName(c.dwControlType);
            ctrl_info_[c.dwControlID] = {name, dec(i), tag, dec(c.cMultipleItems)};
            TreeView1.Add(skey, ui::tvw::Child, skey + "x" + dec(int64_t(t)), control_text(c, name, tag), 1, 2);
        }
    }
}

// Adds a node for each item of a multiple-item control, with keys such as "DEST0c15i0" for the
// first item of a Mux. Nothing is listed when the values cannot be read; when only the texts fail,
// the items still appear, with empty names.
void MixerBase::list_items(const std::string& parent_key, const pm::MixerControl& c) {
    const auto h = static_cast<pm::MixerHandle>(hMixer_);
    const uint32_t n = c.cMultipleItems;
    // Only the success of this read matters: the values themselves are dropped with d.
    auto read_values = [&] {
        pm::ControlDetails d;
        d.dwControlID = c.dwControlID;
        d.cChannels = 1;
        d.cMultipleItems = n;
        return pm::mixer_get_control_details(h, d, pm::DetailsOf::Value) == pm::mr::Ok;
    };
    if (!read_values()) return;
    pm::ControlDetails texts;
    texts.dwControlID = c.dwControlID;
    texts.cChannels = 1;
    texts.cMultipleItems = n;
    std::vector<pm::ListText> items(n);
    if (pm::mixer_get_control_details(h, texts, pm::DetailsOf::ListText) == pm::mr::Ok) {
        // The second bound covers an answer with fewer texts than items: with n = 3 and two texts,
        // item 2 keeps the blank entry it was created with.
        for (uint32_t k = 0; k < n && k < texts.texts.size(); ++k) items[k] = texts.texts[k];
        if (!read_values()) return;
    }
    for (uint32_t k = 0; k < n; ++k)
        TreeView1.Add(parent_key, ui::tvw::Child, parent_key + "i" + dec(k),
                      "ITEM: " + dec(k) + " -" + field_name(items[k].szName, 64) + " S. Type: " +
                          sdec(items[k].dwParam2) + " P1:" + sdec(items[k].dwParam1),
                      1, 2);
}

// Tries each identifier in turn and packs the accepted ones into strips without gaps. n is the
// strip to fill next and moves on only after a success, so if identifiers 0 and 2 are accepted and
// 1 is refused, they become strips 0 and 1. A strip index is therefore not a control identifier,
// and the definitions hold the former.
void MixerBase::open_strips() {
    ResumeNext rn;
    int32_t n = 0;
    for (int32_t id = 0; id < kProbedIds; ++id) {
        if (n > 0) {
            // After a refused identifier n has not moved, and this asks for an index that is
            // already there. Placing the strip is a step of its own for that reason.
            rn.step([&] { nControl1.add(static_cast<int16_t>(n)); });
            rn.step([&] {
                nControl& s = nControl1(static_cast<int16_t>(n));
                s.Visible = true;
                s.Left = nControl1(0).Left();
                s.Top = nControl1(0).Top() + float(n) * nControl1(0).Height();
            });
        }
        // Starting at -1 makes an identifier count as refused unless OpenControl really answers;
        // an empty Variant is the sign of success tested below.
        Variant rc = int32_t{-1};
        rn.step([&] {
            std::array<std::string, 4> texts;
            if (const auto it = ctrl_info_.find(uint32_t(id)); it != ctrl_info_.end()) texts = it->second;
            // Copies are passed, so the call cannot change hMixer_ or the loop's counter.
            int32_t handle = hMixer_, ident = id;
            rc = nControl1(static_cast<int16_t>(n)).OpenControl(handle, ident, texts[0], texts[1], texts[2], texts[3]);
        });
        if (!rc.is_empty()) continue;
        nControl& s = nControl1(static_cast<int16_t>(n));
        rn.step([&] {
            List1.AddItem(dec(id) + " :::> " + s.CtrlName.get() + "  " + s.CtrlType.get() + "  (Line ID:" +
                          dec(s.LineId.get()) + ")  Items:" + dec(s.MultiItems.get()) + " //Parent Destination:" +
                          dec(s.CtrlParentLine.get()));
        });
        if (s.MultiItems.get() > 0) {
            rn.step([&] {
                std::vector<std::string> names(size_t(s.MultiItems.get()) + 1);
                s.GetLineNames(names);
                for (int32_t k = 0; k < s.MultiItems.get(); ++k)
                    List1.AddItem("---- Line:" + dec(k) + " :::> " + names[size_t(k)]);
            });
        }
        rn.step([&] {
            Picture2.Height = s.Top() + s.Height();
            // Rounds half to even in steps of 10 units: a height of 4005 gives 400.5 and so 400,
            // while 4015 gives 401.5 and so 402.
            VScroll1.Max = platform::basic::cint(platform::basic::round_half_even(Picture2.Height() / 10.0));
        });
        ++n;
    }
    // With no strip accepted this is -1, so the loops over the strips do nothing and apply refuses
    // each index.
    last_ctrl_index_ = n - 1;
}

// Takes a snapshot of the opened strips for the definition rules. Position in the result equals
// strip index, which is why a missing strip ends the loop: skipping it would shift all later ones.
std::vector<StripFacts> MixerBase::strip_facts() {
    std::vector<StripFacts> facts;
    for (int32_t i = 0; i <= last_ctrl_index_; ++i) {
        if (!nControl1.exists(static_cast<int16_t>(i))) break;
        nControl& s = nControl1(static_cast<int16_t>(i));
        StripFacts f{s.CtrlName.get(), s.CtrlType.get(), s.MultiItems.get(), s.CtrlParentLine.get(), {}};
        if (f.items > 0) {
            // The names are sized beforehand, so a strip whose names cannot be read still has one
            // blank name for each item.
            f.item_names.assign(size_t(f.items), std::string());
            ResumeNext rn;
            rn.step([&] { s.GetLineNames(f.item_names); });
        }
        facts.push_back(std::move(f));
    }
    return facts;
}

// Fills defs_ from the stored file if it is accepted, otherwise works the pairs out from the
// strips and replaces the file. With ignore_file true the file is not read, but it is still
// overwritten. A missing file takes the same road as a refused one, since accepted stays false.
std::string MixerBase::LoadDefinitions(bool ignore_file) {
    ResumeNext rn;
    std::filesystem::path path;
    rn.step([&] { path = platform::basic::program_folder() / kDefinitionsFileName; });
    const std::vector<StripFacts> facts = strip_facts();
    bool accepted = false;
    if (!ignore_file) {
        rn.step([&] {
            const auto bytes = platform::records::read_file_if_exists(path);
            if (!bytes) return;
            // A file of 3 to 127 bytes is cut short: it is worked out again. A whole one is
            // read in first, so the functions no rule defines keep the file's control
            // indexes even when it is not taken.
            const auto table = definitions_from_bytes(*bytes);
            if (!table) return;
            defs_ = *table;
            accepted = definitions_accepted(defs_);
        });
    }
    std::string write_failure;
    std::vector<int32_t> unfit;
    if (accepted) {
        // A file from another card names strips or items this one lacks: such an entry is
        // not set for this run, and the file stays as it is.
        unfit = unset_unfit_entries(defs_, facts);
    } else {
        define_automatically(defs_, facts);
        try {
            platform::records::replace_file(path, definitions_bytes(defs_));
        } catch (const std::exception& e) {
            // A failed save is only recorded: the definitions just worked out stay in defs_ and
            // are used for this run.
            write_failure = e.what();
        }
    }
    // Both reports come after defs_ has its final content, and the second receives the first one's
    // list so that no function is told twice. The grid is filled last and shows unfit entries as
    // not set.
    rn.step([&] { report_unfit(path, unfit); });
    rn.step([&] { report_unset(unfit); });
    rn.step([&] { fill_definitions_grid(); });
    return write_failure;
}

void MixerBase::report_unfit(const std::filesystem::path& path, const std::vector<int32_t>& unfit) {
    if (unfit.empty()) return;
    std::string names;
    for (const int32_t f : unfit) names += (names.empty() ? "" : ", ") + std::string(kFunctionNames[size_t(f)]);
    programstate::tell_user(programstate::UserNote::in_own_box(
        "The mixer definitions stored in '" + path.string() +
            "' name controls or items that this sound card lacks, so these functions are not set for this run: " +
            names + ". The file is kept as it is.",
        ui::msgbox::Exclamation | ui::msgbox::OKOnly, kMixerTitle));
}

void MixerBase::report_unset(const std::vector<int32_t>& told) {
    // Covers functions 0 to 11 only, so an unset master record volume, slot 12, brings no message.
    // The first hit shows the one general text and returns, however many more are unset.
    for (int32_t f = 0; f < 12; ++f) {
        if (defs_[size_t(f)][1] != kNotSet) continue;
        // A function unset because the stored file does not fit this card is told above.
        if (std::find(told.begin(), told.end(), f) != told.end()) continue;
        // Told the program's one way: at start-up the mixer loads hidden behind the splash,
        // and a box shown from here would be covered by the main window once it shows.
        programstate::tell_user(programstate::UserNote::in_own_box(
            "One or more of the Mixer component could not be automatically defined. Please contact our "
            "Support for assistance in correcting the problem.",
            ui::msgbox::Critical | ui::msgbox::OKOnly, "Mixer Error!"));
        return;
    }
}

void MixerBase::fill_definitions_grid() {
    // Both bounds are needed: the list gives the number of functions and the grid must have a row
    // for each below its heading. Before the lists are filled the loop has nothing to do.
    for (int32_t k = 0; k < Combo2.ListCount() && k + 1 < Grid1.Rows(); ++k) {
        Grid1.SetTextMatrix(k + 1, 1, dec(defs_[size_t(k)][0]));
        Grid1.SetTextMatrix(k + 1, 2, dec(defs_[size_t(k)][1]));
        Grid1.SetTextMatrix(k + 1, 3, defs_[size_t(k)][1] == kNotSet ? "NOT SET!" : "set");
    }
}

int32_t MixerBase::GetCtrlValue(int32_t& CtrlId, int32_t& Item) {
    // The item is tested first, so an unset function answers -1 without touching a strip.
    if (Item == kNotSet) return -1;
    return nControl1(static_cast<int16_t>(CtrlId)).GetValue(Item);
}

void MixerBase::apply(int32_t CtrlId, int32_t Item, int32_t value, bool one_means_on) {
    if (Item == kNotSet) return;
    if (one_means_on && value == 1) value = 100;
    ResumeNext rn;
    rn.step([&] {
        // The range is checked on the full 32-bit index before the cast below; otherwise 65536
        // would narrow to 0 and write to the first strip.
        if (CtrlId < 0 || CtrlId > last_ctrl_index_) return;
        nControl1(static_cast<int16_t>(CtrlId)).SetValue(value, Item);
    });
}

// Here 1 becomes 100 whatever the control is, so a level of 1 percent cannot be set this way. The
// caller's value is unchanged, because apply works on a copy.
void MixerBase::SetCtrlValue(int32_t& CtrlId, int32_t& Item, int32_t& value) { apply(CtrlId, Item, value, true); }

// The parity of the slot chooses the meaning of 1: set_slot(1, 1) sends 100 to the mute,
// set_slot(0, 1) sends a volume of 1 percent. A new function must keep to this numbering. The slot
// itself is not checked and has to be 0 to 12.
void MixerBase::set_slot(int32_t slot, int32_t value) {
    // Switches and selections (odd slots) take 1 as on; levels keep their percentage.
    apply(defs_[size_t(slot)][0], defs_[size_t(slot)][1], value, slot % 2 == 1);
}

int32_t MixerBase::get_slot(int32_t slot) {
    // GetCtrlValue takes references, so it is given copies and cannot alter the definitions.
    int32_t c = defs_[size_t(slot)][0], i = defs_[size_t(slot)][1];
    return GetCtrlValue(c, i);
}

// Shared by CloseMixer and the destructor. It runs over the strips twice: all of them must refuse
// writes before the first is stopped, because messages are handled between one strip and the next.
void MixerBase::close_steps() {
    if (hMixer_ == 0) return;
    ResumeNext rn;
    // From the start of the close no strip writes any more, so a handler that runs while
    // messages are pumped cannot undo what was put back.
    for (int32_t i = 0; i <= last_ctrl_index_; ++i)
        rn.step([&] { nControl1(static_cast<int16_t>(i)).refuse_writes(); });
    for (int32_t i = 0; i <= last_ctrl_index_; ++i) {
        rn.step([&] { nControl1(static_cast<int16_t>(i)).ConSTOP(); });
        rn.step([&] {
            // Without an event loop, as when the mixer is used with no running window, there are
            // no messages to handle and the call is skipped.
            if (ui::has_event_loop()) ui::DoEvents();
        });
        // Strip 0 stays loaded: the constructor made it, and open_strips needs it as the pattern
        // for a later Initialize.
        if (i > 0) rn.step([&] { nControl1.Unload(static_cast<int16_t>(i)); });
    }
    // The handle goes last, since the strips were opened on it and are stopped above.
    if (hMixer_ > 0) rn.step([&] { pm::mixer_close(static_cast<pm::MixerHandle>(hMixer_)); });
}

void MixerBase::CloseMixer() {
    if (hMixer_ == 0) return;
    close_steps();
    // Zero turns a later CloseMixer and the destructor into no-ops. close_steps leaves
    // last_ctrl_index_ as it was, so without this a second run would address strips that are
    // already unloaded.
    hMixer_ = 0;
}

}  // namespace mixer

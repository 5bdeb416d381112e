/*
 * Drives the sound card through the qmixer library, with a slider, a mark and a kind number for
 * each recording and playback channel. The volume setters for single channels go through
 * move_slider, whose slider change runs VScroll1_Change or PScroll1_Change; those call the library
 * and leave the outcome in the RC label. Master volume and mute go to the library directly. The
 * text boxes are the working copy of the settings: init() fills them from the settings file and
 * Command1_Click saves them, so init() should run before the setters.
 */
#include "mixer/mmixer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "libs/qmixer/qmixer_binding.h"
#include "platform/basic/error.h"
#include "platform/basic/number_text.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/records/file_replace.h"
#include "platform/ui/message_box.h"

namespace mixer {

namespace ui = platform::ui;
namespace q = libs::qmixer::bound;
using platform::basic::ResumeNext;

namespace {

constexpr int16_t kChannels = 10;
const std::array<const char*, kChannels> kRecCaptions = {"Undef.", "Digital", "Line-In", "Mic",   "MIDI",
                                                         "CD",     "Phone",   "Speakers", "WaveOut", "Aux."};
const std::array<const char*, kChannels> kPlayCaptions = {"Undef.", "Digital", "Line-In", "Mic",   "MIDI",
                                                          "CD",     "Phone",   "Speaker", "WaveOut", "Aux."};
// Indexes into the caption arrays and the control arrays alike; layout() also uses the index as
// the default kind.
constexpr int16_t kLineChannel = 2, kMicChannel = 3, kSpeakerChannel = 7, kWaveChannel = 8;

int32_t clamp_volume(int32_t v) { return std::clamp(v, 0, 100); }

}  // namespace

MMixer::MMixer(std::string name)
    : VisualControl(std::move(name)),
      TabStrip1(add<ui::TabStrip>("TabStrip1")),
      PNL_DISP(*this, "PNL_DISP"),
      LBL_Head(*this, "LBL_Head"),
      LBL_Rec(*this, "LBL_Rec"),
      LBL_Play(*this, "LBL_Play"),
      VScroll1(*this, "VScroll1"),
      PScroll1(*this, "PScroll1"),
      Check1(*this, "Check1"),
      Check2(*this, "Check2"),
      PIC_SYS(*this, "PIC_SYS"),
      Txt_Dest(*this, "Txt_Dest"),
      Txt_pDest(*this, "Txt_pDest"),
      Label1(system_page().add<ui::Label>("Label1")),
      TXT_RECdest(system_page().add<ui::TextBox>("TXT_RECdest")),
      Label2(system_page().add<ui::Label>("Label2")),
      Txt_VOLdest(system_page().add<ui::TextBox>("Txt_VOLdest")),
      Command2(system_page().add<ui::CommandButton>("Command2")),
      Command1(system_page().add<ui::CommandButton>("Command1")),
      Command3(system_page().add<ui::CommandButton>("Command3")),
      Check3(system_page().add<ui::CheckBox>("Check3")),
      RTBmixerDiag(system_page().add<ui::RichTextBox>("RTBmixerDiag")),
      Label3(system_page().add<ui::Label>("Label3")),
      RC(add<ui::Label>("RC")) {
    // layout() creates the bars and kind boxes, so it has to run before each() can connect their
    // events. Connecting afterwards also keeps its own assignments from reaching the card.
    layout();
    VScroll1.each([this](ui::VScrollBar& b) { b.Change.connect([this, &b] { VScroll1_Change(b.Index()); }); });
    PScroll1.each([this](ui::VScrollBar& b) { b.Change.connect([this, &b] { PScroll1_Change(b.Index()); }); });
    // Kind boxes take whole numbers only.
    auto digits_only = [](ui::TextBox& box) {
        box.KeyPress.connect([](int16_t& key) {
            // Code 8 is backspace, and setting key to 0 swallows the keystroke. The filter looks
            // at single keys, so "-" or "3-5" can still be typed; the users of a box therefore
            // check its whole text.
            if (!(key >= '0' && key <= '9') && key != '-' && key != 8) key = 0;
        });
    };
    Txt_Dest.each(digits_only);
    Txt_pDest.each(digits_only);
    digits_only(TXT_RECdest);
    digits_only(Txt_VOLdest);
    Command1.Click.connect([this] { Command1_Click(); });
    Command2.Click.connect([this] {
        PIC_SYS(0).Visible = true;
        PIC_SYS(1).Visible = true;
    });
    Command3.Click.connect([this] { Command3_Click(); });
    TabStrip1.Click.connect([this] { TabStrip1_Click(); });
}

MMixer::~MMixer() = default;

// The constructor calls this from its initializer list, before layout(), to have a parent for the
// system page's controls. The first call makes all three panels and later ones find them; PNL_DISP
// must be initialized before the first control that uses it.
ui::PictureBox& MMixer::system_page() {
    for (int16_t p = 0; p < 3; ++p)
        if (!PNL_DISP.exists(p)) PNL_DISP.add(p, *this);
    return PNL_DISP(2);
}

void MMixer::layout() {
    Width = 10035;
    Height = 4455;
    TabStrip1.Move(0, 0, 10035, 4050);
    for (const char* caption : {"Recording Mixer", "PlayBack", "System Mode"}) TabStrip1.Add({}, caption);
    const char* const kHeads[] = {"Recording Control", "Playback Control", "System Control"};
    for (int16_t p = 0; p < 3; ++p) {
        ui::PictureBox& panel = PNL_DISP(p);
        panel.Move(60, 390, 9915, 3600);
        ui::Label& head = LBL_Head.add(p, panel);
        head.Move(0, 0, 9915, 285);
        head.Caption = kHeads[p];
        head.Alignment = ui::alignment::Center;
        head.FontBold = true;
    }
    for (int16_t p = 0; p < 2; ++p) {
        ui::PictureBox& row = PIC_SYS.add(p, PNL_DISP(p));
        row.Move(60, 3180, 9795, 390);
        row.Visible = false;
    }
    for (int16_t i = 0; i < kChannels; ++i) {
        // Columns are 975 apart and 900 wide: channel 3 starts at 3045, and the last one ends at
        // 9795, inside the panel's 9915.
        const float x = 120 + i * 975.0f;
        for (int16_t p = 0; p < 2; ++p) {
            ui::PictureBox& panel = PNL_DISP(p);
            ui::Label& cap = (p == 0 ? LBL_Rec : LBL_Play).add(i, panel);
            cap.Move(x, 360, 900, 285);
            cap.Caption = p == 0 ? kRecCaptions[size_t(i)] : kPlayCaptions[size_t(i)];
            cap.Alignment = ui::alignment::Center;
            ui::VScrollBar& bar = (p == 0 ? VScroll1 : PScroll1).add(i, panel);
            // An offset of 322 centres the bar in its column: (900 - 255) / 2 is 322.5.
            bar.Move(x + 322, 720, 255, 2040);
            // A vertical bar has its smallest value at the top, so the handlers take the volume as
            // 100 minus the value: top is 100, bottom is 0.
            bar.Max = 100;
            bar.SmallChange = 1;
            bar.LargeChange = 5;
            ui::CheckBox& mark = (p == 0 ? Check1 : Check2).add(i, panel);
            mark.Move(x, 2820, 900, 285);
            mark.Caption = p == 0 ? "Select" : "Mute";
            // Marks only display what the change handlers set; the user cannot click them.
            mark.Enabled = false;
            ui::TextBox& kind = (p == 0 ? Txt_Dest : Txt_pDest).add(i, PIC_SYS(p));
            kind.Move(x - 60, 45, 600, 300);
            kind.Text = std::to_string(i);
        }
    }
    // The channels the members drive have framed captions.
    for (ui::Label* framed : {&LBL_Rec(kLineChannel), &LBL_Rec(kMicChannel), &LBL_Rec(kSpeakerChannel),
                              &LBL_Play(kWaveChannel)}) {
        framed->BorderStyle = 1;
        framed->FontBold = true;
    }

    Label1.Move(180, 450, 2800, 285);
    Label1.Caption = "Using RECORDING destination ID:";
    TXT_RECdest.Move(3000, 420, 600, 315);
    TXT_RECdest.Text = "0";
    Label2.Move(180, 870, 2800, 285);
    Label2.Caption = "Using VOLUME destination ID:";
    Txt_VOLdest.Move(3000, 840, 600, 315);
    Txt_VOLdest.Text = "1";
    Command2.Move(180, 1350, 2700, 420);
    Command2.Caption = "Enable Source Changes";
    Command1.Move(180, 1830, 2700, 420);
    Command1.Caption = "Save Setting";
    Command3.Move(180, 2310, 2700, 420);
    Command3.Caption = "Get Sound Card Diagnostics";
    Check3.Move(180, 2790, 3300, 420);
    Check3.Caption = "Disable Mixer (Manual Override)";
    Check3.Style = 1;  // a toggle button
    Label3.Move(180, 3300, 3500, 285);
    Label3.Caption = kDefaultSetting;
    RTBmixerDiag.Move(3800, 420, 5995, 3050);
    RTBmixerDiag.ScrollBars = 3;
    RC.Move(60, 4110, 4000, 285);
    RC.Caption = "";
    PNL_DISP(0).ZOrder(0);
}

int32_t MMixer::kind_or_raise(const ui::TextBox& box) {
    const auto k = kind_of(box);
    // raise() must not return, since the next line reads k.
    if (!k) platform::basic::raise(platform::basic::err::TypeMismatch);
    return *k;
}

void MMixer::VScroll1_Change(int16_t i) {
    // Counted before any early return, because move_slider must see that the event ran even when
    // the handler then does nothing.
    ++handler_runs_;
    if (overridden()) return;
    const auto d = kind_of(TXT_RECdest), k = kind_of(Txt_Dest(i));
    if (!d || !k) {
        RC.Caption = "FAIL";  // a kind that is no whole number names no line
        return;
    }
    // A slider at 30 asks for volume 70.
    const int32_t v = 100 - VScroll1(i).Value();
    if (q::qmixerSrcVolume(*d, *k, v) == -1) {
        RC.Caption = "FAIL";
        return;
    }
    const int32_t r = q::qmixerSrcMute(*d, *k);
    if (r == 0) {
        RC.Caption = "OK";
        // One recording channel at a time is shown as selected. The loop changes check boxes, not
        // the card.
        for (int16_t c = 0; c < kChannels; ++c) Check1(c).Value = 0;
        Check1(i).Value = 1;
    } else {
        RC.Caption = r == -1 ? "FAIL" : std::to_string(r);
    }
}

void MMixer::PScroll1_Change(int16_t i) {
    ++handler_runs_;
    if (overridden()) return;
    const auto d = kind_of(Txt_VOLdest), k = kind_of(Txt_pDest(i));
    if (!d || !k) {
        RC.Caption = "FAIL";
        return;
    }
    q::qmixerSrcVolume(*d, *k, 100 - PScroll1(i).Value());
    const int32_t r = q::qmixerSrcMute(*d, *k);
    if (r == 0) {
        RC.Caption = "OK";
        // The marks here mean "Mute", so the channel just set is the one left unchecked.
        for (int16_t c = 0; c < kChannels; ++c) Check2(c).Value = 1;
        Check2(i).Value = 0;
    } else {
        RC.Caption = r == -1 ? "FAIL" : std::to_string(r);
    }
}

// Applies a volume by moving the slider, so that screen and card agree. Going by way of an
// intermediate value makes the last assignment a real change even when the slider already stood at
// the target. The card may briefly get the intermediate volume.
void MMixer::move_slider(ui::VScrollBar& bar, bool playback, int32_t intermediate, int32_t target) {
    ResumeNext rn;
    rn.step([&] { bar.Value = intermediate; });
    // Taken after the intermediate move, so that only the target's own event counts. With 11 as
    // intermediate and a volume of 89 the target is 11 too: the second assignment changes nothing
    // and the handler is called by hand.
    const int64_t before = handler_runs_;
    rn.step([&] { bar.Value = target; });
    if (handler_runs_ == before) {
        // The slider already stood at the target: apply it all the same.
        rn.step([&] { playback ? PScroll1_Change(bar.Index()) : VScroll1_Change(bar.Index()); });
    }
}

void MMixer::SetMasterVolume(int32_t& volume, int16_t& mute) {
    if (overridden()) return;
    const int32_t d = kind_or_raise(Txt_VOLdest);
    q::qmixerDestVolume(d, volume);
    // Only -1 mutes; any other value, 1 included, unmutes.
    q::qmixerDestMute(d, mute == -1 ? 1 : 0);
}

void MMixer::init() {
    ResumeNext rn;
    // Settings come first, because the slider moves below already use the kinds in the boxes.
    rn.step([&] { read_settings(); });
    // Value 100 is volume 0, so the recording channels are turned down; the playback sliders are
    // not touched. Each step is guarded, so a failing channel does not stop the rest.
    for (int16_t i = 0; i < kChannels; ++i) rn.step([&] { VScroll1(i).Value = 100; });
}

// Fixes the order of the kinds in the settings file: 0 and 1 the destinations, 2 to 11 recording,
// 12 to 21 playback. The recording line channel is thus entry 4 and the playback wave channel
// entry 20. Reading and saving both rely on it, so a new order would misplace the values of
// existing files.
std::array<ui::TextBox*, kSimpleKinds> MMixer::kind_boxes() {
    std::array<ui::TextBox*, kSimpleKinds> boxes{&TXT_RECdest, &Txt_VOLdest};
    for (int16_t i = 0; i < kChannels; ++i) {
        boxes[size_t(2 + i)] = &Txt_Dest(i);
        boxes[size_t(2 + kChannels + i)] = &Txt_pDest(i);
    }
    return boxes;
}

void MMixer::read_settings() {
    const auto bytes = platform::records::read_file_if_exists(platform::basic::program_folder() / kSimpleSettingsFileName);
    const auto settings = bytes ? simple_settings_from_bytes(*bytes) : std::nullopt;
    // Without usable settings the boxes and the label keep what layout() gave them.
    if (!settings) return;
    const auto boxes = kind_boxes();
    for (size_t n = 0; n < kSimpleKinds; ++n)
        if (settings->kinds[n]) boxes[n]->Text = std::to_string(*settings->kinds[n]);
    if (settings->override_value) Check3.Value = *settings->override_value;
    Label3.Caption = settings->complete()
                         ? std::string(kUserSetting)
                         : std::string(kUserSetting) + " (the file was incomplete: defaults kept where values were missing)";
}

// Reports failure by setting volume to -1; on success the caller's value stays as passed, even if
// it was clamped.
void MMixer::SetLineInVol(int32_t& volume) {
    if (overridden()) return;
    ResumeNext rn;
    const int32_t v = clamp_volume(volume);
    // v + 1 can never equal 100 - v for a whole v, so the two values always differ. At full volume
    // v + 1 is 101, above the bar's Max, and the guarded step in move_slider lets the target
    // follow even if that assignment raises.
    move_slider(VScroll1(kLineChannel), false, v + 1, 100 - v);
    if (!failed()) return;
    // The swap is tried only while the line box still holds its default "2".
    if (Txt_Dest(kLineChannel).Text() == "2") {
        // The line slot tries the auxiliary kind; the swap is kept only when it works.
        const std::string aux = Txt_Dest(9).Text();
        rn.step([&] {
            Txt_Dest(kLineChannel).Text = "9";
            Txt_Dest(9).Text = "2";
        });
        move_slider(VScroll1(kLineChannel), false, v + 1, 100 - v);
        if (!failed()) {
            // Fires the save button's handler, so the swapped kinds are also used at the next
            // start.
            rn.step([&] { Command1.Click(); });
            return;
        }
        rn.step([&] {
            Txt_Dest(kLineChannel).Text = "2";
            Txt_Dest(9).Text = aux;
        });
    }
    volume = -1;
}

void MMixer::SetMICinVol(int32_t& volume) {
    if (overridden()) return;
    int32_t v = volume;
    // A negative volume is a step down from the current level: with the slider at 30 the level is
    // 70, so -20 gives 50, and -90 gives -20, which is clamped to 0.
    if (v < 0) v += 100 - VScroll1(kMicChannel).Value();
    v = clamp_volume(v);
    move_slider(VScroll1(kMicChannel), false, 11, 100 - v);
}

void MMixer::SetSPEAKERinVol(int32_t& volume) {
    if (overridden()) return;
    // Negative values are relative here as well, so a caller that passes back the -1 set on
    // failure lowers the level by one.
    int32_t v = volume;
    if (v < 0) v += 100 - VScroll1(kSpeakerChannel).Value();
    v = clamp_volume(v);
    move_slider(VScroll1(kSpeakerChannel), false, 11, 100 - v);
    if (failed()) volume = -1;
}

void MMixer::SetWavePlayVol(int32_t& volume) {
    if (overridden()) return;
    ResumeNext rn;
    const int32_t v = clamp_volume(volume);
    move_slider(PScroll1(kWaveChannel), true, 11, 100 - v);
    // The destination is opened fully and unmuted as well, since MutaeAll may have silenced it and
    // the wave channel would not be heard. Each step stands alone, so a failed volume call does
    // not prevent the unmute.
    rn.step([&] { q::qmixerDestVolume(kind_or_raise(Txt_VOLdest), 100); });
    rn.step([&] { q::qmixerDestMute(kind_or_raise(Txt_VOLdest), 0); });
}

void MMixer::MutaeAll() {
    if (overridden()) return;
    // Mutes the destination, not the channels, so their volumes survive. A destination box without
    // a whole number raises a type mismatch that reaches the caller.
    q::qmixerDestMute(kind_or_raise(Txt_VOLdest), 1);
}

void MMixer::UnMutaeAll() {
    if (overridden()) return;
    q::qmixerDestMute(kind_or_raise(Txt_VOLdest), 0);
}

void MMixer::Command1_Click() {
    std::array<std::string, kSimpleKinds> kinds;
    const auto boxes = kind_boxes();
    // All boxes are checked before anything is written, so one bad entry leaves the old file as it
    // was.
    for (size_t n = 0; n < kSimpleKinds; ++n) {
        if (!kind_of(*boxes[n])) {
            ui::MsgBox("The kind boxes take whole numbers only; '" + boxes[n]->Text() + "' is not one. Nothing was saved.",
                       ui::msgbox::Exclamation);
            return;
        }
        kinds[n] = boxes[n]->Text();
    }
    const std::string text = simple_settings_text(kinds, Check3.Value());
    const auto path = platform::basic::program_folder() / kSimpleSettingsFileName;
    try {
        platform::records::replace_file(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        ui::MsgBox("The mixer settings could not be saved to '" + path.string() + "': " + e.what(),
                   ui::msgbox::Exclamation);
    }
}

void MMixer::Command3_Click() {
    // The steps are guarded one by one, so an error in one does not keep the next from running.
    ResumeNext rn;
    rn.step([] { q::qmixerDebug(); });
    rn.step([&] { RTBmixerDiag.LoadFile(platform::basic::program_folder() / "qmixer.log"); });
    rn.step([&] { RTBmixerDiag.Refresh(); });
}

void MMixer::TabStrip1_Click() {
    const ui::Tab* tab = TabStrip1.SelectedItem();
    if (!tab) return;
    // Tabs count from 1 and panels from 0. The panels lie on the same spot, so bringing one to the
    // front is enough to switch pages.
    const int32_t n = tab->Index - 1;
    if (n >= 0 && n < 3) PNL_DISP(int16_t(n)).ZOrder(0);
}

}  // namespace mixer

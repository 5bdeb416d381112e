/*
 * Plays a recording from a temporary 8-bit, 11025 Hz mono file and shows a running check of its
 * sound as three bars. Load_WaveFile writes that file, opens it in the multimedia bar and then
 * opens a second handle, play_file_, for the check. While a play runs, PlayerStatusUpdate moves
 * the position slider, reads the bytes ahead of the play position and sets the bars. An open
 * play_file_ is the sign that a load succeeded, and the ticks do nothing without it. Volume
 * changes go to the mixer at once or, when the player scales its own sound, spaced out by a timer.
 */
#include "player/fr_stress_play.h"

#include <cmath>
#include <memory>

#include "localisation/fr_ezloc.h"
#include "mixer/mixer_window.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/rounding.h"
#include "platform/convert/replacing_file.h"
#include "platform/convert/wave_info.h"
#include "platform/mixer/wave_line.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_placement.h"
#include "programstate/user_note.h"

namespace player {

namespace basic = platform::basic;
namespace ui = platform::ui;
namespace fs = std::filesystem;
using basic::Variant;

namespace {

constexpr ui::Colour kBackground = ui::RGB(78, 92, 141);
constexpr ui::Colour kStrip = ui::RGB(237, 191, 146);
constexpr int32_t kWindowBytes = 11001;
constexpr int32_t kPlayerRate = 11025;
constexpr const char* kTitle = "Emotion Player";
constexpr float kBarDesignTop = 195.2f;  // only a sliver of each bar shows
constexpr int32_t kPositionDesignMax = 10;
constexpr int32_t kVolumeDesignValue = 100;
constexpr int32_t kMixerSpacingMs = 250;
constexpr const char* kNoFileText = "No File Selected...";
constexpr const char* kReadyText = "Ready to Play File!";
constexpr int32_t kTextDeviceGone = 544;
constexpr int32_t kTextDeviceDoesNotOpen = 545;

// Owns the only window. The pointer is handed out by reference so that FR_StressPlay can fill it
// and reset_fr_stress_play can empty it.
std::unique_ptr<FrStressPlay>& instance() {
    static std::unique_ptr<FrStressPlay> window;
    return window;
}

void make_indicator(ui::PictureBox& box, ui::Shape& bar, ui::Colour colour, float left) {
    box.Move(left, 60, 330, 1650);
    box.BackColor = kStrip;
    box.BorderStyle = ui::borderstyle::FixedSingle;
    // From here the bar is placed in the box's own units, 0 at the top and 200 at the bottom,
    // which set_bar_tops relies on.
    box.Scale(0, 0, 100, 200);
    bar.Shape_ = ui::shapekind::Rectangle;
    bar.FillStyle = 0;
    bar.FillColor = colour;
    bar.BackStyle = 1;
    bar.BackColor = colour;
    bar.BorderColor = colour;
    bar.Move(0, kBarDesignTop, 100, 203.2f);
}

// Compares the files themselves, not their spelling, so another path or a link to the same file is
// found. With the error code a target that does not exist yet gives false instead of an exception.
bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

}  // namespace

// The control members are references to what add() makes, and they are set in the order the class
// declares them. A container such as Picture2 must therefore stay declared before the controls
// added to it.
FrStressPlay::FrStressPlay()
    : Form("FR_StressPlay"),
      Picture2(add<ui::PictureBox>("Picture2")),
      Label3(Picture2.add<ui::Label>("Label3")),
      MMControl1(Picture2.add<MMControl>("MMControl1")),
      Slider1(Picture2.add<ui::Slider>("Slider1")),
      Label2(Picture2.add<ui::Label>("Label2")),
      Picture1(add<ui::PictureBox>("Picture1")),
      Line1(Picture1.add<ui::Line>("Line1")),
      Picture3(add<ui::PictureBox>("Picture3")),
      Picture4(add<ui::PictureBox>("Picture4")),
      Picture6(add<ui::PictureBox>("Picture6")),
      Shape1(Picture3.add<ui::Shape>("Shape1")),
      Shape2(Picture4.add<ui::Shape>("Shape2")),
      Shape3(Picture6.add<ui::Shape>("Shape3")),
      Slider2(add<ui::Slider>("Slider2")) {
    Caption = kTitle;
    BorderStyle = 1;
    MaxButton = false;
    MinButton = false;
    BackColor = kBackground;
    // The outer size: 5400 by 2000 twips for the controls, plus a frame on both sides and the
    // title bar.
    Move(0, 0, 5400 + 2 * kFrameTwips, 2000 + 2 * kFrameTwips + kTitleTwips);

    Picture2.Move(60, 60, 3600, 1500);
    Picture2.BackColor = kBackground;
    Label3.Move(0, 0, 3600, 300);
    Label3.Caption = "File Player";
    Label3.Alignment = ui::alignment::Center;
    Label3.BackColor = kStrip;
    Label3.ForeColor = ui::RGB(255, 255, 255);
    Label3.FontBold = true;
    MMControl1.Move(600, 360, 2400, 420);
    MMControl1.Buttons.Move(0, 0, 2400, 420);
    Slider1.Move(60, 840, 3480, 300);
    Slider1.Min = 0;
    Slider1.Max = kPositionDesignMax;
    Label2.Move(60, 1170, 3480, 285);
    Label2.Caption = kNoFileText;
    Label2.Alignment = ui::alignment::Center;
    Label2.BorderStyle = 1;
    Label2.BackColor = ui::RGB(255, 255, 255);

    Picture1.Move(60, 1620, 3600, 150);
    Picture1.BackColor = kBackground;
    Line1.X1 = 0;
    Line1.Y1 = 75;
    Line1.X2 = 3600;
    Line1.Y2 = 75;
    Line1.BorderColor = ui::RGB(224, 224, 224);

    make_indicator(Picture3, Shape1, ui::RGB(255, 0, 0), 3780);
    make_indicator(Picture4, Shape2, ui::RGB(0, 255, 0), 4170);
    make_indicator(Picture6, Shape3, ui::RGB(255, 255, 0), 4560);
    Picture3.ToolTipText = "Stress Indicator";
    Picture4.ToolTipText = "Excitement Indicator";
    Picture6.ToolTipText = "Cognition Indicator";

    Slider2.Move(4950, 60, 390, 1650);
    Slider2.Orientation = ui::sldorientation::Vertical;
    Slider2.Min = 0;
    Slider2.Max = 100;
    // Set before Slider2.Change is connected below, so making the window sends no volume.
    Slider2.Value = kVolumeDesignValue;

    // This callback and the handlers below hold the window's address, so the window must not be
    // moved in memory while they are connected.
    check_.move_bars = [this](const BarValues& v) { set_bar_tops(v.stress, v.excite, v.cog); };

    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t&) { Form_Unload(); });
    Slider1.Scroll.connect([this] { Slider1_Scroll(); });
    Slider2.Change.connect([this] { Slider2_Change(); });
    MMControl1.PlayStarted.connect([this](int32_t& n) { PlayerUpdatesOn(n); });
    MMControl1.PlayStopped.connect([this](int32_t& n) { PlayerUpdatesOff(n); });
    MMControl1.StatusUpdate.connect([this] { PlayerStatusUpdate(); });
    // A play that loses its device, or whose Play finds none, says so; the bar's own handler
    // has run first, and Play tries the device afresh each time.
    MMControl1.DeviceLost.connect([this] { tell_device_trouble(kTextDeviceGone); });
    // Speaks up only when a file is open and the bar still has an error after Play. Without an
    // open file the status line keeps the text the load left there.
    MMControl1.Buttons.ButtonClick.connect([this](ui::ToolButton& b) {
        if (b.Key == "Play" && !MMControl1.ErrorMessage().empty() && MMControl1.is_open())
            tell_device_trouble(kTextDeviceDoesNotOpen);
    });
}

// Shows the localised line and logs it twice over: alone, and followed by the bar's reason. A full
// stop is added only to a reason that lacks one, so "busy" is logged as "busy." and an empty
// reason gets none.
void FrStressPlay::tell_device_trouble(int32_t text_number) {
    const std::string line = localisation::FR_EZLOC().EZloc1.SFind(text_number);
    Label2.Caption = line;
    device_trouble_shown_ = true;
    const std::string& why = MMControl1.ErrorMessage();
    programstate::log_note({line, line + " " + why + (why.empty() || why.back() == '.' ? "" : ".")});
}

void FrStressPlay::restore_design_state() {
    // Unloading a window ends its controls; loaded again, they are as designed, not as the
    // last session left them.
    for (ui::Shape* bar : {&Shape1, &Shape2, &Shape3}) bar->Top = kBarDesignTop;
    // A tick may have left this bar black.
    Shape1.FillColor = ui::RGB(255, 0, 0);
    Slider1.Value = 0;
    Slider1.Max = kPositionDesignMax;
    Label2.Caption = kNoFileText;
    // Slider2_Change returns at once while this is set; otherwise the design value 100 would be
    // sent as volume 100 - 100 = 0 and silence the sound.
    restoring_design_ = true;
    Slider2.Value = kVolumeDesignValue;
    restoring_design_ = false;
}

void FrStressPlay::Form_Load() {
    // Must come first: it puts back the design texts and slider values that the steps below
    // replace.
    restore_design_state();
    ui::set_always_on_top(*this, true);
    ui::place_window(*this, 0, 0);
    // A card without a wave line (a sound server's mixer has only the speakers) cannot set
    // the playback volume: the player then plays at that volume itself. The card stays what
    // it is while the window is open.
    own_volume_ = !platform::mixer::has_wave_line();
    // Has to be settled before Slider2 is set, since Slider2_Change chooses its path by
    // own_volume_.
    MMControl1.set_OwnVolume(own_volume_);
    Slider2.Value = 0;  // full volume, sent through the mixer by the change

    // Each lookup is a step of its own, so one that fails leaves its control as it was and the
    // others still get their texts.
    basic::ResumeNext rn;
    auto& loc = localisation::FR_EZLOC().EZloc1;
    std::string name, text;
    bool bold = false, italic = false;
    float size = 8;
    rn.step([&] { loc.Find(1, name, bold, italic, size, text); });
    const std::string font = name;
    for (ui::VisualControl* c : {static_cast<ui::VisualControl*>(&Picture2), static_cast<ui::VisualControl*>(&Label3),
                                 static_cast<ui::VisualControl*>(&Slider1), static_cast<ui::VisualControl*>(&Label2),
                                 static_cast<ui::VisualControl*>(&Slider2), static_cast<ui::VisualControl*>(&MMControl1)})
        rn.step([&] { c->FontName = font; });
    rn.step([&] { Caption = loc.Find(317, name, bold, italic, size, text); });
    // Find fills name, bold, italic and size as it returns the text, so it must run before the
    // font lines. All are in one step: when the lookup fails, the label does not take on the font
    // of an earlier one.
    auto label = [&](ui::Label& l, int32_t id) {
        rn.step([&] {
            l.Caption = loc.Find(id, name, bold, italic, size, text);
            l.FontName = name;
            l.FontBold = bold;
            l.FontItalic = italic;
            l.FontSize = size;
        });
    };
    label(Label2, 319);
    label(Label3, 318);
    rn.step([&] { Picture3.ToolTipText = loc.Find(320, name, bold, italic, size, text); });
    rn.step([&] { Picture4.ToolTipText = loc.Find(321, name, bold, italic, size, text); });
    rn.step([&] { Picture6.ToolTipText = loc.Find(322, name, bold, italic, size, text); });
}

// Ends the session in an order that matters: the timer, whose callback uses this window, is
// stopped, then both the bar and play_file_ let go of the temporary file, and only then is it
// deleted, as Windows may refuse to delete an open file. Separate steps let the later ones run
// when an earlier one fails.
void FrStressPlay::Form_Unload() {
    basic::ResumeNext rn;
    rn.step([&] {
        // A volume still waiting for the timer goes out now, or the last move of the slider would
        // be lost.
        send_due_volume();
        if (mixer_timer_ != 0) ui::event_loop().stop_timer(mixer_timer_);
        mixer_timer_ = 0;
    });
    rn.step([&] { MMControl1.set_Command("close"); });
    rn.step([&] { play_file_.close(); });
    rn.step([&] {
        if (!PlayTempFile_.empty()) fs::remove(PlayTempFile_);
    });
}

// The common end of a failed load: the message box comes first, the status line changes once it is
// closed, and the code goes back for the caller to return. An empty box_text skips the box.
Variant FrStressPlay::fail(int32_t code, const std::string& label, const std::string& box_text) {
    if (!box_text.empty()) ui::MsgBox(box_text, ui::msgbox::OKOnly | ui::msgbox::Critical, kTitle);
    Label2.Caption = label;
    return int16_t(code);
}

// Works in stages: read the format, copy or convert to the temporary file, measure it, then open
// it in the bar. Until the Close near the end the bar keeps its earlier file, so a load that fails
// before that does not close it. play_file_ is closed first and opened last, which keeps the ticks
// idle in between.
Variant FrStressPlay::Load_WaveFile(const std::string& FileName) {
    // Only the player's own reading handle; files others hold open stay open.
    play_file_.close();
    ACM1.InFilename = FileName;
    const std::string unreadable = ACM1.GetFileInfo();
    // Tested before the reason from GetFileInfo, so a missing or tiny file gives code 1 without a
    // message box.
    if (ACM1.InFileLengthBytes < 10) {
        Label2.Caption = "ERROR! File Does not exist!";
        return int16_t(1);
    }
    if (!unreadable.empty())
        return fail(2, "ERROR! Unable to convert file!", "Error While Converting the file:" + unreadable);

    fs::path target;
    try {
        target = basic::program_folder() / kTempName;
    } catch (const basic::Error& e) {
        return fail(3, "ERROR! Unable to create Image File!", std::string("Error While Creating Image file:") + e.what());
    }
    if (same_file(FileName, target))
        return fail(3, "ERROR! Unable to create Image File!",
                    "Error While Creating Image file:the recording is the player's own temporary file; "
                    "copy it to another name to play it");

    // A recording in the player's format that the multimedia bar refuses as it stands (a
    // big-endian header, sizes that disagree with the file) is converted: a copy of it
    // would close the recording playing now and leave nothing to play.
    const bool copy = ACM1.InFormatBitsPerSample == 8 && ACM1.InFormatCompression == "PCM" &&
                      ACM1.InFormatSamplesPerSecond == kPlayerRate && !ACM1.InFormatStereo &&
                      MMControl1.refusal(FileName).empty();
    if (copy) {
        try {
            platform::convert::copy_replacing(FileName, target);
        } catch (const basic::Error& e) {
            return fail(3, "ERROR! Unable to create Image File!", std::string("Error While Creating Image file:") + e.what());
        }
    } else {
        ACM1.OutFilename = target.string();
        // ACM::Convert raises for any other output format than the one set here.
        ACM1.OutFormatBitsPerSample = 8;
        ACM1.OutFormatCompression = "PCM";
        ACM1.OutFormatSamplesPerSecond = kPlayerRate;
        ACM1.OutFormatStereo = false;
        Label2.Caption = "Converting:" + target.string();
        // Lets the window draw the "Converting" line before the conversion holds up this thread.
        // Ticks handled here return early, as play_file_ is closed.
        ui::DoEvents();
        // The reason is kept instead of returned from the catch, so that waiting events are
        // handled after a failure too.
        std::string failure;
        try {
            ACM1.Convert();
        } catch (const basic::Error& e) {
            failure = e.what();
        }
        ui::DoEvents();
        if (!failure.empty())
            return fail(2, "ERROR! Unable to convert file!", "Error While Converting the file:" + failure);
    }

    // The slider counts seconds of what plays: the converted sound, 11025 bytes a second.
    try {
        // Measured on the temporary file, not the recording. Ten seconds of 16-bit stereo at 44100
        // Hz are 1764000 bytes, but 110250 once converted, and 110250 / 11025 gives the slider a
        // maximum of 10.
        const int64_t data = platform::convert::read_wave_info(target).data_length_bytes;
        Slider1.Max = basic::clng(double(data) / kPlayerRate);
    } catch (const basic::Error& e) {
        return fail(2, "ERROR! Unable to convert file!", std::string("Error While Converting the file:") + e.what());
    }

    // From here Form_Unload knows of a file to delete.
    PlayTempFile_ = target.string();
    // The temporary file has the same name for each recording, so the bar must drop the old one
    // and open it anew to get the new sound.
    MMControl1.set_Command("Close");
    MMControl1.FileName = PlayTempFile_;
    MMControl1.set_Command("Open");
    // Ready only when the player has the file: one it refuses would never play.
    if (!MMControl1.is_open())
        return fail(2, "ERROR! Unable to convert file!",
                    "Error While Converting the file:" + MMControl1.ErrorMessage());
    Label2.Caption = kReadyText;
    device_trouble_shown_ = false;
    // A handle apart from the bar's, so that reading for the check does not depend on the bar's
    // own place in the file.
    play_file_.open(PlayTempFile_, std::ios::binary);
    return int16_t(0);
}

// Seeks by giving the bar the same From and To, the slider's seconds in milliseconds (7 becomes
// 7000). The last command keeps the state found at the start: Play again if the bar was playing,
// Stop if it was not.
void FrStressPlay::Slider1_Scroll() {
    const int32_t at = basic::clng(double(Slider1.Value()) * 1000);
    if (MMControl1.Command() == "Play") {
        MMControl1.set_Command("stop");
        MMControl1.From = at;
        MMControl1.To = at;
        MMControl1.set_Command("Play");
        ui::DoEvents();
        MMControl1.set_Command("Play");
    } else {
        MMControl1.From = at;
        MMControl1.To = at;
        MMControl1.set_Command("Play");
        ui::DoEvents();
        MMControl1.set_Command("Stop");
    }
}

// The slider runs the other way round from the volume: 0 is full (100) and 30 gives 70. With its
// own volume the player follows each change at once, and only the mixer's copy is spaced out.
void FrStressPlay::Slider2_Change() {
    if (restoring_design_) return;
    int32_t v = 100 - Slider2.Value();
    if (!own_volume_) return set_mixer_volume(v);
    MMControl1.set_Volume(v);
    send_volume_in_turn(v);
}

// A mixer on a sound server takes a connection of its own for each write, and the player's
// sound is fed on this thread: ten keys' writes in a row would leave it without sound.
void FrStressPlay::send_volume_in_turn(int32_t v) {
    mixer_volume_due_ = v;
    // A running timer means that a write was made a short while ago; the value waits in
    // mixer_volume_due_, where a newer one replaces it.
    if (mixer_timer_ != 0) return;
    send_due_volume();
    // For 90, 80 and 70 within 100 ms, 90 is sent at once, 80 is overwritten, and the tick at 250
    // ms sends 70. The next tick finds -1 and stops the timer, so the change after that is again
    // sent at once.
    mixer_timer_ = ui::event_loop().start_timer(kMixerSpacingMs, [this] {
        if (mixer_volume_due_ >= 0) return send_due_volume();
        ui::event_loop().stop_timer(mixer_timer_);
        mixer_timer_ = 0;
    });
}

void FrStressPlay::send_due_volume() {
    if (mixer_volume_due_ < 0) return;
    const int32_t v = mixer_volume_due_;
    // Cleared before the write, so that a value which arrives during it is not wiped and a write
    // that raises is not repeated by the timer.
    mixer_volume_due_ = -1;
    set_mixer_volume(v);
}

// Just one of the two mixer controls gets the value: MMixer1 while it is visible, otherwise
// MixerBase1.
void FrStressPlay::set_mixer_volume(int32_t v) {
    mixer::MixerWindow& m = mixer::FR_MMixer();
    if (m.MMixer1().Visible())
        m.MMixer1().SetWavePlayVol(v);
    else
        m.MixerBase1().Set_WAVEoutLevel(v);
}

void FrStressPlay::PlayerUpdatesOn(int32_t&) {
    // Ticks run only between PlayStarted and PlayStopped: every 50 ms here, and 0 turns them off.
    MMControl1.set_UpdateInterval(kUpdateMs);
    // The device plays again: what the status line said of it is over.
    if (device_trouble_shown_) Label2.Caption = kReadyText;
    device_trouble_shown_ = false;
}

void FrStressPlay::PlayerUpdatesOff(int32_t&) { MMControl1.set_UpdateInterval(0); }

// One byte is one sample, so a millisecond is 11.025 bytes. At 1000 ms the byte is 11025 and the
// result (11025 + 500) / 500 * 500 = 11500 in whole numbers; a byte already on a multiple moves on
// to the next, 11000 to 11500.
int64_t FrStressPlay::window_position(int32_t position_ms) {
    const int64_t under = static_cast<int64_t>(std::floor(double(position_ms) * 11.025));
    return (under + 500) / 500 * 500;
}

// The buffer starts as silence and a short read leaves the rest so: in a file of 20000 bytes, B =
// 11500 reads 8501 bytes and keeps 2500 at 128.
std::vector<uint8_t> FrStressPlay::read_play_window(int64_t B) {
    std::vector<uint8_t> buf(kWindowBytes, 128);
    // A read past the end leaves the stream failed, and a failed stream ignores seeks, so the
    // state is cleared before and after.
    play_file_.clear();
    // B counts from 1, the stream from 0.
    play_file_.seekg(B - 1);
    play_file_.read(reinterpret_cast<char*>(buf.data()), kWindowBytes);
    play_file_.clear();
    return buf;
}

void FrStressPlay::PlayerStatusUpdate() {
    if (!play_file_.is_open()) return;  // after a failed load, or while one runs
    const int32_t position = MMControl1.Position();
    // The position may step past the length between ticks.
    if (position >= MMControl1.Length()) {
        // The end of the sound is noticed here, by comparing position and length, and the ticks
        // are turned off with it.
        MMControl1.set_Command("stop");
        MMControl1.set_UpdateInterval(0);
        return;
    }
    if (position == 0) return;
    Slider1.Value = std::min(basic::clng(double(position) / 1000), Slider1.Max());
    const int64_t B = window_position(position);
    // Keeps the seek to B - 1 from going before the file; positions from 0 up give at least 500.
    if (B == 0) return;
    last_read_ = B;
    const std::vector<uint8_t> buffer = read_play_window(B);

    basic::ResumeNext rn;
    Variant BG, offset, RVstress, RVexcite, RVcog, result;
    rn.step([&] { result = QuickCheck(buffer, 11000, BG, offset, RVstress, RVexcite, RVcog); });
    // A Variant the check did not set counts as 0, which puts its bar's top at 300, out of sight
    // below the box's 200.
    auto num = [](const Variant& v) { return v.is_empty() ? 0.0 : v.as_double(); };
    // A result of exactly 20 still leaves the bar red.
    rn.step([&] { Shape1.FillColor = num(result) > 20 ? ui::RGB(0, 0, 0) : ui::RGB(255, 0, 0); });
    rn.step([&] { set_bar_tops(num(RVstress), num(RVexcite), num(RVcog)); });
}

Variant FrStressPlay::QuickCheck(const std::vector<uint8_t>& FileBuf, int16_t NumberOfSamps, Variant& BG,
                                 Variant& offset, Variant& RVstress, Variant& RVexcite, Variant& RVcog) {
    return check_.QuickCheck(FileBuf, NumberOfSamps, BG, offset, RVstress, RVexcite, RVcog);
}

// A higher value lifts the bar: 100 puts the top at 200, the lower edge of the box, 150 shows the
// lowest quarter and 300 fills it. Values under 100 show nothing.
void FrStressPlay::set_bar_tops(double stress, double excite, double cog) {
    Shape1.Top = static_cast<float>(300 - stress);
    Shape2.Top = static_cast<float>(300 - excite);
    Shape3.Top = static_cast<float>(300 - cog);
}

// Makes the window on first use but does not load it; the reference holds until
// reset_fr_stress_play.
FrStressPlay& FR_StressPlay() {
    std::unique_ptr<FrStressPlay>& w = instance();
    if (!w) w = std::make_unique<FrStressPlay>();
    return *w;
}

bool fr_stress_play_exists() { return instance() != nullptr; }

void reset_fr_stress_play() {
    std::unique_ptr<FrStressPlay>& w = instance();
    // Unloaded while it still exists, so that Form_Unload can stop the timer and delete the
    // temporary file before the object goes.
    if (w && w->loaded()) w->unload();
    w.reset();
}

}  // namespace player

/*
 * Builds the panel of a live test and carries each talk segment from the line monitor to a result
 * event. The grid, the buffer size and the preference go through send_settings to the online
 * library, and StartOnline starts LineMon1 and clears the counts of the previous test. LineMon1
 * then hands segments to BufferReady8, which may show them to VornTech1, measures them with
 * ScanBuffer1 and gives six values to scorer_. The outcome comes back in segment_scored and leaves
 * as SegmentDetected8. The segment's bytes are shared between the last two steps through
 * scoring_data_, which is set only while the scorer runs.
 */
#include "live/vel_online_compb.h"

#include <algorithm>
#include <cstdlib>

#include "libs/qv_aglobal/qv_aglobal_binding.h"
#include "libs/qv_online/qv_online_binding.h"
#include "live/duowav_capture.h"
#include "live/trace.h"
#include "programstate/main_state.h"
#include "programstate/main_window_controls.h"
#include "platform/basic/number_text.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/rounding.h"
#include "platform/component/property_bag.h"
#include "platform/ui/event_loop.h"

namespace live {

using platform::basic::ResumeNext;
using platform::ui::RGB;

namespace {
// The helpers from here to button create a control on the given face and return a reference to it,
// so that the constructor can build and caption its controls inside the initializer list.
template <class T>
T& add(platform::ui::Control& face, const char* name) {
    return face.add<T>(name);
}
platform::ui::Label& label(platform::ui::Control& face, const char* name, const char* caption) {
    auto& l = face.add<platform::ui::Label>(name);
    l.Caption = caption;
    return l;
}
platform::ui::CheckBox& check(platform::ui::Control& face, const char* name, const char* caption) {
    auto& c = face.add<platform::ui::CheckBox>(name);
    c.Caption = caption;
    c.Value = 0;
    return c;
}
platform::ui::CommandButton& button(platform::ui::Control& face, const char* name, const char* caption) {
    auto& b = face.add<platform::ui::CommandButton>(name);
    b.Caption = caption;
    return b;
}
// Only the value 1 counts as ticked; any other state reads as off.
bool checked(const platform::ui::CheckBox& c) { return c.Value() == 1; }

// Characters of a text, as a text box counts its selection.
int32_t text_length(const std::string& text) {
    // In UTF-8 each byte after the first of a character has the form 10xxxxxx. Leaving those out
    // counts characters instead of bytes: the two bytes C3 A9 count as 1.
    return int32_t(std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// A cell's number: the leading decimal number of its text, rounded half to even.
int32_t cell_number(const std::string& text) { return platform::basic::clng(platform::basic::val(text)); }

// Copied from the program state afresh for each segment scored, so a changed threshold takes
// effect with the next segment and needs no restart of the test.
Thresholds current_thresholds() {
    const auto& t = programstate::state().thresholds;
    Thresholds out;
    out.T_Excite = t.T_Excite, out.T_High = t.T_High, out.T_Confuse = t.T_Confuse;
    out.T_Extreme = t.T_Extreme, out.T_Inacc = t.T_Inacc, out.T_False = t.T_False;
    return out;
}
}  // namespace

// Wraps the bound library functions as callables. The constructor takes such a set as a parameter,
// so another set can be put in place of the real libraries.
VelOnlineCompb::Libraries VelOnlineCompb::bound_libraries() {
    Libraries libs;
    libs.onlineInit = [](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
        return libs::qv_online::bound::onlineInit(a, b, c, d, e, f, g, h);
    };
    libs.onlineChange = [](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
        return libs::qv_online::bound::onlineChange(a, b, c, d, e, f, g, h);
    };
    libs.set_vorn = [](double v) { libs::qv_aglobal::bound::set_vorn(v); };
    return libs;
}

VelOnlineCompb::VelOnlineCompb() : VelOnlineCompb(make_duowav_capture()) {}

// Members are initialized in the order of their declaration, not of this list. Face must therefore
// be declared before the controls, PIC_Scrn before Frame1 and Frame2, and each frame before the
// controls placed on it. The event handlers are connected at the end of the body, so the defaults
// set before that run none of them.
VelOnlineCompb::VelOnlineCompb(std::unique_ptr<WaveIn> capture, Libraries libraries)
    : LineMon1(std::move(capture)),
      Title(label(Face, "Title", "VelOnlineCompb  Ver. 1.00")),
      PIC_Scrn(add<platform::ui::PictureBox>(Face, "PIC_Scrn")),
      Frame1(add<platform::ui::Frame>(PIC_Scrn, "Frame1")),
      open(button(Frame1, "open", "open")),
      close(button(Frame1, "close", "close")),
      Frame2(add<platform::ui::Frame>(PIC_Scrn, "Frame2")),
      setval(add<platform::ui::FlexGrid>(Face, "setval")),
      tconfig(add<platform::ui::TextBox>(Face, "tconfig")),
      lconfig(label(Frame2, "lconfig", "")),
      bufferSize(add<platform::ui::TextBox>(Face, "bufferSize")),
      Label33(label(Face, "Label33", "Buffer Size:")),
      prefer(check(Face, "prefer", "Prefer LEFT")),
      init(button(Face, "init", "Initialize")),
      Check3(check(Face, "Check3", "Use Vorn")),
      Check1(check(Face, "Check1", "Draw Waves")),
      Check2(check(Face, "Check2", "Use method B")),
      Lbl_MSGx(label(Face, "Lbl_MSGx", "Status:Closed")),
      Label4(label(Face, "Label4", "State:")),
      Label3(label(Face, "Label3", "")),
      Label2(label(Face, "Label2", "")),
      lbspt(label(Face, "lbspt", "SPT = ")),
      lbspj(label(Face, "lbspj", "SPJ = ")),
      lbjq(label(Face, "lbjq", "JQ =")),
      lbavg(label(Face, "lbavg", "AVG = ")),
      lbsos(label(Face, "lbsos", "SOS = ")),
      lblj(label(Face, "lblj", "LJ = ")),
      PIC_W(add<platform::ui::PictureBox>(Face, "PIC_W")),
      CMD_START(button(Face, "CMD_START", "Start Test!")),
      libs_(std::move(libraries)) {
    // The contained controls' panels lie on the component's, so the developer view that
    // shows the component shows theirs, and they scale with it.
    Face.host(LineMon1.Face);
    Face.host(VornTech1.panel().face);
    Face.host(ScanBuffer1.panel().face);
    Frame1.Caption = "Analyse";
    Frame2.Caption = "Configuration";
    open.Visible = false;
    close.Visible = false;
    tconfig.Text = "";
    // The online library's buffer setting, shown here and handed to onlineInit; the live road
    // never adds buffers there. Capture runs on WaveIn::kBufferSize (22000) bytes, which the
    // line monitor's Label6 shows.
    bufferSize.Text = "6000";
    Lbl_MSGx.Alignment = 2;
    Lbl_MSGx.FontBold = true;
    // The four labels must exist before lay_out, which moves them by index. BufferReady8 later
    // writes the Vorn messages into them and get_VornMsgs reads them back.
    for (int16_t i = 0; i < 4; ++i) Lbl_DMSG.add(i).Caption = "DMSG";
    PIC_W.BackColor = RGB(0, 0, 0);
    CMD_START.Enabled = false;
    lay_out();
    // Takes the layout above as the design; a host that sizes the panel scales its controls.
    resize_ = &Face.add<platform::ui::ReSize>(Face, "ReSize1");

    // The grid: four rows and three columns, the first of each a fixed heading; then the
    // headings and the defaults.
    setval.Rows = 4;
    setval.Cols = 3;
    setval.FixedRows = 1;
    setval.FixedCols = 1;
    setval.SetTextMatrix(0, 1, "Left");
    setval.SetTextMatrix(0, 2, "Right");
    setval.SetTextMatrix(1, 0, "Offset");
    setval.SetTextMatrix(2, 0, "BG");
    setval.SetTextMatrix(3, 0, "Div");
    // Both channels start with Offset 0, BG 4 and Div 32. These are the values send_settings hands
    // over if nobody edits the grid.
    for (int32_t c = 1; c <= 2; ++c) {
        setval.SetTextMatrix(1, c, "0");
        setval.SetTextMatrix(2, c, "4");
        setval.SetTextMatrix(3, c, "32");
    }
    prefer.Style = 1;  // drawn as a toggle button
    prefer.Caption = checked(prefer) ? "prefer RIGHT" : "Prefer LEFT";

    setval.Click.connect([this] {
        const int32_t row = setval.Row(), col = setval.Col();
        lconfig.Caption = setval.TextMatrix(row, 0) + " " + setval.TextMatrix(0, col) + " : ";
        // Row and Col must name the clicked cell before the text is set below, because the Change
        // handler of tconfig writes its text into the cell they name. A click on row 2, column 1
        // captions the cell "BG Left : ".
        setval.Row = row;
        setval.Col = col;
        tconfig.Text = setval.TextMatrix(row, col);
        // The value stands selected, so that what the user types replaces it.
        tconfig.SelStart = 0;
        tconfig.SelLength = text_length(tconfig.Text());
        tconfig.SetFocus();
    });
    // Every edit goes straight into the selected cell, with no check of the text. The library
    // learns of it only when send_settings runs.
    tconfig.Change.connect([this] { setval.SetTextMatrix(setval.Row(), setval.Col(), tconfig.Text()); });
    prefer.Click.connect([this] { prefer.Caption = checked(prefer) ? "prefer RIGHT" : "Prefer LEFT"; });
    init.Click.connect([this] { send_settings(); });
    // Disabled for good; a click would start a test with the component's own settings.
    CMD_START.Click.connect([this] {
        // Local copies, because StartOnline takes its arguments by reference and itself writes
        // record_file_name_.
        int32_t bytes = buffer_bytes_;
        std::string name = record_file_name_;
        StartOnline(bytes, name);
    });

    LineMon1.BufferReady8.connect(
        [this](int32_t& n, std::vector<uint8_t>& data, Variant& side, int32_t& peak) { BufferReady8(n, data, side, peak); });
    // The count goes out as the end point of SegmentDetected8 and starts again from 0 when
    // StartOnline begins a new test.
    LineMon1.BufferTested.connect([this](int32_t&) { ++buf_test_count_; });
    LineMon1.CallDetected.connect([this] { CallDetected(); });
    LineMon1.LineError.connect([this](std::string& msg, int32_t& code) { raise_online_error(code, msg); });
    LineMon1.LineIdle.connect([this](int32_t& idle) { line_idle(idle); });
    // This message goes out as bare text, without the leading number that raise_online_error puts
    // before the others.
    LineMon1.SwitchPol.connect([this] {
        std::string msg = "REVPOL";
        OnlineError(msg);
    });
}

VelOnlineCompb::~VelOnlineCompb() = default;

void VelOnlineCompb::lay_out() {
    // Two columns under the title: on the left the line monitor's panel above the Vorn
    // analysis's, each at its own design size; on the right the component's own controls
    // above the scan control's panel.
    constexpr float kLeft = 120, kRight = 5085, kWide = 4875;
    // The face gets its size first, since the title's width is taken from client_width.
    Face.Move(0, 0, kDesignWidth, kDesignHeight);
    Title.Move(0, 0, Face.client_width(), 300);
    Title.Alignment = 2;
    Title.FontBold = true;
    LineMon1.Face.Move(kLeft, 360, LineMon1.Face.Width(), LineMon1.Face.Height());
    auto& vorn = VornTech1.panel().face;
    vorn.Move(kLeft, 4440, vorn.Width(), vorn.Height());

    PIC_Scrn.Move(kRight, 360, 2880, 1200);
    // The frames are placed relative to PIC_Scrn, and open, close and lconfig relative to their
    // frame. Moving PIC_Scrn therefore takes them all along.
    Frame1.Move(60, 60, 1020, 1080);
    open.Move(60, 300, 900, 375);
    close.Move(60, 720, 900, 375);
    Frame2.Move(1140, 60, 1680, 1080);
    lconfig.Move(60, 300, 1560, 300);
    prefer.Move(kRight + 3000, 360, 1875, 375);
    init.Move(kRight + 3000, 795, 1875, 375);
    CMD_START.Move(kRight + 3000, 1230, 1875, 375);
    setval.Move(kRight, 1680, 3840, 1260);
    tconfig.Move(kRight, 3060, 1800, 315);
    Label33.Move(kRight + 1920, 3080, 1080, 285);
    bufferSize.Move(kRight + 3000, 3060, 900, 315);
    Check3.Move(kRight, 3480, 1300, 255);
    Check1.Move(kRight + 1380, 3480, 1400, 255);
    Check2.Move(kRight + 2880, 3480, 1995, 255);
    Lbl_MSGx.Move(kRight, 3840, kWide, 300);
    Label4.Move(kRight, 4200, kWide, 480);
    Label3.Move(kRight, 4740, 1500, 240);
    Label2.Move(kRight + 1620, 4740, 1800, 240);
    // Three labels to a row, in the order of this array. lbsos has i = 4, so it stands in column 1
    // of the second row, at x = 5085 + 1620 = 6705 and y = 5040 + 270 = 5310.
    platform::ui::Label* values[] = {&lbspt, &lbspj, &lbjq, &lbavg, &lbsos, &lblj};
    for (int i = 0; i < 6; ++i)
        values[i]->Move(kRight + 1620.0f * static_cast<float>(i % 3), 5040 + 270.0f * static_cast<float>(i / 3), 1560,
                        240);
    // Steps of 1235 with a width of 1170 leave gaps of 65. The last label ends at 5085 + 3705 +
    // 1170 = 9960, which is also the right edge of the controls that are kWide wide.
    for (int16_t i = 0; i < 4; ++i) Lbl_DMSG[i].Move(kRight + 1235.0f * i, 5610, 1170, 240);
    PIC_W.Move(kRight, 5940, kWide, 960);
    auto& scan = ScanBuffer1.panel().face;
    scan.Move(kRight, 7020, scan.Width(), scan.Height());
}

// Puts the code and a space before the text, so a listener gets both in one string: code 7 with
// the text "busy" gives "7 busy".
void VelOnlineCompb::raise_online_error(int32_t code, const std::string& text) {
    std::string msg = std::to_string(code) + " " + text;
    OnlineError(msg);
}

// While muted, each idle report sets the line monitor's idle time back to zero and no event goes
// out, so muted time does not add up to an idle line. Otherwise the listener gets half the
// reported value by integer division: 7 becomes 3.
void VelOnlineCompb::line_idle(int32_t& IdleTime) {
    if (mute_) {
        LineMon1.SetIdleZero();
        return;
    }
    Variant halved(static_cast<int32_t>(IdleTime / 2));
    LineIdle(halved);
}

// Both calls ignore their buffer and return an empty Variant. Segments reach the scoring from the
// line monitor, through BufferReady8.
Variant VelOnlineCompb::AddBuferM2(std::vector<uint8_t>&, int32_t&) { return Variant(); }
Variant VelOnlineCompb::AddBufer(std::vector<uint8_t>&, int32_t&) { return Variant(); }

// Replaces the caller's array with a new one of Doubles, indexed from 0 by parameter, row and
// channel. It is a snapshot: what the scorer changes in the table afterwards does not show in it.
Variant VelOnlineCompb::Get_Cal_vals(VariantArray& Cals) {
    using platform::basic::ArrayBound;
    Cals = VariantArray(platform::basic::VarType::Double,
                        {ArrayBound{0, CalibrationTable::kParams}, ArrayBound{0, CalibrationTable::kRows},
                         ArrayBound{0, CalibrationTable::kChannels}});
    for (int c = 0; c < CalibrationTable::kChannels; ++c)
        for (int r = 0; r < CalibrationTable::kRows; ++r)
            for (int p = 0; p < CalibrationTable::kParams; ++p)
                Cals.set({p, r, c}, Variant(static_cast<double>(table_.CalVals(p, r, c))));
    return Variant();
}

// Returns what the labels show now, which is the outcome of the last segment that went through
// VornTech1. Before the first such segment all four read "DMSG".
void VelOnlineCompb::get_VornMsgs(Variant& MSGx1, Variant& MSGx2, Variant& MSGx3, Variant& MSGx4) {
    MSGx1 = Variant(Lbl_DMSG[0].Caption());
    MSGx2 = Variant(Lbl_DMSG[1].Caption());
    MSGx3 = Variant(Lbl_DMSG[2].Caption());
    MSGx4 = Variant(Lbl_DMSG[3].Caption());
}

// Reads the settings from the controls and passes them to the online library. The caption of the
// init button is the state that decides how: while it reads "Initialize" the library gets
// onlineInit, and from then on onlineChange. Altering that text elsewhere would alter the choice.
void VelOnlineCompb::send_settings() {
    // The selected cell is remembered and put back after the reading, so that tconfig goes on
    // editing the cell the user chose.
    const int32_t row = setval.Row(), col = setval.Col();
    const int32_t off_left = cell_number(setval.TextMatrix(1, 1));
    const int32_t off_right = cell_number(setval.TextMatrix(1, 2));
    bg_left_ = cell_number(setval.TextMatrix(2, 1));
    bg_right_ = cell_number(setval.TextMatrix(2, 2));
    const double div_left = platform::basic::val(setval.TextMatrix(3, 1));
    const double div_right = platform::basic::val(setval.TextMatrix(3, 2));
    setval.Row = row;
    setval.Col = col;
    // Only the leading number of the text counts, so "6000 bytes" gives 6000.
    buffer_bytes_ = cell_number(bufferSize.Text());
    const int32_t preference = checked(prefer) ? 1 : 0;
    LineMon1.PreferRight = checked(prefer);
    const int32_t dl = platform::basic::clng(div_left), dr = platform::basic::clng(div_right);
    if (init.Caption() == "Initialize") {
        init.Caption = "Change";
        // Both library calls take the same order, left before right: the BG pair, the Offset pair,
        // the Div pair, then the preference and the buffer size. The grid's rows stand in another
        // order, with Offset before BG.
        libs_.onlineInit(bg_left_, bg_right_, off_left, off_right, dl, dr, preference, buffer_bytes_);
    } else {
        libs_.onlineChange(bg_left_, bg_right_, off_left, off_right, dl, dr, preference, buffer_bytes_);
    }
    Lbl_MSGx.Caption = "Status:Initialized!";
}

// The arguments do not come in the order of the grid's rows: the Red pair goes into the Div row 3,
// the OFF pair into the Offset row 1 and the BG pair into row 2. Afterwards the cell at row 3,
// column 2 is selected, so the next edit in tconfig lands there.
void VelOnlineCompb::fill_cells(const Variant& LeftRed, const Variant& RightRed, const Variant& LeftOFF,
                                const Variant& RightOFF, const Variant& LeftBG, const Variant& RightBG) {
    using platform::basic::cstr;
    setval.SetTextMatrix(1, 1, cstr(LeftOFF));
    setval.SetTextMatrix(1, 2, cstr(RightOFF));
    setval.SetTextMatrix(2, 1, cstr(LeftBG));
    setval.SetTextMatrix(2, 2, cstr(RightBG));
    setval.SetTextMatrix(3, 1, cstr(LeftRed));
    setval.SetTextMatrix(3, 2, cstr(RightRed));
    setval.Row = 3;
    setval.Col = 2;
}

void VelOnlineCompb::set_prefer(const Variant& PrefLeftKey) {
    // A state the check box does not know raises 380; a change runs its click.
    prefer.Value = platform::basic::cint(PrefLeftKey);
}

// Fills the controls from the arguments and then sends them with send_settings, so the panel and
// the library hold the same values. An error at any step leaves through the exception and skips
// the rest, unlike in SetParms. A second call reaches onlineChange, since the button's caption has
// changed by then.
Variant VelOnlineCompb::Initalize(Variant& LeftRed, Variant& RightRed, Variant& LeftOFF, Variant& RightOFF,
                                  Variant& LeftBG, Variant& RightBG, double& vorn, Variant& PrefLeftKey,
                                  bool& USEvorn) {
    fill_cells(LeftRed, RightRed, LeftOFF, RightOFF, LeftBG, RightBG);
    set_prefer(PrefLeftKey);
    LineMon1.PreferRight = platform::basic::equals(PrefLeftKey, Variant(int16_t{1}));
    libs_.set_vorn(vorn);
    send_settings();
    // Here the text is converted as a whole, while send_settings took its leading number. The
    // result is written back, so the box shows the value in use.
    buffer_bytes_ = platform::basic::clng(Variant(bufferSize.Text()));
    bufferSize.Text = std::to_string(buffer_bytes_);
    // BufferReady8 looks at this box for each segment, so the choice applies from the next one on.
    Check3.Value = static_cast<int16_t>(USEvorn ? 1 : 0);
    return Variant();
}

// Does the work of Initalize step by step: a step that fails is given up and the next one still
// runs. The return value is the number of the last error, or 0 if there was none.
Variant VelOnlineCompb::SetParms(Variant& LeftRed, Variant& RightRed, Variant& LeftOFF, Variant& RightOFF,
                                 Variant& LeftBG, Variant& RightBG, double& vorn, Variant& PrefLeftKey) {
    ResumeNext rn;
    // The six cells form one step. If the third value cannot be converted, the first two cells are
    // already replaced and the other four keep their old text.
    rn.step([&] { fill_cells(LeftRed, RightRed, LeftOFF, RightOFF, LeftBG, RightBG); });
    rn.step([&] { set_prefer(PrefLeftKey); });
    rn.step([&] { libs_.set_vorn(vorn); });
    rn.step([&] { send_settings(); });
    return Variant(rn.last_error());
}

// Starts a test, recording to RecFileName or, if that is empty, without a recording. The first
// argument is not used. Returns 0 when the start went through, otherwise an error number.
Variant VelOnlineCompb::StartOnline(int32_t&, std::string& RecFileName) {
    ResumeNext rn;
    // StopLineMonitor also clears monitoring_line_, so the flag does not outlast the monitoring
    // that gives way to the test.
    if (monitoring_line_) rn.step([&] { StopLineMonitor(); });
    rn.step([&] { LineMon1.PreferRight = checked(prefer); });
    rn.step([&] { LineMon1.AutoDetectBG = true; });
    std::string answer;
    // Must be copied before the start, because the step below overwrites record_file_name_ before
    // the answer is looked at.
    const std::string running_file = record_file_name_;
    rn.step([&] {
        if (!RecFileName.empty()) {
            // If the call raises an error, the assignment after it is skipped and answer stays
            // empty. The error then reaches the caller through last_error.
            answer = platform::basic::cstr(LineMon1.STARTrec(RecFileName));
            record_file_name_ = RecFileName;
        } else {
            answer = platform::basic::cstr(LineMon1.STARTnoREC());
            record_file_name_.clear();
        }
    });
    if (answer == "ERR! In use!") {
        // No new test has started: the running one keeps its calibration, its count and
        // the name of the file it records to.
        record_file_name_ = running_file;
        const int32_t result = online_error::LineInUse;
        // Runs as a step, so an error from a listener does not keep the caller from getting
        // LineInUse.
        rn.step([&] { raise_online_error(result, answer); });
        Lbl_MSGx.Caption = "Status: Started";
        return Variant(result);
    }
    // A new test calibrates afresh: the counts go to 0, so the scorer clears each channel's
    // cells at its first segment. Until then the table still holds the last test's values,
    // which the profile button judges while this test calibrates. Both resets wait for the
    // line monitor to take the start, so a refused one leaves the running test as it was;
    // no segment can come in between, since the start delivers no buffer before it returns.
    rn.step([&] { VornTech1.RESTEVORN(); });
    table_.reset_counts();
    buf_test_count_ = 0;
    // Read after the last step, so an error from RESTEVORN counts too. A non-empty answer takes
    // precedence and turns the result into CaptureFailed.
    int32_t result = rn.last_error();
    if (!answer.empty()) {
        // The line monitor has reported why through LineError.
        result = line_error::CaptureFailed;
    }
    Lbl_MSGx.Caption = "Status: Started";
    return Variant(result);
}

// The flag and the status change even if CLOSEall fails; a failure shows in the returned error
// number.
Variant VelOnlineCompb::CloseOnline() {
    ResumeNext rn;
    rn.step([&] { LineMon1.CLOSEall(); });
    const int32_t result = rn.last_error();
    monitoring_line_ = false;
    Lbl_MSGx.Caption = "Status:Closed!";
    return Variant(result);
}

void VelOnlineCompb::SetMethod2(bool& SetAs) { Check2.Value = static_cast<int16_t>(SetAs ? 1 : 0); }

// Stores the name without a call to the line monitor. StartOnline later replaces it with the name
// it is given, or clears it when that is empty.
void VelOnlineCompb::set_RecordFileName(const std::string& name) {
    record_file_name_ = name;
    PropertyChanged("RecordFileName");
}

void VelOnlineCompb::set_mute(bool value) {
    check_settable(platform::component::Access::RunTimeOnly);
    bool m = value;
    // A non-empty answer means the line monitor did not take the change. mute_ then keeps its old
    // value and no change is announced, so line_idle goes on judging by the state really in force.
    if (!platform::basic::cstr(LineMon1.DoMute(m)).empty()) return;
    mute_ = value;
    PropertyChanged("Mute");
}

// The value is not stored. The flag moves with StartMonitorLine, StopLineMonitor and CloseOnline.
void VelOnlineCompb::set_MonitoringLine(bool) { check_settable(platform::component::Access::ReadOnly); }

Variant VelOnlineCompb::StartMonitorLine() {
    if (!monitoring_line_) {
        // Set before the start, so that a call coming in while STARTmonitor is running finds the
        // flag and does not start a second time.
        monitoring_line_ = true;
        // A capture that does not start leaves the line monitor closed; the flag follows it,
        // or every later call would be ignored while nothing monitors.
        try {
            LineMon1.STARTmonitor();
        } catch (...) {
            monitoring_line_ = LineMon1.state() != LineMon::State::Closed;
            throw;
        }
        monitoring_line_ = LineMon1.state() != LineMon::State::Closed;
    }
    return Variant();
}

// Does nothing unless monitoring is on, so it can be called repeatedly. The flag is cleared before
// the stop for the same reason as it is set early in StartMonitorLine.
Variant VelOnlineCompb::StopLineMonitor() {
    if (monitoring_line_) {
        monitoring_line_ = false;
        LineMon1.STOPmonitor();
        // Lets events still waiting in the queue run before the caller goes on, which in
        // StartOnline means before the new test starts. Handlers can run inside this call and may
        // change the component's state. Without an event loop the step is left out.
        if (platform::ui::has_event_loop()) platform::ui::event_loop().do_events();
    }
    return Variant();
}

void VelOnlineCompb::InitProperties() {
    record_file_name_.clear();
    mute_ = false;
    monitoring_line_ = false;
}

// The defaults here must match those in WriteProperties and InitProperties, or a property absent
// from the bag would come back with a different value than a new component has.
void VelOnlineCompb::ReadProperties(const platform::component::PropertyBag& bag) {
    record_file_name_ = platform::basic::cstr(bag.read("RecordFileName", Variant("")));
    mute_ = platform::basic::cbool(bag.read("Mute", Variant(false)));
    monitoring_line_ = platform::basic::cbool(bag.read("MonitoringLine", Variant(false)));
}

void VelOnlineCompb::WriteProperties(platform::component::PropertyBag& bag) const {
    bag.write("RecordFileName", Variant(record_file_name_), Variant(""));
    bag.write("Mute", Variant(mute_), Variant(false));
    bag.write("MonitoringLine", Variant(monitoring_line_), Variant(false));
}

// Segment intake: one talk segment from the line monitor.
void VelOnlineCompb::BufferReady8(int32_t& BufSize, std::vector<uint8_t>& BufData, Variant& SideFlag,
                                  int32_t& MaxVolume) {
    // BufSize is the index of the last byte, not the number of bytes: a value of 1500 means
    // elements 0 to 1500, so the array needs at least 1501.
    const int32_t n = BufSize;
    const bool tester = platform::basic::equals(SideFlag, Variant(int16_t{1})) &&
                        !programstate::FR_K4Vmain().MNU_SELmic_Checked();
    // Side 1 is the tester unless the microphone menu item is checked. Such a segment is not
    // measured or scored: the listener gets zeros, side 1, empty results and a length of 0, but
    // still the bytes.
    if (tester) {
        Label3.Caption = "Tester! ";
        trace_line(">>> LineMon Tester Rej! ");
        Variant z[6] = {int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0}};
        Variant side(int16_t{1}), msgx, emo, cog, glb, lie;
        int32_t length = 0, end_point = 0;
        SegmentDetected8(z[0], z[1], z[2], z[3], z[4], z[5], side, msgx, emo, cog, glb, lie, BufData, length,
                         end_point);
        return;
    }
    Label3.Caption = "Subject";
    Label2.Caption = "Left:" + std::to_string(n) + " Smps";

    // In test mode nothing is measured either. The listener gets fixed values, with all four
    // results at 100, but the real side, length and end point.
    if (programstate::state().SysSet.TestMode != 0) {
        trace_line(">>> LineMon No Risk Test Rej! ");
        Variant o[6] = {int16_t{1}, int16_t{1}, int16_t{1}, int16_t{1}, int16_t{1}, int16_t{1}};
        Variant side = SideFlag, msgx(int16_t{-3});
        Variant emo(int16_t{100}), cog(int16_t{100}), glb(int16_t{100}), lie(int16_t{100});
        int32_t length = n, end_point = buf_test_count_;
        SegmentDetected8(o[0], o[1], o[2], o[3], o[4], o[5], side, msgx, emo, cog, glb, lie, BufData, length,
                         end_point);
        return;
    }

    trace_line(">>> LineMon Scan TJ S:");
    // Vorn sees the segment before the plausibility test further down, so its messages change even
    // for segments that are never scored.
    if (checked(Check3)) {
        trace_line(">>> LineMon Scan TJ E:");
        // The bytes as the line monitor delivered them, without a copy.
        Variant m1, m2, m3, m4;
        VornTech1.Process8(BufSize, BufData, m1, m2, m3, platform::basic::clng(SideFlag));
        Lbl_DMSG[0].Caption = platform::basic::cstr(m1);
        Lbl_DMSG[1].Caption = platform::basic::cstr(m2);
        Lbl_DMSG[2].Caption = platform::basic::cstr(m3);
        Lbl_DMSG[3].Caption = platform::basic::cstr(m4);  // never written: ""
        trace_line(">>> LineMon Scan VORN E:");
    }

    // A byte array shorter than its length says ends the intake here.
    if (n < 0 || static_cast<size_t>(n) + 1 > BufData.size())
        platform::basic::raise(platform::basic::err::SubscriptOutOfRange);
    // The scan control reads the bytes less 128 straight from the segment; the peak is the
    // largest distance from the centre, element 0 included.
    uint8_t low = 128, high = 128;
    // Both limits start at the centre 128, so the peak cannot become negative. Bytes from 100 to
    // 190 give max(62, 28) = 62, and a byte of 0 gives the largest possible peak, 128.
    const uint8_t* bytes = BufData.data();
    for (size_t i = 0, end = static_cast<size_t>(n) + 1; i < end; ++i) {
        low = bytes[i] < low ? bytes[i] : low;
        high = bytes[i] > high ? bytes[i] : high;
    }
    int32_t peak = std::max(high - 128, 128 - low);
    // A reference parameter: the line monitor gets the peak back through it.
    MaxVolume = peak;

    // A copy, so that n stays as delivered whatever the scan does with its argument.
    int32_t size = n;
    std::vector<float> res;
    std::string spec, cog;
    ScanBuffer1.Process8(size, BufData, peak, res, spec, cog);
    // The scan returns its six values in this order. With fewer than six, at() throws and the
    // intake ends before any label changes.
    const double spt = res.at(0), spj = res.at(1), jq = res.at(2), avj = res.at(3), sos = res.at(4), lj = res.at(5);

    if (checked(Check1)) {
        PIC_W.Cls();
        // One unit across per byte and 256 down, so the raw bytes serve as heights and the centre
        // 128 runs through the middle. For n = 1500 the loop draws 1499 lines.
        PIC_W.Scale(0, 0, static_cast<float>(n), 256);
        PIC_W.ForeColor = RGB(255, 0, 0);
        for (int32_t k = 0; k + 1 < n; ++k)
            PIC_W.Line(static_cast<float>(k), BufData[static_cast<size_t>(k)], static_cast<float>(k + 1),
                       BufData[static_cast<size_t>(k) + 1]);
    }
    using platform::basic::format_number;
    lbspt.Caption = "SPT = " + format_number(spt, "0.00");
    lbspj.Caption = "SPJ = " + format_number(spj, "0.00");
    lbjq.Caption = "JQ = " + format_number(jq, "0.00");
    lbavg.Caption = "AVG = " + format_number(avj, "0.00");
    lbsos.Caption = "SOS = " + format_number(sos, "0.00");
    lblj.Caption = "LJ = " + format_number(lj, "0.00");

    // All limits are strict: n = 1200 or avj = 14 is turned down, n = 1201 can pass. sos and lj
    // are shown but not tested. A segment turned down here ends without a SegmentDetected8,
    // although the labels above already show its values.
    const bool plausible = spt > 1 && spj > 1 && jq > 1 && avj > 1 && avj < 14 && n > 1200;
    if (!plausible) return;
    ResumeNext rn;
    rn.step([&] { trace_line(">>> Getting Res8:"); });
    if (rn.last_error() != 0) return;
    // Lends the segment to segment_scored, so the event can pass on the original bytes without a
    // copy. The vector belongs to the caller, so the pointer is cleared right after the step,
    // which also happens when scoring raises an error.
    scoring_data_ = &BufData;
    scoring_length_ = n;
    rn.step([&] { scorer_.ScoreSegment8(spt, spj, jq, avj, sos, lj, 0, current_thresholds()); });
    scoring_data_ = nullptr;
    rn.step([&] { trace_line(">>> Getting Res8 Done:"); });
}

void VelOnlineCompb::trace(const std::string& text) { trace_line(text); }
void VelOnlineCompb::set_status(const std::string& caption) { Lbl_MSGx.Caption = caption; }
void VelOnlineCompb::set_state(const std::string& caption) { Label4.Caption = caption; }

void VelOnlineCompb::calibration_endded(int16_t channel) {
    Variant c(channel);
    CalibrationEndded(c);
}

// Turns a scorer result into the SegmentDetected8 event. For a Bad segment the four stress results
// stay empty Variants, so a listener must look at msgx before it uses them as numbers.
void VelOnlineCompb::segment_scored(const ScoredSegment& r) {
    Variant spt(r.spt), spj(r.spj), jq(r.jq), avg(r.avj), sos(r.sos), lj(r.lj);
    Variant side(r.channel), msgx(r.MsgX), emo, cog, glb, lie;
    switch (r.kind) {
    case ScoredSegment::Kind::Bad: break;
    case ScoredSegment::Kind::Calibrating:
    case ScoredSegment::Kind::CalibrationEnd:
        emo = Variant(r.EmoStress), cog = Variant(r.CogStress), glb = Variant(r.GlbStress);
        // The cast cuts a fraction off instead of rounding: 52.7 goes out as 52.
        lie = Variant(static_cast<int32_t>(r.LieStress));
        break;
    case ScoredSegment::Kind::Scored:
        emo = Variant(r.EmoStress), cog = Variant(r.CogStress), glb = Variant(r.GlbStress);
        // The number type inside the Variant depends on LieIsSingle, so a listener that checks the
        // type can meet a single here or the type of LieStress itself.
        lie = r.LieIsSingle ? Variant(static_cast<float>(r.LieStress)) : Variant(r.LieStress);
        break;
    }
    // Stands in when no segment is on loan, so the event has a vector to refer to in either case.
    std::vector<uint8_t> empty;
    std::vector<uint8_t>& data = scoring_data_ ? *scoring_data_ : empty;
    int32_t length = scoring_length_, end_point = buf_test_count_;
    SegmentDetected8(spt, spj, jq, avg, sos, lj, side, msgx, emo, cog, glb, lie, data, length, end_point);
}

}  // namespace live

/*
 * Builds the front panel from child controls, paints the art behind them and runs the small state
 * machine that decides what is enabled and lit. Mouse events on the labels and the two command
 * buttons lead to raise_command, which picks a command text from the button's index and
 * panel_state_ and raises FScommand. A new state comes from the host through Gotoframe, or from
 * start_pressed once the host's handler has returned; both go through enter_state. The Set_FL_
 * setters store flags that draw_dot, ring_step and the Timer1 tick turn into colours and
 * visibility. The constructor fills the control arrays first, since the other methods index them
 * without checking.
 */
#include "display/gui.h"

#include <functional>

#include "localisation/ez2_mod.h"
#include "platform/basic/resume_next.h"

namespace display {

namespace {
using platform::ui::BoxStyle;
using platform::ui::Colour;
using platform::ui::RGB;
namespace shapekind = platform::ui::shapekind;

constexpr Colour kBlack = RGB(0, 0, 0);
constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kPressed = RGB(192, 0, 0);
constexpr Colour kHover = RGB(0, 192, 0);
constexpr Colour kDotRed = RGB(233, 0, 0);
constexpr Colour kFrameBlue = RGB(125, 142, 202);
constexpr Colour kGrey = RGB(128, 128, 128);

// The start button's text of each state: entries of the text table, read straight from it.
constexpr int32_t kStartText[4] = {33, 35, 324, 324};

// Lets the flag setters take whatever the host passes: a value that is not number-like, or whose
// comparison raises an Error, counts as not equal instead of failing the call.
bool is_value(const Variant& v, int16_t n) {
    if (!v.is_number_like()) return false;
    try {
        return platform::basic::equals(v, Variant(n));
    } catch (const platform::basic::Error&) {
        return false;
    }
}

void place(platform::ui::VisualControl& c, float left, float top, float width, float height) {
    c.Move(left, top, width, height);
}

// Called from the constructor's initialiser list, because Picture3 and Picture5 must exist before
// the labels, lights and emblems are added to them. Members are initialised in the header's order,
// so the boxes have to stay declared above the parts they hold.
platform::ui::PictureBox& black_box(platform::ui::Control& parent, const char* name, float l, float t, float w,
                                    float h) {
    auto& p = parent.add<platform::ui::PictureBox>(name);
    p.BorderStyle = platform::ui::borderstyle::None;
    p.BackColor = kBlack;
    place(p, l, t, w, h);
    return p;
}

void label_look(platform::ui::Label& l, const char* caption) {
    l.Caption = caption;
    l.ForeColor = kWhite;
    l.Alignment = platform::ui::alignment::Center;
    l.BackStyle = platform::ui::backstyle::Transparent;
}

// Rings start hidden. Later enter_state, ring_step and Set_FL_HighSOS decide which of them show.
void ring(platform::ui::Shape& s, float l, float t, float w, float h, Colour fill, bool border) {
    s.Shape_ = shapekind::Circle;
    place(s, l, t, w, h);
    s.FillStyle = platform::ui::fillstyle::Solid;
    s.FillColor = fill;
    s.BorderColor = kGrey;
    // The outermost ring of each set and the black disc behind it get the grey outline; the inner
    // rings are plain fills.
    s.BorderStyle = border ? 1 : 0;
    s.Visible = false;
}
}  // namespace

// The order of the body matters: array elements are added before anything indexes them, size
// handlers are connected after the design size is set, and ReSize1 is created once the parts stand
// at their design places.
GUI::GUI(std::string name)
    : VisualControl(std::move(name)),
      DrawSurface(static_cast<VisualControl&>(*this)),
      Image1(add<platform::ui::Image>("Image1")),
      Image2(add<platform::ui::Image>("Image2")),
      Picture3(black_box(*this, "Picture3", 1890, 210, 7305, 945)),
      Picture4(black_box(*this, "Picture4", 9240, 210, 735, 945)),
      Picture5(black_box(*this, "Picture5", 10050, 180, 1125, 975)),
      Picture6(black_box(*this, "Picture6", 1980, 7260, 9225, 495)),
      SHP_BG(add<platform::ui::Shape>("SHP_BG")),
      Command6(add<platform::ui::CommandButton>("Command6")),
      Shape2(add<platform::ui::Shape>("Shape2")),
      Label2(Picture3.add<platform::ui::Label>("Label2")),
      Label3(Picture3.add<platform::ui::Label>("Label3")),
      Lights1(Picture3.add<Lights>("Lights1")),
      FL_Logo(Picture5.add<Emblem>("FL_Logo", Emblem::Art::Logo)),
      FL_Head(Picture5.add<Emblem>("FL_Head", Emblem::Art::Head)),
      FL_Folder(Picture5.add<Emblem>("FL_Folder", Emblem::Art::Folder)),
      Timer1(add<platform::ui::Timer>("Timer1")),
      Timer2(add<platform::ui::Timer>("Timer2")) {
    // No size handler is connected yet, so these two lines draw nothing. The first drawing is the
    // explicit call at the end of the constructor.
    Width = kDesignWidth;
    Height = kDesignHeight;

    place(Image1, 30, 30, 11520, 7935);
    Image1.Stretch = true;
    place(Image2, 360, 6600, 1215, 720);
    Image2.Stretch = true;

    // Index 10 surrounds the small picture and the exit button below it: it reaches from 300 to
    // 1635 across and from 6540 to 7665 down, while Image2 ends at 1575 and 7320, Command6 at 1545
    // and 7575. Indexes 0 to 9 are the button frames added further down.
    auto& frame10 = BTSHP.add(10);
    frame10.Shape_ = shapekind::RoundedRectangle;
    place(frame10, 300, 6540, 1335, 1125);
    frame10.BorderColor = kFrameBlue;
    frame10.BorderWidth = 3;

    // This element lies on the panel itself. The other elements of Shape1 are created inside
    // Picture3 by build_indicator_strip, so their coordinates count from that box.
    auto& top_frame = Shape1.add(2);
    top_frame.Shape_ = shapekind::RoundedRectangle;
    place(top_frame, 1860, 150, 9435, 1125);
    top_frame.BorderColor = kFrameBlue;
    top_frame.BorderWidth = 2;
    top_frame.FillStyle = platform::ui::fillstyle::Solid;
    top_frame.FillColor = RGB(64, 64, 64);

    Picture5.Enabled = false;

    SHP_BG.Shape_ = shapekind::RoundedSquare;
    place(SHP_BG, 375, 300, 1215, 1065);
    SHP_BG.BorderColor = RGB(0, 64, 0);
    SHP_BG.BorderWidth = 3;
    SHP_BG.FillStyle = platform::ui::fillstyle::Solid;
    SHP_BG.FillColor = RGB(0, 128, 0);
    SHP_BG.Visible = false;

    auto& start = Command2.add(0);
    start.Style = 1;
    place(start, 570, 450, 825, 795);
    start.BackColor = RGB(135, 194, 187);
    start.set_font({"MS Sans Serif", 8.25f, true, false, false});
    start.Caption = " START TEST";
    start.Visible = false;
    // Goes to start_pressed and not straight to raise_command, because this button also moves the
    // panel to its next state. Label 0 takes the same way.
    start.Click.connect([this] { start_pressed(); });

    Command6.Style = 1;
    place(Command6, 420, 7320, 1125, 255);
    Command6.BackColor = RGB(255, 0, 0);
    Command6.Caption = "";
    // Index 10 has no label; it is the exit case of raise_command.
    Command6.Click.connect([this] { raise_command(10); });

    build_buttons();

    Shape2.Shape_ = shapekind::Circle;
    place(Shape2, 4020, 1590, 255, 285);
    Shape2.BorderColor = kGrey;
    Shape2.BorderWidth = 3;
    Shape2.FillStyle = platform::ui::fillstyle::Solid;
    Shape2.FillColor = kBlack;
    Shape2.Visible = false;

    auto& note = Label9.add(5);
    place(note, 3930, 1500, 5325, 525);
    note.set_font({"Arial", 18.0f, true, true, false});
    label_look(note, "Voice analysis ready");

    // Two rows of five: index 7 is column 2 of row 1, so it lands at left 300 + 2200 = 2500 and
    // top 8010 + 400 = 8410. At design size both rows lie below the panel's height of 7980.
    // show_all_buttons switches each frame together with the label of the same index.
    for (int16_t i = 0; i <= 9; ++i) {
        auto& f = BTSHP.add(i);
        f.Shape_ = shapekind::RoundedRectangle;
        place(f, 300 + 1100.0f * float(i % 5), 8010 + 400.0f * float(i / 5), 1000, 345);
        f.Visible = false;
    }

    build_indicator_strip();

    // Stopped before an interval is given, so that nothing starts at creation.
    Timer1.Enabled = false;
    Timer1.Interval = 1000;
    Timer1.Tick.connect([this] { tick(); });
    Timer2.Enabled = false;
    Timer2.Interval = 300;
    // "-1" stands for no hovered label; label_move and end_hover keep the tag up to date.
    Timer2.Tag = "-1";

    // Image1 covers nearly the whole panel, so a pointer that leaves a label lands on it, and this
    // move serves as the label's leave event.
    Image1.MouseMove.connect([this](int16_t&, int16_t&, float&, float&) { end_hover(); });
    // The drawing surface must learn the new size before the art is drawn on it. The handler is
    // connected to Width and Height separately, so a change of both redraws twice.
    auto resized = [this] {
        surface_resized();
        draw_art();
    };
    Width.on_after(resized);
    Height.on_after(resized);

    // Back to front as designed.
    for (platform::ui::VisualControl* c :
         std::initializer_list<platform::ui::VisualControl*>{&Image1, &Image2, &frame10, &top_frame, &Picture3, &Picture4,
                                                             &Picture5, &Picture6, &SHP_BG, &start, &Command6})
        c->ZOrder(0);
    // Each ZOrder(0) puts its part in front of those raised before, so these calls read from back
    // to front.
    for (int16_t i = 0; i <= 9; ++i) Label1(i).ZOrder(0);
    Shape2.ZOrder(0);
    // The note comes last because it overlaps its neighbours: it spans 3930 to 9255, over the dot
    // at 4020 and the left part of the Source button, which begins at 8310.
    note.ZOrder(0);

    resize_ = &add<platform::ui::ReSize>(*this, "ReSize1");
    surface_resized();
    draw_art();
}

// resize_ needs no null check: the constructor always sets it, and a constructor that throws never
// leads to this destructor.
GUI::~GUI() {
    // Ending: the panel's parts stop following its size.
    resize_->Enabled = false;
}

// The row number is the button's identity elsewhere too: the cases of raise_command, the enabled
// lists of enter_state and the targets of SetVariable rely on it. Reordering the table means
// changing those as well.
void GUI::build_buttons() {
    struct Design {
        const char* caption;
        float left, top, width, height;
    };
    static constexpr Design kButtons[10] = {
        {"Start Test", 300, 8280, 975, 735}, {"Database", 390, 2130, 1215, 345}, {"Basic", 390, 2832, 1215, 345},
        {"Advanced", 390, 3534, 1215, 345},  {"Issues", 390, 4236, 1215, 345},   {"Notes", 390, 4938, 1215, 345},
        {"Save Test", 390, 5640, 1215, 345}, {"Recording", 1890, 1590, 2025, 345}, {"Source", 8310, 1590, 1215, 315},
        {"Mode", 9720, 1590, 1215, 345},
    };
    for (int16_t i = 0; i <= 9; ++i) {
        auto& b = Label1.add(i);
        const Design& d = kButtons[i];
        place(b, d.left, d.top, d.width, d.height);
        if (i == 0)
            b.set_font({"Arial", 12.0f, true, false, false});
        else
            b.set_font({"Arial", 11.25f, true, false, true});
        label_look(b, d.caption);
        b.Visible = false;
        // Holds until the first enter_state, which sets Enabled of labels 1 to 9 from the state's
        // list. The constructor itself does not call enter_state.
        if (i == 2) b.Enabled = false;
        // The index is captured by value, since the loop variable is gone when the mouse events
        // arrive. The command goes out on mouse up, not on mouse down.
        b.MouseDown.connect([this, i](int16_t&, int16_t&, float&, float&) { label_down(i); });
        b.MouseMove.connect([this, i](int16_t&, int16_t&, float&, float&) { label_move(i); });
        b.MouseUp.connect([this, i](int16_t&, int16_t&, float&, float&) { label_up(i); });
    }
}

// Indexes 3, 4 and 5 are the left rings over disc 14, and 6, 7 and 8 the right ones over disc 15.
// The left rings share one centre line across: 0 + 1065/2, 120 + 825/2 and 270 + 525/2 all give
// 532.5.
void GUI::build_indicator_strip() {
    ring(Shape1.add(14, Picture3), 0, 0, 1065, 915, kBlack, true);
    ring(Shape1.add(3, Picture3), 0, 0, 1065, 915, RGB(128, 0, 0), true);
    ring(Shape1.add(4, Picture3), 120, 90, 825, 735, RGB(192, 0, 0), false);
    ring(Shape1.add(5, Picture3), 270, 180, 525, 525, RGB(223, 81, 105), false);
    ring(Shape1.add(15, Picture3), 6270, 0, 1035, 915, kBlack, true);
    ring(Shape1.add(6, Picture3), 6240, 0, 1065, 915, RGB(209, 122, 68), true);
    ring(Shape1.add(7, Picture3), 6360, 90, 855, 735, RGB(226, 151, 75), false);
    ring(Shape1.add(8, Picture3), 6510, 180, 555, 555, RGB(233, 172, 112), false);

    const platform::ui::FontSpec caption_font{"MS Sans Serif", 8.25f, true, false, false};
    place(Label2, 120, 270, 795, 525);
    Label2.set_font(caption_font);
    label_look(Label2, "General Stress");
    Label2.Visible = false;
    place(Label3, 6450, 270, 735, 555);
    Label3.set_font(caption_font);
    label_look(Label3, "High SOS");
    Label3.Visible = false;
    place(Lights1, 1410, 600, 4605, 465);

    // Discs behind rings, rings from the outer one in, captions on top.
    for (int16_t i : {14, 3, 4, 5}) Shape1(i).ZOrder(0);
    Label2.ZOrder(0);
    Lights1.ZOrder(0);
    for (int16_t i : {15, 6, 7, 8}) Shape1(i).ZOrder(0);
    Label3.ZOrder(0);

    place(FL_Logo, -60, -30, 1275, 1095);
    place(FL_Head, 90, 90, 945, 855);
    place(FL_Folder, 60, 60, 1035, 885);
}

// Starts from a cleared surface, so it can be repeated at each size change without traces of the
// previous drawing.
void GUI::draw_art() {
    // Drawn in design twips and stretched to the panel's present size.
    const float fx = Width() / kDesignWidth, fy = Height() / kDesignHeight;
    // Takes design coordinates and scales both corners. On a panel 5745 wide fx is 0.5, and the
    // column from 180 to 1800 is drawn from 90 to 900.
    auto box = [&](float l, float t, float r, float b, Colour c, BoxStyle style) {
        Line(l * fx, t * fy, r * fx, b * fy, c, style);
    };
    // Assigned only when it differs, so a redraw does not set the property again for nothing.
    if (BackColor() != RGB(18, 24, 40)) BackColor = RGB(18, 24, 40);
    Cls();
    // Fills are drawn as filled boxes; a frame box must not fill what it frames.
    FillStyle = platform::ui::fillstyle::Transparent;
    // The panel: a dark steel face with a lighter command column and two bevelled bands.
    box(180, 1500, 1800, 6420, RGB(34, 44, 72), BoxStyle::Filled);
    box(180, 1500, 1800, 6420, kFrameBlue, BoxStyle::Box);
    box(1800, 1460, 11400, 2040, RGB(30, 38, 62), BoxStyle::Filled);
    box(1860, 7140, 11300, 7860, RGB(30, 38, 62), BoxStyle::Filled);
    DrawWidth = 2;
    // Both ends share the same y, and without a box style the call draws a plain line.
    for (float y : {2070.0f, 7110.0f}) box(1800, y, 11400, y, kFrameBlue, BoxStyle::None);

    // The small picture: a voice trace on a dark screen.
    const float l = 360, t = 6600, w = 1215, h = 720;
    box(l, t, l + w, t + h, RGB(0, 24, 16), BoxStyle::Filled);
    // Heights in percent of the screen, counted from its top: 24 gives y = 6600 + 24 * 720 / 100 =
    // 6772.8. The loop below and its divisor both use 14, the number of entries, so the last point
    // falls on the right edge at 1575. Changing the table means changing both.
    constexpr float kTrace[] = {50, 40, 62, 24, 76, 30, 70, 46, 54, 50, 44, 58, 38, 50};
    float x0 = l, y0 = t + h / 2;
    for (int i = 0; i < 14; ++i) {
        const float x1 = l + float(i + 1) * w / 14.0f, y1 = t + kTrace[i] * h / 100.0f;
        box(x0, y0, x1, y1, RGB(0, 220, 60), BoxStyle::None);
        x0 = x1;
        y0 = y1;
    }
    // The width stays with the surface, and the next redraw frames the command column before it
    // sets a width of its own.
    DrawWidth = 1;
}

// Walks the whole tree of children, also below parts whose own font is left alone, so labels
// inside picture boxes are reached. The kind text is what makes the cast valid. A control that
// refuses the font is skipped and the walk goes on.
void GUI::SetFont(const std::string& NewFont) {
    platform::basic::ResumeNext rn;
    std::function<void(platform::ui::Control&)> visit = [&](platform::ui::Control& c) {
        for (platform::ui::Control* child : c.children()) {
            const std::string k = child->kind();
            if (k == "Label" || k == "CommandButton" || k == "PictureBox") {
                auto* v = static_cast<platform::ui::VisualControl*>(child);
                rn.step([&] { v->FontName = NewFont; });
            }
            visit(*child);
        }
    };
    visit(*this);
}

// Names are compared exactly, including case, and an unknown name changes nothing. Two names,
// Txt_PrepIssues and txt_Idisplay, lead to the same Issues label. NewValue is converted only on a
// match, and a conversion error reaches the caller.
void GUI::SetVariable(const std::string& Var, const Variant& NewValue) {
    struct Target {
        const char* name;
        platform::ui::Label* label;
    };
    const Target targets[] = {
        {"Txt_PrepIssues", &Label1(4)}, {"txt_DataBase", &Label1(1)},  {"txt_SetSource", &Label1(8)},
        {"txt_SetMode", &Label1(9)},    {"txt_Bdisplay", &Label1(2)},  {"txt_Adisplay", &Label1(3)},
        {"txt_Idisplay", &Label1(4)},   {"txt_NotesMode", &Label1(5)}, {"txt_GenStress", &Label2},
        {"txt_HighSOS", &Label3},       {"txt_SaveTest", &Label1(6)},  {"BTN_Recording", &Label1(7)},
    };
    for (const Target& t : targets)
        if (Var == t.name) t.label->Caption = platform::basic::cstr(NewValue);
}

// An error raised by the meter for this frame is skipped and does not reach the host.
void GUI::tellTargetLights(int32_t frame) {
    platform::basic::ResumeNext rn;
    rn.step([&] { Lights1.Gotoframe(frame); });
}

// The count goes up before the state is entered, and also when the host sets the state the panel
// is already in. A negative number changes no state but still shows the buttons, 4 hides four
// labels and leaves their frames and the state alone, and numbers above 5 do nothing.
void GUI::Gotoframe(int32_t FrameNo) {
    if (FrameNo >= 0 && FrameNo <= 3) {
        ++host_states_;
        enter_state(FrameNo);
    } else if (FrameNo == 4) {
        for (int16_t i : {2, 3, 4, 5}) Label1(i).Visible = false;
    }
    if (FrameNo == 5)
        show_all_buttons(false);
    else if (FrameNo < 4)
        show_all_buttons(true);
}

// Changes visibility only: what is enabled still follows from the last state entered.
void GUI::show_all_buttons(bool show) {
    for (int16_t i = 0; i <= 9; ++i) {
        Label1(i).Visible = show;
        BTSHP(i).Visible = show;
    }
    Command2(0).Visible = show;
    Shape2.Visible = show;
    // Switched on together with the buttons but left standing when they are hidden.
    if (show) SHP_BG.Visible = true;
}

void GUI::EULANoteVisible(bool NewVisi, const std::string& Caption) {
    // An empty caption keeps the present text, so the note can be shown or hidden without
    // repeating it.
    if (!Caption.empty()) Label9(5).Caption = Caption;
    Label9(5).Visible = NewVisi;
}

// The one place that writes panel_state_. The state indexes two tables of four entries unchecked,
// so it must be 0 to 3: Gotoframe tests the range and start_pressed passes constants.
void GUI::enter_state(int32_t state) {
    struct Look {
        Colour ring1;
        bool rings_hidden;
        bool indicators;
        std::initializer_list<int16_t> enabled;
        bool logo, head, folder;
    };
    // The lists name the labels from 1 to 9 that are enabled; those left out are disabled. Label 0
    // is in no list because the loop that applies them begins at 1.
    static const Look kLooks[4] = {
        {RGB(0, 64, 0), false, false, {1, 4, 7, 8, 9}, true, false, false},
        {RGB(64, 0, 0), false, true, {2, 3, 4, 5, 8}, false, false, false},
        {RGB(0, 0, 64), true, false, {2, 3, 4, 5, 6}, false, true, false},
        {RGB(0, 0, 64), false, false, {2, 3, 4, 5}, false, false, true},
    };
    const Look& look = kLooks[state];
    // Set before draw_dot, which chooses between the two recording flags by the state.
    panel_state_ = state;
    Timer1.Enabled = state == panelstate::Testing;
    draw_dot();
    Command2(0).Caption = localisation::ez2_mod().LocTable[kStartText[state]].ShownText;
    Shape1(3).FillColor = look.ring1;
    // The ended state switches both ring sets off. In the others the rings keep their visibility
    // until ring_step or Set_FL_HighSOS changes it.
    if (look.rings_hidden)
        for (int16_t i = 3; i <= 8; ++i) Shape1(i).Visible = false;
    for (int16_t i : {14, 15}) {
        Shape1(i).Visible = look.indicators;
        if (look.indicators) Shape1(i).FillColor = kBlack;
    }
    Label2.Visible = look.indicators;
    Label3.Visible = look.indicators;
    for (int16_t i = 1; i <= 9; ++i) {
        bool on = false;
        for (int16_t e : look.enabled) on = on || e == i;
        Label1(i).Enabled = on;
    }
    FL_Logo.Visible = look.logo;
    FL_Head.Visible = look.head;
    FL_Folder.Visible = look.folder;
    if (look.folder) FL_Folder.ZOrder(0);
    Lights1.Visible = look.indicators;
    // A test begins with the meter at frame 0, whatever the previous one left.
    if (look.indicators) Lights1.Gotoframe(0);
}

void GUI::start_pressed() {
    // A count is compared and not the state, because the host may set the same state again. If a
    // start fails in Ready and the handler calls Gotoframe(0), panel_state_ is still 0 but the
    // count has grown by one, so the panel does not go on to Testing.
    const uint64_t host_states = host_states_;
    raise_command(0);
    // The host may have set the panel to the real state from its handler (a start that
    // failed, a test that had already ended): that state stands.
    if (host_states_ != host_states) return;
    switch (panel_state_) {
    case panelstate::Ready: enter_state(panelstate::Testing); break;
    case panelstate::Testing: enter_state(panelstate::Ended); break;
    // Ended and folder both return to ready, in step with the RESET that raise_command sends for
    // them.
    default: enter_state(panelstate::Ready); break;
    }
}

// Reads the state as it is before the step of start_pressed: a press in Ready sends STARTTEST, and
// Testing is entered afterwards. An index without a case returns before anything is raised.
void GUI::raise_command(int16_t index) {
    const bool ready = panel_state_ == panelstate::Ready;
    // The event takes its arguments by reference, so they need to be named variables. Whatever a
    // handler writes into them is dropped on return.
    std::string command, args;
    switch (index) {
    case 0:
        command = ready ? "STARTTEST" : panel_state_ == panelstate::Testing ? "ENDTEST" : "RESET";
        break;
    case 1: command = "DB"; break;
    // Labels 2 to 5 choose displays numbered one lower than their index, so label 3 sends "2".
    // Label 2 sends "1" during a test and "R" otherwise, and label 4 asks for the preparation of
    // issues while the panel is ready.
    case 2:
        command = "DISP";
        args = panel_state_ == panelstate::Testing ? "1" : "R";
        break;
    case 3:
        command = "DISP";
        args = "2";
        break;
    case 4:
        command = ready ? "ISSUES" : "DISP";
        args = ready ? "Prepare" : "3";
        break;
    case 5:
        command = "DISP";
        args = "4";
        break;
    case 6: command = "SAVETEST"; break;
    case 7: command = "RECMODE"; break;
    case 8: command = "SETSOURCE"; break;
    case 9: command = "SETMODE"; break;
    case 10: command = "EXIT"; break;
    default: return;
    }
    FScommand(command, args);
}

void GUI::label_down(int16_t index) { Label1(index).ForeColor = kPressed; }

// The pointer can pass from one label to the next without touching Image1, so the earlier label is
// reset here as well. With the tag at "3" and a move over label 5, label 3 turns white, label 5
// turns green and the tag becomes "5".
void GUI::label_move(int16_t index) {
    const std::string hover = Timer2.Tag();
    if (hover != "-1" && hover != std::to_string(index)) {
        const int16_t earlier = platform::basic::cint(Variant(hover));
        if (Label1.exists(earlier)) Label1(earlier).ForeColor = kWhite;
    }
    Label1(index).ForeColor = kHover;
    Timer2.Tag = std::to_string(index);
}

void GUI::label_up(int16_t index) {
    // The colour is set first because the command runs the host's handler before it returns.
    Label1(index).ForeColor = kHover;
    if (index == 0)
        start_pressed();
    else
        raise_command(index);
}

void GUI::end_hover() {
    const std::string hover = Timer2.Tag();
    // Image1 reports every move of the pointer, and mostly there is no hover to end.
    if (hover == "-1") return;
    const int16_t earlier = platform::basic::cint(Variant(hover));
    if (Label1.exists(earlier)) Label1(earlier).ForeColor = kWhite;
    Timer2.Tag = "-1";
}

// During a test the new flag is stored without affecting the dot, which then depends on
// recording_written_. It shows when the next state is entered.
void GUI::Set_FL_Recording(const Variant& NewFL) {
    recording_flag_ = NewFL;
    draw_dot();
}

void GUI::set_recording_written(bool written) {
    recording_written_ = written;
    // Redrawn at once: when writing stops during a test the dot turns black, and tick no longer
    // toggles it.
    draw_dot();
}

void GUI::draw_dot() {
    // A dot frozen in its blink phase would show the opposite of what the next test does.
    const bool red = panel_state_ == panelstate::Testing ? recording_written_ : is_value(recording_flag_, 1);
    Shape2.FillColor = red ? kDotRed : kBlack;
}

// Only a value equal to 1 shows the right-hand rings, and it shows the three together; anything
// else hides them.
void GUI::Set_FL_HighSOS(const Variant& NewFL) {
    high_sos_flag_ = NewFL;
    const bool on = is_value(NewFL, 1);
    for (int16_t i : {6, 7, 8}) Shape1(i).Visible = on;
}

// Performs the first step at once, so the rings respond even while Timer1 is stopped. Afterwards
// GenStressStep returns the step that comes next, not the value passed in.
void GUI::Set_FL_GENSTRESS(const Variant& NewFL) {
    gen_stress_step_ = NewFL;
    ring_step();
}

// Shows the left rings up to the current step and stores the following one. From 2, rings 3 and 4
// show and 3 is stored; the next call adds ring 5 and stores 1, and the cycle repeats. Step 0
// hides the three rings and stays 0. A value that is none of 0 to 3 leaves rings and step
// untouched.
void GUI::ring_step() {
    int16_t step = -1;
    for (int16_t n : {0, 1, 2, 3})
        if (is_value(gen_stress_step_, n)) step = n;
    if (step < 0) return;
    Shape1(3).Visible = step >= 1;
    Shape1(4).Visible = step >= 2;
    Shape1(5).Visible = step >= 3;
    if (step > 0) gen_stress_step_ = Variant(int16_t(step == 3 ? 1 : step + 1));
}

void GUI::tick() {
    // The present colour serves as the blink phase, so no separate flag is kept.
    if (recording_written_) Shape2.FillColor = Shape2.FillColor() == kBlack ? kDotRed : kBlack;
    ring_step();
}

}  // namespace display

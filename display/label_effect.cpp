/*
 * Shows a text on a coloured band and animates it by flashing, by letters flying in, by dissolving
 * it under dots or by scrolling. A Show_ method prepares the labels and counters, starts Timer1
 * and puts the effect's name in cur_action_; tick then runs the block for that name until the
 * effect ends, which clears the name and stops the timer. The Show_ methods, Clear and the Caption
 * setter also raise takeover_, by which a flight that pumps messages in the middle of a tick
 * notices that it has been replaced.
 */
#include "display/label_effect.h"

#include <cmath>

#include "display/font_object.h"
#include "display/utf8_text.h"
#include "platform/basic/random.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/rounding.h"
#include "platform/component/property_bag.h"
#include "platform/ui/event_loop.h"

namespace display {

namespace {
using platform::basic::cbool;
using platform::basic::clng;
using platform::basic::cint;
using platform::basic::csng;
using platform::basic::cstr;
using platform::ui::RGB;

constexpr Colour kBandColour = RGB(64, 64, 64);
// Callers see these names through CurAction and WriteProperties stores them, so their spelling has
// to stay as it is.
const char* const kFlash = "FLASH";
const char* const kShoot = "SHOOT";
const char* const kDisolve = "DISOLVE";
const char* const kScroll = "SCROLL";
}  // namespace

// The properties are pairs of functions over the parts and hold no copies, apart from
// right_to_left_ and cur_action_. Font and text colour are read from Label1 but written to both
// labels and the band, because each of the three draws text in some effect.
LabelEffect::LabelEffect(std::string name)
    : VisualControl(std::move(name)),
      Picture1(add<platform::ui::PictureBox>("Picture1")),
      // The labels lie on the band, inside it.
      Label1(Picture1.add<platform::ui::Label>("Label1")),
      Label2(Picture1.add<platform::ui::Label>("Label2")),
      Timer1(add<platform::ui::Timer>("Timer1")),
      AutoRedraw([this] { return Picture1.AutoRedraw(); },
                 [this](const bool& v) {
                     Picture1.AutoRedraw = v;
                     PropertyChanged("AutoRedraw");
                 }),
      AutoSize([this] { return Label1.AutoSize(); },
               [this](const bool& v) {
                   Label1.AutoSize = v;
                   PropertyChanged("AutoSize");
               }),
      Caption([this] { return Label1.Caption(); },
              [this](const std::string& v) {
                  // A new caption ends the running effect: a flight in progress sees the changed
                  // count, and with the name cleared tick finds no block to run even if Timer1 is
                  // still going. The label is shown again because a flash or a dissolve may have
                  // left it hidden.
                  ++takeover_;
                  Label1.Caption = v;
                  Picture1.Cls();
                  Label1.Visible = true;
                  cur_action_.clear();
                  PropertyChanged("Caption");
              }),
      CurrentX([this] { return Picture1.CurrentX(); },
               [this](const float& v) {
                   Picture1.CurrentX = v;
                   PropertyChanged("CurrentX");
               }),
      CurrentY([this] { return Picture1.CurrentY(); },
               [this](const float& v) {
                   Picture1.CurrentY = v;
                   PropertyChanged("CurrentY");
               }),
      FillColor([this] { return Picture1.FillColor(); },
                [this](const Colour& v) {
                    Picture1.FillColor = v;
                    PropertyChanged("FillColor");
                }),
      Font([this] { return Label1.font(); },
           [this](const FontSpec& f) {
               set_font_parts(f);
               PropertyChanged("Font");
           }),
      FontBold([this] { return Label1.FontBold(); },
               [this](const bool& v) {
                   Label1.FontBold = v;
                   Label2.FontBold = v;
                   Picture1.FontBold = v;
                   PropertyChanged("FontBold");
               }),
      FontItalic([this] { return Label1.FontItalic(); },
                 [this](const bool& v) {
                     Label1.FontItalic = v;
                     Label2.FontItalic = v;
                     Picture1.FontItalic = v;
                     PropertyChanged("FontItalic");
                 }),
      FONTname([this] { return Label1.FontName(); },
               [this](const std::string& v) {
                   Label1.FontName = v;
                   Label2.FontName = v;
                   Picture1.FontName = v;
                   PropertyChanged("FontName");
               }),
      FONTsize([this] { return Label1.FontSize(); },
               [this](const float& v) {
                   Label1.FontSize = v;
                   Label2.FontSize = v;
                   Picture1.FontSize = v;
                   PropertyChanged("FontSize");
               }),
      ForeColor([this] { return Label1.ForeColor(); },
                [this](const Colour& v) {
                    Label1.ForeColor = v;
                    Label2.ForeColor = v;
                    Picture1.ForeColor = v;
                    PropertyChanged("ForeColor");
                }),
      RightToLeft([this] { return right_to_left_; },
                  [this](const bool& v) {
                      right_to_left_ = v;
                      PropertyChanged("RightToLeft");
                  }),
      ToolTipText([this] { return Label1.ToolTipText(); },
                  [this](const std::string& v) {
                      Label1.ToolTipText = v;
                      Picture1.ToolTipText = v;
                      PropertyChanged("ToolTipText");
                  }),
      BackColor([this] { return Picture1.BackColor(); },
                [this](const Colour& v) {
                    Picture1.BackColor = v;
                    Label1.BackColor = v;
                    Label2.BackColor = v;
                    VisualControl::BackColor = v;  // what a view paints behind the parts
                    PropertyChanged("BackColor");
                }),
      Alignment([this] { return Label1.Alignment(); },
                [this](const int16_t& v) {
                    Label1.Alignment = v;
                    PropertyChanged("Alignment");
                }),
      CurAction([this] { return cur_action_; },
                [this](const std::string&) { check_settable(platform::component::Access::ReadOnly); }) {
    // Design values of the parts.
    Picture1.BorderStyle = platform::ui::borderstyle::None;
    Picture1.BackColor = kBandColour;
    Label1.BackStyle = platform::ui::backstyle::Transparent;
    Label1.Alignment = platform::ui::alignment::Center;
    Label1.FontSize = 14.0f;
    Label2.BackStyle = platform::ui::backstyle::Transparent;
    // Holds a single flying character, so it takes its width from that.
    Label2.AutoSize = true;
    Label2.Visible = false;
    Label2.FontSize = 14.0f;
    Label1.BackColor = kBandColour;
    Label2.BackColor = kBandColour;
    VisualControl::BackColor = kBandColour;
    Timer1.Interval = 0;

    // The label covers the band or is hidden, depending on the effect, so clicks on either are
    // passed on as clicks on the strip.
    Label1.Click.connect([this] { Click(); });
    Picture1.Click.connect([this] { Click(); });
    Label1.DblClick.connect([this] { DblClick(); });
    Picture1.DblClick.connect([this] { DblClick(); });
    Timer1.Tick.connect([this] { tick(); });

    Width.on_after([this] { layout(); });
    Height.on_after([this] { layout(); });
    Enabled.on_after([this] { PropertyChanged("Enabled"); });
    // The size handlers have only just been connected, so the starting size needs this call.
    layout();
}

// tick and shoot_block hold weak references to alive_. Once it is gone they know that the strip
// was destroyed while they were pumping messages.
LabelEffect::~LabelEffect() { alive_.reset(); }

// Also puts Label1 back at the left edge in full width, so a resize during a scroll moves the text
// back. Label2 waits at 80 percent of the width: 4000 on a band of 5000.
void LabelEffect::layout() {
    Picture1.Move(0, 0, Width(), Height());
    Label1.Move(0, 0, W(), H());
    Label2.Left = W() / 100 * 80;
    Label2.Top = 0;
    Label2.Height = H();
    reset_label1_place();
}

// Uses the label's present height: a label 400 high on a band of 600 gets a top of 100, and one as
// high as the band gets 0.
void LabelEffect::centre_label1() { Label1.Top = (H() - Label1.Height()) / 2; }

// AutoSize is off while the width is set, because a label that sizes itself would take its width
// from the text again. The earlier setting is put back at the end.
void LabelEffect::reset_label1_place() {
    const bool auto_size = Label1.AutoSize();
    Label1.AutoSize = false;
    Label1.Left = 0;
    Label1.Width = W();
    Label1.AutoSize = auto_size;
}

void LabelEffect::start_timer(int32_t interval) {
    Timer1.Interval = interval;
    Timer1.Enabled = true;
}

void LabelEffect::Cls() { Picture1.Cls(); }

// The text starts visible, so the first tick hides it. FlashTimes counts how often it disappears,
// as flash_block shows.
Variant LabelEffect::Show_Flash(const std::string& text, int16_t FlashTimes, int32_t Interval) {
    ++takeover_;
    Picture1.Cls();
    centre_label1();
    Label2.Top = Label1.Top();
    Picture1.ForeColor = Label1.ForeColor();
    start_timer(Interval);
    Label1.Caption = text;
    Label1.Visible = true;
    Label2.Visible = false;
    eff_speed_ = 0;
    eff_times_ = FlashTimes;
    eff_count_ = 0;
    cur_action_ = kFlash;
    return {};
}

// Label1 collects the characters that have landed and Label2 carries the one in flight, which is
// why Label1 starts empty and Label2 takes over its font name and colours. shoot_text_ keeps the
// full text to compare with.
Variant LabelEffect::Show_Shoot(const std::string& text, int32_t Interval) {
    ++takeover_;
    Picture1.Cls();
    centre_label1();
    Picture1.ForeColor = Label1.ForeColor();
    start_timer(Interval);
    Label1.Caption = "";
    Label2.Visible = true;
    Label2.Caption = "";
    Label2.FontName = Label1.FontName();
    Label2.ForeColor = Label1.ForeColor();
    Label2.BackColor = Label1.BackColor();
    shoot_text_ = text;
    Label1.Visible = true;
    eff_speed_ = 0;
    eff_count_ = 0;
    cur_action_ = kShoot;
    // Nothing to reveal: the effect is over at once (an empty text would otherwise hold
    // the strip for ever, and a caller waiting for it would never go on).
    if (text.empty()) end_shoot();
    return {};
}

// The text is printed on the band itself and both labels are hidden, since dots drawn on the band
// could not cover a label lying over it.
Variant LabelEffect::Show_Disolve(const std::string& text, int16_t DisolveSpeed) {
    ++takeover_;
    Picture1.Cls();
    Picture1.ForeColor = Label1.ForeColor();
    // Centres by the measured text: 1000 wide on a band of 5000 starts at 2000. A text wider than
    // the band gets a negative start and is cut off at both sides.
    Picture1.CurrentX = float(platform::basic::int_div(W() - Picture1.TextWidth(text), 2));
    Picture1.CurrentY = float(platform::basic::int_div(H() - Picture1.TextHeight(text), 2));
    Picture1.Print(text);
    start_timer(100);
    Label1.Visible = false;
    Label2.Visible = false;
    eff_times_ = 0;
    eff_count_ = 0;
    // A higher speed works twice: more dots in each tick and fewer ticks before the end.
    eff_speed_ = DisolveSpeed;
    cur_action_ = kDisolve;
    return {};
}

Variant LabelEffect::Show_Scroll(const std::string& text, int16_t Speed, int16_t Times) {
    ++takeover_;
    centre_label1();
    Label2.Visible = false;
    Picture1.Cls();
    start_timer(100);
    // Starts just beyond the right edge, so the text is out of sight until the first ticks bring
    // it in.
    Label1.Left = W();
    Label1.Caption = text;
    Label1.Visible = true;
    eff_speed_ = Speed;
    eff_times_ = Times;
    eff_count_ = 0;
    Picture1.ForeColor = Label1.ForeColor();
    cur_action_ = kScroll;
    // A text that does not move never leaves the band: over at once instead of never.
    if (Speed <= 0) end_scroll();
    return {};
}

// Ends whatever runs and leaves an empty band. Unlike the Caption setter it also stops the timer
// and puts Label1 back in its place, which a scroll may have moved.
Variant LabelEffect::Clear() {
    ++takeover_;
    Picture1.Cls();
    reset_label1_place();
    Label1.Caption = "";
    Label2.Caption = "";
    Label2.Visible = false;
    Timer1.Enabled = false;
    cur_action_.clear();
    shoot_text_.clear();
    return {};
}

// Changes text and colour without ending the effect, as neither the name nor takeover_ is touched.
// The colour is a 16-bit number, so values above 32767, white among them, cannot be passed.
void LabelEffect::Stady_Caption(const std::string& text, int16_t colour) {
    Label1.Caption = text;
    Label1.ForeColor = Colour(colour);
}

// The revealed text does not stay: the band ends up blank. A caller can tell the end by CurAction
// being empty.
void LabelEffect::end_shoot() {
    Timer1.Enabled = false;
    cur_action_.clear();
    shoot_text_.clear();
    Label2.Visible = false;
    shoot_hold_ = 0;
    Label1.Caption = "";
}

// The label stands beyond the left edge after a pass, so it is put back for the next caption.
void LabelEffect::end_scroll() {
    cur_action_.clear();
    reset_label1_place();
    Timer1.Enabled = false;
    Label1.Caption = "";
}

void LabelEffect::tick() {
    // A tick that pumps messages in its flight does not start another tick meanwhile.
    if (in_tick_) return;
    // A local copy, because after the strip is destroyed none of its members may be touched,
    // in_tick_ included.
    const std::weak_ptr<int> alive = alive_;
    in_tick_ = true;
    // A failing statement is skipped and the tick goes on.
    platform::basic::ResumeNext rn;
    bool tick_over = false;
    // Runs before the other blocks, whose conditions read the name afresh. If a flight is replaced
    // by another effect, the true result keeps that effect's block from running in this same tick.
    if (cur_action_ == kShoot) rn.step([&] { tick_over = shoot_block(); });
    if (alive.expired()) return;  // a handler run by the flight's pumping removed the strip
    if (!tick_over) {
        if (cur_action_ == kFlash) rn.step([&] { flash_block(); });
        if (cur_action_ == kDisolve) rn.step([&] { dissolve_block(); });
        if (cur_action_ == kScroll) rn.step([&] { scroll_block(); });
    }
    in_tick_ = false;
}

// Brings in one character per tick, and returns true when nothing else may run in this tick. For
// "AB" the first tick lands A and the second B; from the third on the caption equals the text and
// the hold is counted, so the effect ends at tick 42.
bool LabelEffect::shoot_block() {
    platform::basic::ResumeNext rn;
    // An empty caption marks the beginning, so a hold count left by a replaced effect does not
    // shorten this one.
    if (Label1.Caption().empty()) shoot_hold_ = 0;
    if (Label1.Caption() == shoot_text_) {
        if (++shoot_hold_ < 40) return false;
        end_shoot();
        return true;
    }
    const bool took = rn.step([&] {
        // Positions are counted in characters from 1, not in bytes: with "A" landed the length is
        // 1 and character 2 is fetched. A caption changed meanwhile to something longer than the
        // text gives no character, and the raised error then leads to the same exit as a failing
        // statement.
        const std::string next = utf8_char_at(shoot_text_, utf8_length(Label1.Caption()) + 1);
        if (next.empty()) platform::basic::raise(platform::basic::err::InvalidProcedureCall);
        Label2.Caption = next;
    });
    if (!took) {
        Label2.Caption = "";
        Label2.Visible = false;
        return true;
    }
    // Taken before the flight, because pumping messages can run handlers that start another effect
    // or destroy the strip.
    const uint64_t takeover = takeover_;
    const std::weak_ptr<int> alive = alive_;
    const float end = Label1.Left() + Label1.Width();
    // The whole flight happens inside one tick, in steps of 50 from the right edge to the end of
    // Label1. With a band of 5000 and the label ending at 4000 that makes 21 positions. Pumping
    // between them lets each one be painted; without an event loop the label goes to the end
    // unseen.
    for (float x = W(); x >= end; x -= 50) {
        rn.step([&] { Label2.Left = x; });
        if (platform::ui::has_event_loop()) platform::ui::event_loop().do_events();
        // Has to come before the next test, which reads a member of the strip.
        if (alive.expired()) return true;
        // Another effect took the strip while the flight pumped: its text is not ours to
        // extend, and this tick is not one of its ticks (a one-time flash would be hidden
        // before it was ever seen).
        if (takeover != takeover_) return true;
    }
    // The character joins the text only after its flight, so an interrupted one is never added.
    rn.step([&] { Label1.Caption = Label1.Caption() + Label2.Caption(); });
    return false;
}

// Counts on hiding. With two flashes the first tick hides the text, the second shows it, and the
// third hides it again and ends the effect, so the text finishes hidden. A count of 1 or less ends
// at the first tick.
void LabelEffect::flash_block() {
    if (Label1.Visible()) {
        Label1.Visible = false;
        ++eff_count_;
        if (eff_count_ >= eff_times_) {
            Timer1.Enabled = false;
            cur_action_.clear();
        }
    } else {
        Label1.Visible = true;
    }
}

// The text stands for five ticks, then dots are scattered until the count reaches 50 minus the
// speed. At speed 10 that is 35 ticks of 500 dots, and tick 41 wipes the band, after about four
// seconds at 100 ms. From speed 45 on, the sixth tick wipes it without any dots.
void LabelEffect::dissolve_block() {
    if (eff_count_ < 5) {
        ++eff_count_;
        return;
    }
    if (eff_count_ >= 50 - eff_speed_) {
        Picture1.Cls();
        cur_action_.clear();
        Timer1.Enabled = false;
        return;
    }
    platform::basic::ResumeNext rn;
    // Dots in the band's own colour eat away the letters without showing on the background. The
    // text colour is lost on the band by this, and the Show_ methods set it again from Label1.
    rn.step([&] {
        Picture1.DrawWidth = 5;
        Picture1.ForeColor = Picture1.BackColor();
    });
    const float w = W(), h = H();
    const int32_t dots = 50 * int32_t(eff_speed_);
    for (int32_t i = 0; i < dots; ++i) {
        const float x = std::floor(platform::basic::rnd() * w);
        const float y = std::floor(platform::basic::rnd() * h);
        Picture1.PSet(x, y);
    }
    ++eff_count_;
}

// Moves the label by ten times the speed per tick: 200 at speed 20. A label as wide as a band of
// 5000 has to go from 5000 to below -5000, and as exactly -5000 still counts as inside, a pass
// takes 51 ticks.
void LabelEffect::scroll_block() {
    Label1.Left = Label1.Left() - 10.0f * float(eff_speed_);
    if (Label1.Left() + Label1.Width() >= 0) return;
    ++eff_count_;
    // Counted after a pass, so a Times of 0 or 1 both give one; otherwise the text starts again
    // from the right edge.
    if (eff_count_ >= eff_times_)
        end_scroll();
    else
        Label1.Left = W();
}

void LabelEffect::set_font_parts(const FontSpec& f) {
    Label1.set_font(f);
    Label2.set_font(f);
    Picture1.set_font(f);
}

void LabelEffect::InitProperties() { cur_action_.clear(); }

// Writes to the parts instead of the properties, since the setters would report changes while
// loading and the Caption setter would end the current effect. Enabled is set through its
// property.
void LabelEffect::ReadProperties(const platform::component::PropertyBag& bag) {
    Picture1.AutoRedraw = cbool(bag.read("AutoRedraw", Variant(false)));
    Label1.AutoSize = cbool(bag.read("AutoSize", Variant(false)));
    Label1.Caption = cstr(bag.read("Caption", Variant("Label1")));
    Picture1.CurrentX = csng(bag.read("CurrentX", Variant(int16_t{0})));
    Picture1.CurrentY = csng(bag.read("CurrentY", Variant(int16_t{0})));
    Enabled = cbool(bag.read("Enabled", Variant(true)));
    Picture1.FillColor = clng(bag.read("FillColor", Variant(int32_t{0})));
    // Must come before the separate font values below, which it would overwrite. Without a usable
    // stored font the ambient one is taken.
    set_font_parts(font_of(bag.read("Font")).value_or(ambient_font_));
    Label1.FontBold = cbool(bag.read("FontBold", Variant(int16_t{0})));
    Label1.FontItalic = cbool(bag.read("FontItalic", Variant(int16_t{0})));
    Label1.FontName = cstr(bag.read("FontName", Variant("Arial")));
    Label1.FontSize = csng(bag.read("FontSize", Variant(int16_t{14})));
    Label1.ForeColor = clng(bag.read("ForeColor", Variant(platform::ui::syscolour::ButtonText)));
    right_to_left_ = cbool(bag.read("RightToLeft", Variant(false)));
    Label1.ToolTipText = cstr(bag.read("ToolTipText", Variant("")));
    Picture1.BackColor = clng(bag.read("BackColor", Variant(kBandColour)));
    // Kept equal to the band, as the BackColor setter does, because a view paints this colour
    // behind the parts.
    VisualControl::BackColor = Picture1.BackColor();
    Label1.Alignment = cint(bag.read("Alignment", Variant(int16_t{2})));
    cur_action_ = cstr(bag.read("CurAction", Variant("")));
}

// The last argument of a write is the property's default. For values such as Caption and BackColor
// it has to agree with the one in ReadProperties; otherwise a value left at its default could come
// back as another.
void LabelEffect::WriteProperties(platform::component::PropertyBag& bag) const {
    bag.write("AutoRedraw", Variant(Picture1.AutoRedraw()), Variant(false));
    bag.write("AutoSize", Variant(Label1.AutoSize()), Variant(false));
    bag.write("Caption", Variant(Label1.Caption()), Variant("Label1"));
    bag.write("CurrentX", Variant(Picture1.CurrentX()), Variant(int16_t{0}));
    bag.write("CurrentY", Variant(Picture1.CurrentY()), Variant(int16_t{0}));
    bag.write("Enabled", Variant(Enabled()), Variant(true));
    bag.write("FillColor", Variant(Picture1.FillColor()), Variant(int32_t{0}));
    // A font equal to the ambient one is removed from the bag, which also drops one stored
    // earlier. ReadProperties then falls back to ambient_font_.
    if (Label1.font() == ambient_font_)
        bag.remove("Font");
    else
        bag.write("Font", font_variant(Label1.font()));
    bag.write("FontBold", Variant(Label1.FontBold()), Variant(int16_t{0}));
    bag.write("FontItalic", Variant(Label1.FontItalic()), Variant(int16_t{0}));
    bag.write("FontName", Variant(Label1.FontName()), Variant(""));
    bag.write("FontSize", Variant(Label1.FontSize()), Variant(int16_t{0}));
    bag.write("ForeColor", Variant(Label1.ForeColor()), Variant(platform::ui::syscolour::ButtonText));
    bag.write("RightToLeft", Variant(right_to_left_), Variant(false));
    bag.write("ToolTipText", Variant(Label1.ToolTipText()), Variant(""));
    bag.write("BackColor", Variant(Picture1.BackColor()), Variant(kBandColour));
    bag.write("Alignment", Variant(Label1.Alignment()), Variant(int16_t{2}));
    bag.write("CurAction", Variant(cur_action_), Variant(""));
}

}  // namespace display

/*
 * Draws up to NoGraphs line graphs in bands stacked on one wide surface, which a scroll bar slides
 * behind a frame. A host sets NoGraphs, then SelGraph with that graph's MinVal, MaxVal and
 * PenColor, then Xfactor, and feeds values through NewVal. SelGraph directs those settings, the
 * levels and the values to one graph. Plotted values are also kept in a store indexed by sample
 * and graph, from which pointing, getGraphsData and PrintGraphs read. All graphs share one sample
 * counter, which moves on when the graph numbered NoGraphs is plotted, so that graph must come
 * last in each round.
 */
#include "display/multi_graph.h"

#include <algorithm>
#include <cmath>

#include "display/font_object.h"
#include "platform/basic/colour.h"
#include "platform/basic/error.h"
#include "platform/basic/resume_next.h"
#include "platform/basic/rounding.h"
#include "platform/component/property_bag.h"
#include "platform/ui/draw_surface.h"
#include "platform/ui/printer.h"

namespace display {

namespace {
using platform::basic::cbool;
using platform::basic::cdbl;
using platform::basic::cint;
using platform::basic::clng;
using platform::basic::cstr;
using platform::basic::raise;
using platform::basic::ResumeNext;
using platform::ui::RGB;
namespace err = platform::basic::err;

constexpr Colour kBlack = RGB(0, 0, 0);
constexpr Colour kThreshold = RGB(255, 0, 50);
constexpr Colour kPrintThreshold = RGB(125, 0, 0);
// Upper bounds of the store's graph index, not counts: 15 gives graphs 0..15. This one must not
// fall below kClearedGraphs, or the fill in Reset would run past the end of the storage.
constexpr int kStoreGraphsAfterReset = 15;
constexpr int kStoreGraphsAfterRedim = 10;
constexpr int kClearedGraphs = 10;  // Reset zeroes graphs 0..10

// Column numbers of a graph's settings.
namespace col {
// Reset zeroes Pen to Spare as one run of numbers and leaves the three levels after them alone, so
// the order of these columns matters.
constexpr int Pen = 0, Min = 1, Max = 2, Spare = 3, Base = 4, Xbp1 = 5, Xbp2 = 6;
}

Variant i16(int16_t v) { return Variant(v); }
}  // namespace

// Parts are built inside one another, so Pic_Frame has to be declared before HScroll1 and
// Pic_foil, and Pic_foil before Shape1: members are initialised in the order of declaration. The
// property lambdas run later, when a property is used.
MultiGraph::MultiGraph(std::string name)
    : VisualControl(std::move(name)),
      Pic_Frame(add<platform::ui::PictureBox>("Pic_Frame")),
      HScroll1(Pic_Frame.add<platform::ui::HScrollBar>("HScroll1")),
      Pic_foil(Pic_Frame.add<platform::ui::PictureBox>("Pic_foil")),
      Shape1(Pic_foil.add<platform::ui::Shape>("Shape1")),
      BackColor([this] { return Pic_foil.BackColor(); },
                [this](const Colour& c) {
                    Pic_foil.BackColor = c;
                    PropertyChanged("BackColor");
                }),
      ForeColor([this] { return Pic_foil.ForeColor(); },
                [this](const Colour& c) {
                    Pic_foil.ForeColor = c;
                    PropertyChanged("ForeColor");
                }),
      Font([this] { return Pic_foil.font(); },
           [this](const FontSpec& f) {
               Pic_foil.set_font(f);
               PropertyChanged("Font");
           }),
      BackStyle([this] { return back_style_; },
                [this](const int16_t& v) {
                    // Checked before anything is stored, so a refused value leaves the old style
                    // in place.
                    if (v < 0 || v > 1) raise(err::InvalidPropertyValue);
                    back_style_ = v;
                    PropertyChanged("BackStyle");
                }),
      BorderStyle([this] { return Pic_Frame.BorderStyle(); },
                  [this](const int16_t& v) {
                      Pic_Frame.BorderStyle = v;
                      PropertyChanged("BorderStyle");
                  }),
      ToolTipText([this] { return Pic_foil.ToolTipText(); },
                  [this](const std::string& v) {
                      Pic_foil.ToolTipText = v;
                      PropertyChanged("ToolTipText");
                  }),
      NoGraphs([this] { return no_graphs_; },
               [this](const int16_t& n) {
                   no_graphs_ = n;
                   PropertyChanged("NoGraphs");
                   // Zero is stored and announced before the error is raised; band_height_ then
                   // keeps its previous value.
                   if (n == 0) raise(err::DivisionByZero);
                   // With a surface 200 units high and 4 graphs a band is 50 high, and the lines
                   // below fall at 50, 100, 150 and 200, the bottoms of graphs 1 to 4.
                   band_height_ = Pic_foil.ScaleHeight() / float(n);
                   const float right = float(cdbl(max_segments_));
                   for (int i = 1; i <= n; ++i) {
                       const float y = float(i) * band_height_;
                       // A wide line in the button colour goes down first and a thin black one
                       // over it, which gives the separator a pale edge. The surface's ForeColor
                       // is black afterwards, whatever it was before.
                       Pic_foil.ForeColor = platform::ui::syscolour::ButtonFace;
                       Pic_foil.DrawWidth = 3;
                       Pic_foil.Line(0, y, right, y);
                       Pic_foil.ForeColor = kBlack;
                       Pic_foil.DrawWidth = 1;
                       Pic_foil.Line(0, y, right, y);
                   }
               }),
      SelGraph([this] { return sel_graph_; },
               [this](const int16_t& g) {
                   // Any number is accepted here; set_graph_column and prop check it against the
                   // settings table when it is used.
                   sel_graph_ = g;
                   PropertyChanged("SelGraph");
               }),
      PenColor([this] { return pen_color_; },
               [this](const Colour& c) {
                   pen_color_ = c;
                   PropertyChanged("PenColor");
                   set_graph_column(col::Pen, Variant(int32_t(c)));
               }),
      MaxVal([this] { return max_val_; },
             [this](const Variant& v) {
                 max_val_ = v;
                 PropertyChanged("MaxVal");
                 set_graph_column(col::Max, v);
             }),
      MinVal([this] { return min_val_; },
             [this](const Variant& v) {
                 min_val_ = v;
                 PropertyChanged("MinVal");
                 set_graph_column(col::Min, v);
             }),
      Xfactor([this] { return xfactor_; },
              [this](const Variant& x) {
                  xfactor_ = x;
                  PropertyChanged("Xfactor");
                  // Xfactor is the width of one sample in twips. With 1000 segments and a factor
                  // of 20 the surface becomes 20000 wide, and its horizontal scale runs 0..1000,
                  // so that x is simply the sample number. ScaleWidth is set from MaxSegments here
                  // alone, so set Xfactor again after changing MaxSegments.
                  Pic_foil.Width = float(cdbl(max_segments_) * cdbl(x));
                  Pic_foil.ScaleLeft = 0;
                  Pic_foil.ScaleWidth = float(cdbl(max_segments_));
                  const double per = cdbl(x);
                  if (per == 0) raise(err::DivisionByZero);
                  // A frame 4815 wide at 20 per sample shows floor(240.75) = 240 samples; with
                  // 1000 segments the bar then runs to 760. When everything fits, the difference
                  // is negative and the bar's Max becomes 0.
                  visible_samples_ = std::floor(double(Pic_Frame.Width()) / per);
                  HScroll1.Max = cint(std::max(0.0, cdbl(max_segments_) - visible_samples_));
                  set_page(visible_samples_);
              }),
      NewVal([this] { return new_val_; },
             [this](const Variant& v) {
                 // Unlike the other setters this one announces first: new_val_ is assigned inside
                 // plot, so a reader called during the notification still gets the previous value.
                 PropertyChanged("NewVal");
                 plot(v);
             }),
      PointingGraph([this] { return pointing_graph_; },
                    [this](const int16_t& g) {
                        pointing_graph_ = g;
                        PropertyChanged("PointingGraph");
                    }),
      PointingValue([this] { return pointing_value_; },
                    [this](const Variant& v) {
                        pointing_value_ = v;
                        PropertyChanged("PointingValue");
                    }),
      BPlevel([this] { return bp_level_; },
              [this](const Variant& v) {
                  bp_level_ = v;
                  PropertyChanged("BPlevel");
                  // Stores the level for the selected graph and draws it at once. MinVal and
                  // MaxVal of that graph must already differ, otherwise scale_of raises, with the
                  // level stored but no line drawn.
                  draw_level(col::Base, v, kBlack);
              }),
      XBP1([this] { return xbp1_; },
           [this](const Variant& v) {
               xbp1_ = v;
               PropertyChanged("XBP1");
               draw_level(col::Xbp1, v, kThreshold);
           }),
      XBP2([this] { return xbp2_; },
           [this](const Variant& v) {
               xbp2_ = v;
               PropertyChanged("XBP2");
               draw_level(col::Xbp2, v, kThreshold);
           }),
      Mark([this] { return mark_; },
           [this](const int16_t& m) {
               // The check stands first, so if it raises, the mark stays as it was.
               check_settable(platform::component::Access::RunTimeOnly);
               mark_ = m;
               PropertyChanged("Mark");
           }),
      PointingSegment([this] { return pointing_segment_; },
                      [this](const Variant& v) {
                          pointing_segment_ = v;
                          PropertyChanged("PointingSegment");
                      }),
      MaxSegments([this] { return max_segments_; },
                  [this](const Variant& v) {
                      max_segments_ = v;
                      PropertyChanged("MaxSegments");
                      // A new store replaces the old one, and the samples kept so far are lost
                      // with it.
                      redim_store(kStoreGraphsAfterRedim);
                  }) {
    Width = 4860;
    Height = 3600;
    // The qualified name means the control's own background; plain BackColor is the property
    // above, which forwards to Pic_foil.
    VisualControl::BackColor = RGB(255, 224, 192);
    Pic_Frame.Move(0, 0, 4815, 3615);
    Pic_Frame.BackColor = RGB(224, 224, 224);
    HScroll1.Move(30, 3330, 4695, 195);
    HScroll1.Max = 0;
    Pic_foil.BorderStyle = platform::ui::borderstyle::None;
    Pic_foil.Move(60, 0, 4395, 3285);
    Pic_foil.AutoRedraw = true;
    Pic_foil.ScaleMode = platform::ui::scalemode::Pixel;
    Pic_foil.BackColor = platform::ui::syscolour::TitleBarText;
    Pic_foil.ForeColor = platform::ui::syscolour::ButtonText;
    Pic_foil.set_font({"MS Sans Serif", 8.25f});
    Shape1.Move(30, 30, 135, 3165);
    Shape1.Visible = false;
    // Drawing with XOR lets the curves show through the selection band instead of being covered by
    // it.
    Shape1.DrawMode = platform::ui::drawmode::XorPen;
    Shape1.FillStyle = platform::ui::fillstyle::Solid;
    Shape1.FillColor = RGB(0, 0, 192);
    Shape1.BackStyle = 1;

    HScroll1.Change.connect([this] { on_scroll(false); });
    HScroll1.Scroll.connect([this] { on_scroll(true); });

    Pic_foil.Click.connect([this] { Click(); });
    Pic_foil.DblClick.connect([this] { DblClick(); });
    Pic_foil.KeyDown.connect([this](int16_t& k, int16_t& s) { KeyDown(k, s); });
    Pic_foil.KeyPress.connect([this](int16_t& k) { KeyPress(k); });
    Pic_foil.KeyUp.connect([this](int16_t& k, int16_t& s) { KeyUp(k, s); });
    // The host's MouseDown runs first and gets the arguments by reference, so a changed x moves
    // the place where the band starts. The band begins with no width; pointing widens it and
    // MouseUp hides it.
    Pic_foil.MouseDown.connect([this](int16_t& b, int16_t& s, float& x, float& y) {
        MouseDown(b, s, x, y);
        // The band is placed in the surface's own units: samples across, pixels down.
        Shape1.Move(x, 0, 0, Pic_foil.ScaleHeight());
        Shape1.Visible = true;
    });
    Pic_foil.MouseMove.connect([this](int16_t& b, int16_t& s, float& x, float& y) { pointing(b, s, x, y); });
    Pic_foil.MouseUp.connect([this](int16_t& b, int16_t& s, float& x, float& y) {
        MouseUp(b, s, x, y);
        Shape1.Visible = false;
    });

    // Connected after the first sizes are set, so layout does not run while the constructor is
    // still placing the parts.
    Width.on_after([this] { layout(); });
    Height.on_after([this] { layout(); });
    Enabled.on_after([this] { PropertyChanged("Enabled"); });

    redim_store(kStoreGraphsAfterRedim);
}

// Fits the parts to a new size after the host's Resize has run. Each step is guarded on its own,
// so one that fails does not keep the others from being placed.
void MultiGraph::layout() {
    Resize();
    ResumeNext rn;
    rn.step([&] {
        Pic_Frame.Width = Width();
        Pic_Frame.Height = Height();
    });
    rn.step([&] {
        // The surface takes what the scroll bar leaves: at a height of 3600 with a bar of 195 it
        // is 3355 high, and the bar then sits at 3365, 10 below it.
        Pic_foil.Height = Height() - HScroll1.Height() - 50;
        // Samples across the surface give it a scale of its own; down it keeps the pixel,
        // so that the bands laid out before stay where the new pieces are drawn.
        if (Pic_foil.ScaleMode() == platform::ui::scalemode::User)
            Pic_foil.ScaleHeight = Pic_foil.client_height() / platform::ui::kTwipsPerPixel;
    });
    rn.step([&] { HScroll1.Top = Pic_foil.Height() + 10; });
    rn.step([&] { HScroll1.Width = Width() - 50; });
    rn.step([&] { Pic_foil.Width = float(cdbl(max_segments_) * cdbl(xfactor_)); });
    rn.step([&] {
        const double per = cdbl(xfactor_);
        if (per > 0) set_page(std::floor(double(Pic_Frame.Width()) / per));
    });
}

void MultiGraph::set_page(double samples) {
    // A click in the scroll bar's track moves the plot by the frame's width in samples.
    HScroll1.LargeChange = int16_t(std::clamp(samples, 1.0, 32767.0));
}

// Replaces the store with an empty one for samples 0..MaxSegments and graphs 0..graphs_upper. The
// pairs hold a lower bound and a count, hence the + 1. MaxSegments of -1 gives a store with no
// rows, into which plot puts nothing; anything lower raises.
void MultiGraph::redim_store(int32_t graphs_upper) {
    const int32_t upper = clng(max_segments_);
    if (upper < -1) raise(err::SubscriptOutOfRange);
    graph_values_ = VariantArray(platform::basic::VarType::Variant, {{0, upper + 1}, {0, graphs_upper + 1}});
}

// The number of samples the store has room for, or 0 while it is not a two-dimensional array, so
// callers can use it as a limit without testing further.
int32_t MultiGraph::store_rows() const {
    return graph_values_.dimensions() == 2 ? graph_values_.bounds()[0].count : 0;
}

void MultiGraph::set_graph_column(int column, const Variant& v) {
    if (sel_graph_ < 0 || sel_graph_ >= kPropGraphs) raise(err::SubscriptOutOfRange);
    graph_props_[sel_graph_][column] = v;
}

const Variant& MultiGraph::prop(int g, int column) const {
    if (g < 0 || g >= kPropGraphs) raise(err::SubscriptOutOfRange);
    return graph_props_[g][column];
}

// Surface units per unit of value: a band of 50 with Min 0 and Max 100 gives 0.5. Equal limits, as
// Reset leaves them for graphs 0..10, raise instead of dividing by zero.
double MultiGraph::scale_of(int g, double band) const {
    const double range = cdbl(prop(g, col::Max)) - cdbl(prop(g, col::Min));
    if (range == 0) raise(err::DivisionByZero);
    return band / range;
}

double MultiGraph::y_of(int g, double band, const Variant& v, double scale) const {
    // The scale's bottom only narrows the scale: a value rises from the band's bottom line by
    // all of itself, so a graph's low values (the calibration's first segments) stay in its
    // own band, and only values near the top reach a little into the band above.
    return double(g) * band - cdbl(v) * scale;
}

// The level is stored before the scale is formed, so PrintGraphs can use it even when drawing here
// raises. A line drawn earlier for the same level is not removed.
void MultiGraph::draw_level(int column, const Variant& level, Colour colour) {
    set_graph_column(column, level);
    const int g = sel_graph_;
    const double y = y_of(g, band_height_, level, scale_of(g, band_height_));
    Pic_foil.Line(0, float(y), float(cdbl(max_segments_)), float(y), colour);
}

// Keeps one value for the selected graph and draws the piece from its previous sample. The steps
// are guarded one by one and start from usable defaults, so a bad setting costs its own effect and
// not the whole sample.
void MultiGraph::plot(const Variant& v) {
    ResumeNext rn;
    new_val_ = v;
    const int32_t n = cur_sample_;
    const int g = sel_graph_;
    // A full store keeps the samples it has: later values are neither kept nor drawn.
    if (n >= store_rows()) return;
    rn.step([&] { graph_values_.set({n, g}, v); });
    // If the scale cannot be formed it stays 0, and y_of then puts every value on the band's
    // bottom line: the curve runs flat.
    double scale = 0;
    rn.step([&] { scale = scale_of(g, band_height_); });
    // The first piece after a reset rises from the band's bottom line.
    Variant previous{int16_t{0}};
    if (n > 0) rn.step([&] { previous = graph_values_.get({n - 1, g}); });
    Colour pen = kBlack;
    rn.step([&] { pen = Colour(clng(prop(g, col::Pen))); });
    int16_t width = 1;
    // A mark above 0 overrides the graph's own pen colour, and mark 3 also makes the line three
    // wide. It holds for all graphs until Mark is set again.
    if (mark_ > 0) rn.step([&] { pen = platform::basic::palette_colour(mark_); });
    if (mark_ == 3) width = 3;
    rn.step([&] {
        Pic_foil.DrawWidth = width;
        // Sample n ends at x = n, so the first piece runs from -1 to 0 and the second from 0 to 1.
        // The store's row number is therefore also the x position, which pointing relies on.
        Pic_foil.Line(float(n - 1), float(y_of(g, band_height_, previous, scale)), float(n),
                      float(y_of(g, band_height_, v, scale)), pen);
    });
    // With NoGraphs 3, values for graphs 1 and 2 stay on sample n, and the one for graph 3 closes
    // it. Feeding graph 3 first would put the other two into the next sample.
    if (g != no_graphs_) return;
    cur_sample_ = n + 1;
    rn.step([&] { auto_scroll(); });
}

// Keeps the newest sample at about four fifths of the visible width. With 240 visible samples the
// limit is 192: at sample 200 with the bar at 0, the bar goes to 200 - 192 - 1 = 7. The surface is
// not moved here but by on_scroll, which is connected to the bar's Change.
void MultiGraph::auto_scroll() {
    const double c = cur_sample_, limit = 0.8 * visible_samples_;
    if (c - double(HScroll1.Value()) > limit) {
        const int16_t pos = cint(std::floor(c - limit) - 1);
        // Max is set before Value, so that the new position is within the bar's range. The bar's
        // track then ends at the newest position.
        HScroll1.Max = pos;
        HScroll1.Value = pos;
    }
}

void MultiGraph::on_scroll(bool dragging) {
    ResumeNext rn;
    if (!dragging) rn.step([&] {
            // A segment count of 0 is replaced by 1 so that the division below has a divisor.
            // While dragging this is left out, and the finite test stops the move instead.
            if (cdbl(max_segments_) == 0) max_segments_ = Variant(int16_t{1});
        });
    rn.step([&] {
        // Twips per sample, taken from the actual width: 20000 over 1000 segments is 20, so a bar
        // value of 7 puts the surface at -140.
        const double per = double(Pic_foil.Width()) / cdbl(max_segments_);
        if (!std::isfinite(per)) raise(err::DivisionByZero);
        Pic_foil.Left = float(-double(HScroll1.Value()) * per);
    });
}

// Empties the store, the plot and the settings of graphs 0..10, but keeps MaxSegments and the
// three levels. The fields are assigned directly, so no property setter runs: the host has to set
// NoGraphs, the limits and Xfactor again before it plots.
Variant MultiGraph::Reset() {
    no_graphs_ = 0;
    sel_graph_ = 0;
    pen_color_ = 0;
    max_val_ = i16(0);
    min_val_ = i16(0);
    new_val_ = i16(0);
    pointing_graph_ = 0;
    pointing_value_ = i16(0);
    xfactor_ = i16(20);
    HScroll1.Value = 0;
    redim_store(kStoreGraphsAfterReset);
    Pic_foil.Cls();
    // Graphs 0..10 hold 0 in every sample slot; the sample index varies fastest in storage.
    auto& slots = graph_values_.elements();
    // With samples varying fastest, graphs 0..10 are one unbroken run at the start: 1001 rows give
    // 11 * 1001 = 11011 slots. The graphs above 10 keep the contents of a fresh store.
    std::fill(slots.begin(), slots.begin() + std::ptrdiff_t(store_rows()) * (kClearedGraphs + 1), i16(0));
    for (int g = 0; g <= kClearedGraphs; ++g)
        for (int c = col::Pen; c <= col::Spare; ++c) graph_props_[g][c] = i16(0);
    // Ends the horizontal scale in samples that Xfactor set up; x counts pixels until Xfactor is
    // set again.
    Pic_foil.ScaleMode = platform::ui::scalemode::Pixel;
    cur_sample_ = 0;
    return {};
}

// Stores the titles and prints each at the top of its band. Title i belongs to graph i + 1, which
// is why PrintGraphs looks up g - 1. All old titles are dropped first, and a list shorter than
// NoGraphs raises after the titles it does have are printed.
void MultiGraph::SetTitles(const std::vector<std::string>& NewTitles) {
    graph_titles_.assign(size_t(std::max<int>(no_graphs_ + 1, 0)), std::string());
    if (no_graphs_ == 0) raise(err::DivisionByZero);
    const float h = Pic_foil.ScaleHeight() / float(no_graphs_);
    for (int i = 0; i < no_graphs_; ++i) {
        if (size_t(i) >= NewTitles.size()) raise(err::SubscriptOutOfRange);
        graph_titles_[size_t(i)] = NewTitles[size_t(i)];
        // This is in the surface's current units: 2 pixels at first, 2 samples once Xfactor has
        // set the scale.
        Pic_foil.CurrentX = 2;
        Pic_foil.CurrentY = float(i) * h;
        Pic_foil.Print(graph_titles_[size_t(i)]);
    }
}

// Changes the font part by part, so a part that fails leaves the others applied. It goes straight
// to the surface and does not send the notification that the Font property sends.
void MultiGraph::SetFont(const std::string& FONTname, bool Bold, bool Italic, const Variant& Fsize) {
    ResumeNext rn;
    rn.step([&] { Pic_foil.FontBold = Bold; });
    rn.step([&] { Pic_foil.FontItalic = Italic; });
    rn.step([&] { Pic_foil.FontName = FONTname; });
    rn.step([&] { Pic_foil.FontSize = float(cdbl(Fsize)); });
}

void MultiGraph::Refresh() { Pic_foil.Refresh(); }

// Follows the mouse: stretches the selection band, looks up the sample under the pointer and then
// passes the move on. The Pointing values are set before MouseMove is raised, so a handler can
// read them for the current position.
void MultiGraph::pointing(int16_t button, int16_t shift, float x, float y) {
    ResumeNext rn;
    rn.step([&] {
        // The band grows to the right only. Moving left of its edge drags the edge along with no
        // width, which also keeps the width from going negative.
        if (x < Shape1.Left()) {
            Shape1.Left = x;
            Shape1.Width = 0;
        }
        Shape1.Width = x - Shape1.Left();
    });
    // Samples are reported from 1: x = 41.3 rounds to 41 and is reported as 42, while the store
    // row read below is 41 again. Positions left of the surface count as sample 1.
    const int32_t s = std::max<int32_t>(1, platform::basic::clng(double(platform::basic::round_half_even(x))) + 1);
    rn.step([&] {
        // Whole bands above the pointer, plus one: y = 80 in bands of 50 gives graph 2. When a
        // step here fails, the values from the last successful lookup stay and appear in the tip.
        pointing_graph_ = platform::basic::narrow16(int64_t(platform::basic::int_div(y, band_height_)) + 1);
    });
    rn.step([&] { pointing_value_ = graph_values_.get({s - 1, pointing_graph_}); });
    rn.step([&] { pointing_segment_ = Variant(s); });
    rn.step([&] {
        Pic_foil.ToolTipText = "Graph:" + std::to_string(pointing_graph_) + " Sample:" + std::to_string(s) +
                               " Value:" + cstr(pointing_value_);
    });
    rn.step([&] {
        int16_t b = button, sh = shift;
        MouseMove(b, sh, x, y);
    });
}

// Copies the store into the caller's array, moving sample k - 1 to row k, and reports the number
// of rows in LastPoint. Values pass through cint, so fractions are lost. A sample still waiting
// for its last graph is not counted.
void MultiGraph::getGraphsData(VariantArray& GRP, Variant& LastPoint) {
    // Only what was kept, and only as many samples as GRP has rows for.
    int32_t count = std::min(cur_sample_, store_rows());
    if (GRP.dimensions() >= 1) count = std::min(count, GRP.ubound(1));
    for (int32_t k = 1; k <= count; ++k) {
        for (int g = 1; g <= no_graphs_; ++g) GRP.set({k, g}, Variant(cint(graph_values_.get({k - 1, g}))));
    }
    LastPoint = Variant(count);
}

// Prints the bands inside the given rectangle in the printer's units, each with its frame, levels,
// title and curve. The first argument is ignored. It returns early without a printer or without
// graphs, and it does not end the page or the document itself.
Variant MultiGraph::PrintGraphs(const Variant&, const Variant& Left, const Variant& Top, const Variant& Width,
                                const Variant& Height) {
    ResumeNext rn;
    platform::ui::Printer* p = nullptr;
    if (!rn.step([&] { p = &platform::ui::printer(); })) return {};
    const int32_t n = std::min(cur_sample_, store_rows());
    const int graphs = no_graphs_;
    double left = 0, top = 0, width = 0, height = 0, dx = 0, bh = 0, scale = 0;
    rn.step([&] { left = cdbl(Left); });
    rn.step([&] { top = cdbl(Top); });
    rn.step([&] { width = cdbl(Width); });
    rn.step([&] { height = cdbl(Height); });
    rn.step([&] {
        // Without samples dx stays 0 and the curve loop does not run, but frames, levels and
        // titles are still printed.
        if (n == 0) raise(err::DivisionByZero);
        dx = width / double(n);
    });
    if (!rn.step([&] {
            if (graphs == 0) raise(err::DivisionByZero);
            bh = height / double(graphs);
        }))
        return {};
    auto line = [&](double x1, double y1, double x2, double y2) {
        rn.step([&] { p->Line(float(x1), float(y1), float(x2), float(y2)); });
    };
    for (int g = 1; g <= graphs; ++g) {
        const double b = top + double(g) * bh;
        // The frame starts 100 below the band above it. With top 0 and bands of 1000, graph 2 is
        // framed from 1100 to 2000.
        const double frame_top = top + double(g - 1) * bh + 100;
        // A band whose scale cannot be formed keeps the one of the band before it.
        rn.step([&] { scale = scale_of(g, bh); });
        // The screen's vertical mapping, on the band's bottom b.
        auto at = [&](const Variant& v) { return b - cdbl(v) * scale; };

        rn.step([&] { p->DrawWidth = 5; });
        rn.step([&] { p->ForeColor = kBlack; });
        line(left, b, left + width, b);
        line(left, b, left, frame_top);
        line(left + width, b, left + width, frame_top);
        line(left, frame_top, left + width, frame_top);

        rn.step([&] { p->DrawWidth = 2; });
        rn.step([&] {
            const double y = at(prop(g, col::Base));
            p->Line(float(left), float(y), float(left + width), float(y));
        });
        rn.step([&] { p->ForeColor = kPrintThreshold; });
        for (int c : {col::Xbp1, col::Xbp2}) {
            rn.step([&] {
                const double y = at(prop(g, c));
                p->Line(float(left), float(y), float(left + width), float(y));
            });
        }
        rn.step([&] {
            // at() throws when a graph has no stored title, and it does so before any printer
            // setting is touched.
            const std::string& title = graph_titles_.at(size_t(g - 1));
            p->CurrentX = float(left + 50);
            p->CurrentY = float(b - double(p->TextHeight(title)) - 30);
            // The title stands on the paper's own ground: a threshold line low in the band
            // runs up to it and on after it, never through its letters.
            const bool transparent = p->FontTransparent();
            p->FontTransparent = false;
            p->Print(title);
            p->FontTransparent = transparent;
        });

        rn.step([&] { p->ForeColor = Colour(clng(prop(g, col::Pen))); });
        rn.step([&] { p->DrawWidth = 3; });
        // n samples make n - 1 pieces. With a width of 9000 and 300 samples dx is 30, so the curve
        // ends at 299 * 30 = 8970, one step short of the frame. A value that cannot be converted
        // costs just the pieces that touch it.
        for (int32_t k = 1; k <= n - 1; ++k) {
            rn.step([&] {
                const double y1 = at(graph_values_.get({k - 1, g}));
                const double y2 = at(graph_values_.get({k, g}));
                p->Line(float(left + double(k - 1) * dx), float(y1), float(left + double(k) * dx), float(y2));
            });
        }
    }
    return {};
}

void MultiGraph::InitProperties() {}

// Loads the saved values mostly straight into the fields, past the property setters: nothing is
// drawn, and a NoGraphs of 0 raises no error. The band height and the settings per graph are not
// restored, so the host sets NoGraphs and the graph's properties before plotting.
void MultiGraph::ReadProperties(const platform::component::PropertyBag& bag) {
    ResumeNext rn;
    rn.step([&] { Pic_foil.BackColor = clng(bag.read("BackColor", Variant(platform::ui::syscolour::TitleBarText))); });
    rn.step([&] { Pic_foil.ForeColor = clng(bag.read("ForeColor", Variant(platform::ui::syscolour::ButtonText))); });
    rn.step([&] { Enabled = cbool(bag.read("Enabled", Variant(true))); });
    // Without a usable saved font the host's font is taken, the counterpart of WriteProperties
    // removing the key when the two are equal.
    rn.step([&] { Pic_foil.set_font(font_of(bag.read("Font")).value_or(ambient_font_)); });
    rn.step([&] { back_style_ = cint(bag.read("BackStyle", i16(1))); });
    rn.step([&] { Pic_Frame.BorderStyle = cint(bag.read("BorderStyle", i16(1))); });
    rn.step([&] { Pic_foil.ToolTipText = cstr(bag.read("ToolTipText", Variant(""))); });
    rn.step([&] { no_graphs_ = cint(bag.read("NoGraphs", i16(0))); });
    rn.step([&] { sel_graph_ = cint(bag.read("SelGraph", i16(0))); });
    rn.step([&] { pen_color_ = clng(bag.read("PenColor", i16(0))); });
    rn.step([&] { max_val_ = bag.read("MaxVal", i16(0)); });
    rn.step([&] { min_val_ = bag.read("MinVal", i16(0)); });
    rn.step([&] { xfactor_ = bag.read("Xfactor", i16(20)); });
    rn.step([&] { new_val_ = bag.read("NewVal", i16(0)); });
    rn.step([&] { pointing_graph_ = cint(bag.read("PointingGraph", i16(0))); });
    rn.step([&] { pointing_value_ = bag.read("PointingValue", i16(0)); });
    rn.step([&] { bp_level_ = bag.read("BPlevel", i16(0)); });
    rn.step([&] { xbp1_ = bag.read("XBP1", i16(0)); });
    rn.step([&] { xbp2_ = bag.read("XBP2", i16(0)); });
    rn.step([&] { mark_ = cint(bag.read("Mark", i16(0))); });
    rn.step([&] { pointing_segment_ = bag.read("PointingSegment", i16(0)); });
    rn.step([&] { max_segments_ = bag.read("MaxSegments", i16(1000)); });
    graph_values_ = VariantArray(platform::basic::VarType::Variant, {{0, 1001}, {0, kStoreGraphsAfterRedim + 1}});
}

// Keys and defaults must stay the same as in ReadProperties, since a value equal to its default
// may be left out of the bag and is then recreated from the default given there.
void MultiGraph::WriteProperties(platform::component::PropertyBag& bag) const {
    bag.write("BackColor", Variant(Pic_foil.BackColor()), Variant(platform::ui::syscolour::TitleBarText));
    bag.write("ForeColor", Variant(Pic_foil.ForeColor()), Variant(platform::ui::syscolour::ButtonText));
    bag.write("Enabled", Variant(Enabled()), Variant(true));
    // A font equal to the host's is not saved, so after loading the control takes whatever font
    // the host has then.
    if (Pic_foil.font() == ambient_font_)
        bag.remove("Font");
    else
        bag.write("Font", font_variant(Pic_foil.font()));
    bag.write("BackStyle", Variant(back_style_), i16(1));
    bag.write("BorderStyle", Variant(Pic_Frame.BorderStyle()), i16(1));
    bag.write("ToolTipText", Variant(Pic_foil.ToolTipText()), Variant(""));
    bag.write("NoGraphs", Variant(no_graphs_), i16(0));
    bag.write("SelGraph", Variant(sel_graph_), i16(0));
    bag.write("PenColor", Variant(pen_color_), i16(0));
    bag.write("MaxVal", max_val_, i16(0));
    bag.write("MinVal", min_val_, i16(0));
    bag.write("Xfactor", xfactor_, i16(20));
    bag.write("NewVal", new_val_, i16(0));
    bag.write("PointingGraph", Variant(pointing_graph_), i16(0));
    bag.write("PointingValue", pointing_value_, i16(0));
    bag.write("BPlevel", bp_level_, i16(0));
    bag.write("XBP1", xbp1_, i16(0));
    bag.write("XBP2", xbp2_, i16(0));
    bag.write("Mark", Variant(mark_), i16(0));
    bag.write("PointingSegment", pointing_segment_, i16(0));
    bag.write("MaxSegments", max_segments_, i16(1000));
}

}  // namespace display

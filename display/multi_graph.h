// MultiGraph: a strip chart of several graphs stacked as horizontal bands, each with its
// own scale, base line and two threshold lines. The host gives one value per graph for each
// segment; the chart keeps it, draws one piece of trace and, after the last graph, moves one
// sample on, scrolling by itself so that the newest sample stays in view. The kept values
// can be exported and printed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/forwarded.h"
#include "platform/basic/variant.h"
#include "platform/component/component.h"
#include "platform/ui/h_scroll_bar.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/shape.h"

namespace display {

using platform::basic::Variant;
using platform::basic::VariantArray;
using platform::ui::Colour;
using platform::ui::FontSpec;

class MultiGraph : public platform::ui::VisualControl, public platform::component::Component {
public:
    static constexpr const char* kClassName = "Tavrix.MultiGraph";
    static constexpr int kPropGraphs = 16;
    static constexpr int kPropColumns = 7;

    explicit MultiGraph(std::string name = "MultiGraph1");
    const char* kind() const override { return "UserControl"; }

    // Parts.
    platform::ui::PictureBox& Pic_Frame;
    platform::ui::HScrollBar& HScroll1;
    platform::ui::PictureBox& Pic_foil;  // the drawing surface: samples across, pixels down
    platform::ui::Shape& Shape1;         // the drag band

    // Members in the order of the component's interface.
    Forwarded<Colour> BackColor;
    Forwarded<Colour> ForeColor;
    // Enabled: the component's own.
    Forwarded<FontSpec> Font;
    void SetFont(const std::string& FONTname, bool Bold, bool Italic, const Variant& Fsize);
    Forwarded<int16_t> BackStyle;
    Forwarded<int16_t> BorderStyle;
    void Refresh();
    // Draws every graph on the present page of the printer: Left, Top, Width and Height in
    // the printer's scale. Hdc is not used. Nothing fails to the caller.
    Variant PrintGraphs(const Variant& Hdc, const Variant& Left, const Variant& Top, const Variant& Width,
                        const Variant& Height);
    // Error 9 when there are fewer titles than graphs, after the earlier ones are drawn.
    void SetTitles(const std::vector<std::string>& NewTitles);
    Forwarded<std::string> ToolTipText;
    // Lays out the bands; 0 fails with error 11.
    Forwarded<int16_t> NoGraphs;
    Forwarded<int16_t> SelGraph;
    // The per-graph setters store the field, then write the column of SelGraph (error 9
    // outside 0..15). The getters give the last value set for any graph.
    Forwarded<Colour> PenColor;
    Forwarded<Variant> MaxVal;
    Forwarded<Variant> MinVal;
    Forwarded<Variant> Xfactor;
    // Keeps and draws the value for SelGraph; the last graph completes the sample.
    Forwarded<Variant> NewVal;
    Forwarded<int16_t> PointingGraph;
    Forwarded<Variant> PointingValue;
    Variant Reset();
    Forwarded<Variant> BPlevel;
    Forwarded<Variant> XBP1;
    Forwarded<Variant> XBP2;
    // Refused with error 382 in design mode.
    Forwarded<int16_t> Mark;
    Forwarded<Variant> PointingSegment;
    Forwarded<Variant> MaxSegments;
    // GRP(k, g) = sample k of graph g, as a 16-bit integer, for the samples kept that fit
    // GRP's rows; LastPoint = how many were written.
    void getGraphsData(VariantArray& GRP, Variant& LastPoint);

    // Events of the surface, raised by the component: Click, DblClick, KeyDown, KeyPress,
    // KeyUp, MouseDown, MouseMove and MouseUp (the base events), and Resize.
    platform::ui::Event<> Resize;

    void InitProperties() override;
    void ReadProperties(const platform::component::PropertyBag& bag) override;
    void WriteProperties(platform::component::PropertyBag& bag) const override;
    void set_ambient_font(const FontSpec& f) { ambient_font_ = f; }

    // Inner state, for tests and the printing.
    int32_t CurSample() const { return cur_sample_; }
    float BandHeight() const { return band_height_; }
    double VisibleSamples() const { return visible_samples_; }
    const VariantArray& GraphValues() const { return graph_values_; }
    const Variant& GraphProps(int graph, int column) const { return graph_props_[graph][column]; }
    const std::vector<std::string>& GraphTitles() const { return graph_titles_; }

private:
    void layout();
    void on_scroll(bool dragging);
    void set_page(double samples);
    void auto_scroll();
    void set_graph_column(int column, const Variant& v);
    // A graph's setting; error 9 for a graph outside 0..15.
    const Variant& prop(int g, int column) const;
    // Band height over the scale range of graph g; error 11 when the range is empty.
    double scale_of(int g, double band) const;
    double y_of(int g, double band, const Variant& v, double scale) const;
    void draw_level(int column, const Variant& level, Colour colour);
    void plot(const Variant& v);
    void redim_store(int32_t graphs_upper);
    int32_t store_rows() const;
    void pointing(int16_t button, int16_t shift, float x, float y);

    Variant max_segments_{int16_t{1000}};
    Variant pointing_segment_{int16_t{0}};
    int16_t mark_ = 0;
    Variant bp_level_{int16_t{0}}, xbp1_{int16_t{0}}, xbp2_{int16_t{0}};
    int16_t no_graphs_ = 0;
    int16_t sel_graph_ = 0;
    Colour pen_color_ = 0;
    Variant max_val_{int16_t{0}}, min_val_{int16_t{0}};
    Variant xfactor_{int16_t{20}};
    Variant new_val_{int16_t{0}};
    int16_t pointing_graph_ = 0;
    Variant pointing_value_{int16_t{0}};
    std::vector<std::string> graph_titles_;
    VariantArray graph_values_;
    Variant graph_props_[kPropGraphs][kPropColumns];
    float band_height_ = 0;
    double visible_samples_ = 0;
    int32_t cur_sample_ = 0;
    int16_t back_style_ = 1;
    FontSpec ambient_font_{"MS Sans Serif", 8.25f};
};

}  // namespace display

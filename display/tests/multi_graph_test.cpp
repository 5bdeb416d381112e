#include "display/multi_graph.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"
#include "platform/component/property_bag.h"
#include "platform/ui/fake_print_service.h"
#include "platform/ui/printer.h"

namespace display {
namespace {

using platform::basic::VarType;
using platform::ui::DrawKind;
using platform::ui::DrawOp;
using platform::ui::RGB;

using platform::basic::testing::error_of;

Variant v(int16_t x) { return Variant(x); }
Variant d(double x) { return Variant(x); }

struct Scale {
    double min, max, base, x1, x2;
};

// Configures the graph the way the main window does before a test.
void configure(MultiGraph& g, const std::vector<Scale>& scales, int16_t max_segments = 2000) {
    g.MaxSegments = v(max_segments);
    g.Reset();
    g.Xfactor = v(40);
    g.NoGraphs = int16_t(scales.size());
    for (size_t i = 0; i < scales.size(); ++i) {
        g.SelGraph = int16_t(i + 1);
        g.MaxVal = d(scales[i].max);
        g.MinVal = d(scales[i].min);
        // The main window skips a failing step: a graph without a scale has no lines.
        if (scales[i].min == scales[i].max) continue;
        g.BPlevel = d(scales[i].base);
        g.XBP1 = d(scales[i].x1);
        g.XBP2 = d(scales[i].x2);
    }
    g.SetFont("Arial", true, false, v(8));
    g.ForeColor = RGB(0, 0, 0);
    std::vector<std::string> titles;
    for (size_t i = 0; i < scales.size(); ++i) titles.push_back("Graph " + std::to_string(i + 1));
    g.SetTitles(titles);
}

void feed(MultiGraph& g, const std::vector<double>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        g.SelGraph = int16_t(i + 1);
        g.NewVal = d(values[i]);
    }
}

const DrawOp& last_line(const MultiGraph& g) {
    const auto& ops = g.Pic_foil.display_list();
    for (auto it = ops.rbegin(); it != ops.rend(); ++it)
        if (it->kind == DrawKind::Line) return *it;
    throw std::logic_error("no line");
}

class MultiGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        graph.Move(0, 0, 4905, 3600);  // the main window's instance
    }
    MultiGraph graph;
};

TEST_F(MultiGraphTest, ConfiguringLaysOutBandsLinesAndTitles) {
    configure(graph, {{30, 300, 100, 150, 200}, {0, 10, 5, 7, 9}});
    const float bh = graph.Pic_foil.ScaleHeight() / 2;
    EXPECT_FLOAT_EQ(graph.BandHeight(), bh);
    EXPECT_FLOAT_EQ(graph.Pic_foil.Width(), 80000.0f);
    EXPECT_EQ(graph.VisibleSamples(), 122);
    EXPECT_EQ(graph.HScroll1.Max(), 2000 - 122);

    // Each band's bottom line, wide in the button face colour and then thin in black.
    const auto& ops = graph.Pic_foil.display_list();
    ASSERT_GE(ops.size(), 4u);
    EXPECT_EQ(ops[0].y1, bh);
    EXPECT_EQ(ops[0].width, 3);
    EXPECT_EQ(ops[0].colour, platform::ui::syscolour::ButtonFace);
    EXPECT_EQ(ops[1].width, 1);
    EXPECT_EQ(ops[1].colour, RGB(0, 0, 0));
    EXPECT_EQ(ops[3].y1, 2 * bh);
    EXPECT_EQ(ops[3].x2, 2000.0f);

    // Graph 1's base line: 100 on a 30..300 scale, 100 x scale above the band's bottom.
    const DrawOp& base = ops[4];
    EXPECT_NEAR(base.y1, bh - 100 * bh / 270, 1e-3);
    EXPECT_EQ(base.colour, RGB(0, 0, 0));
    EXPECT_EQ(ops[5].colour, RGB(255, 0, 50));
    EXPECT_EQ(graph.GraphTitles().size(), 3u);
    const DrawOp& title2 = ops.back();
    EXPECT_EQ(title2.kind, DrawKind::Text);
    EXPECT_EQ(title2.text, "Graph 2");
    EXPECT_EQ(title2.x1, 2.0f);
    EXPECT_FLOAT_EQ(title2.y1, bh);
}

// The scale's bottom only narrows the scale: a value stands its whole size above the band's
// bottom line, so the RISK graphs' calibration values (0 to 5) stay inside their own band.
TEST_F(MultiGraphTest, ValuesRiseFromTheBandsBottomLineByTheirWholeSize) {
    configure(graph, {{30, 300, 100, 70, 130}, {0, 0, 0, 0, 0}});
    const float bh = graph.BandHeight();
    const double scale = bh / 270.0;
    auto piece_of_graph_1 = [&] {
        const auto& ops = graph.Pic_foil.display_list();
        return ops[ops.size() - 2];
    };
    feed(graph, {0, 7});
    EXPECT_NEAR(piece_of_graph_1().y2, bh, 1e-3);
    // A graph without a scale draws on its bottom line, and still keeps the value.
    EXPECT_NEAR(last_line(graph).y2, 2 * bh, 1e-3);
    EXPECT_EQ(graph.GraphValues().get({0, 2}), d(7));

    feed(graph, {5, 8});
    DrawOp piece = piece_of_graph_1();
    EXPECT_EQ(piece.x1, 0.0f);
    EXPECT_EQ(piece.x2, 1.0f);
    EXPECT_NEAR(piece.y1, bh, 1e-3);
    EXPECT_NEAR(piece.y2, bh - 5 * scale, 1e-3);
    EXPECT_LT(piece.y2, bh);  // above the band's bottom line, inside band 1

    feed(graph, {30, 8});
    EXPECT_NEAR(piece_of_graph_1().y2, bh - 30 * scale, 1e-3);
    // 300 reaches a ninth of a band above the band's top.
    feed(graph, {300, 8});
    EXPECT_NEAR(piece_of_graph_1().y2, -bh / 9, 1e-3);

    graph.SelGraph = 2;
    EXPECT_EQ(error_of([&] { graph.BPlevel = d(1); }), 11);
}

TEST_F(MultiGraphTest, OnlyTheLastGraphCompletesASample) {
    configure(graph, {{0, 10, 0, 0, 0}, {0, 10, 0, 0, 0}, {0, 10, 0, 0, 0}});
    const float bh = graph.BandHeight();
    graph.Pic_foil.ForeColor = RGB(1, 2, 3);
    graph.SelGraph = 1;
    graph.PenColor = RGB(0, 0, 255);
    graph.NewVal = d(5);
    graph.NewVal = d(6);
    EXPECT_EQ(graph.CurSample(), 0);
    const DrawOp& first = last_line(graph);
    EXPECT_EQ(first.x1, -1.0f);  // the first piece rises from the band's bottom, left of the edge
    EXPECT_NEAR(first.y1, bh, 1e-3);
    EXPECT_EQ(first.colour, RGB(0, 0, 255));
    EXPECT_EQ(graph.GraphValues().get({0, 1}), d(6));
    graph.SelGraph = 2;
    graph.NewVal = d(1);
    EXPECT_EQ(graph.CurSample(), 0);
    graph.SelGraph = 3;
    graph.NewVal = d(2);
    EXPECT_EQ(graph.CurSample(), 1);
    EXPECT_EQ(graph.NewVal(), d(2));

    graph.Mark = 12;
    graph.SelGraph = 1;
    graph.NewVal = d(1);
    EXPECT_EQ(last_line(graph).colour, platform::basic::palette_colour(12));
    graph.Mark = 3;
    graph.NewVal = d(1);
    EXPECT_EQ(last_line(graph).width, 3);
    graph.set_design_mode(true);
    EXPECT_EQ(error_of([&] { graph.Mark = 0; }), 382);
}

TEST_F(MultiGraphTest, TheViewFollowsTheNewestSample) {
    configure(graph, {{0, 10, 0, 0, 0}});
    for (int k = 1; k <= 97; ++k) feed(graph, {1});
    EXPECT_EQ(graph.HScroll1.Value(), 0);
    for (int16_t expected : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{2}}) {
        feed(graph, {1});
        EXPECT_EQ(graph.HScroll1.Value(), expected) << "sample " << graph.CurSample();
        EXPECT_EQ(graph.HScroll1.Max(), expected);
        EXPECT_FLOAT_EQ(graph.Pic_foil.Left(), -40.0f * float(expected));
    }
    // Dragged back, the view stays until the next sample completes.
    graph.HScroll1.Max = 500;
    graph.HScroll1.user_drag(0);
    graph.HScroll1.user_release(0);
    EXPECT_EQ(graph.Pic_foil.Left(), 0.0f);
    feed(graph, {1});
    EXPECT_EQ(graph.HScroll1.Value(), 3);
}

// Resized, the chart lays out its own parts: the surface keeps its width of a sample and its
// vertical unit of a pixel, so new pieces go on in the bands drawn before, at every size.
TEST_F(MultiGraphTest, AResizeKeepsTheStepAndTheBandsOfTheNewPieces) {
    graph.Move(60, 90, 4905, 4485);
    configure(graph, std::vector<Scale>(6, {0, 10, 0, 0, 0}));
    const float bh = graph.BandHeight();
    const auto piece_of_graph_6 = [&](double value) {
        feed(graph, {1, 1, 1, 1, 1, value});
        return last_line(graph);
    };
    const DrawOp before = piece_of_graph_6(5);
    for (const float k : {1.4f, 0.8f, 1.0f}) {
        SCOPED_TRACE(k);
        graph.Move(60 * k, 90 * k, 4905 * k, 4485 * k);
        EXPECT_FLOAT_EQ(graph.Pic_foil.Height(), 4485 * k - graph.HScroll1.Height() - 50);
        EXPECT_FLOAT_EQ(graph.Pic_foil.Width(), 80000);
        EXPECT_FLOAT_EQ(graph.BandHeight(), bh);
        const DrawOp now = piece_of_graph_6(5);
        EXPECT_FLOAT_EQ(now.tx2 - now.tx1, 40);  // one sample
        EXPECT_FLOAT_EQ(now.ty2, before.ty2);    // the same pixel row of band 6
        EXPECT_NEAR(now.ty2, (6 * bh - 5 * bh / 10) * platform::ui::kTwipsPerPixel, 1e-2);
    }
}

TEST_F(MultiGraphTest, PointingShowsGraphSampleAndValue) {
    configure(graph, {{0, 10, 0, 0, 0}, {0, 10, 0, 0, 0}}, 10);
    feed(graph, {2.5, 7});
    feed(graph, {3, 8});
    const float bh = graph.BandHeight();
    auto point = [&](float x, float y) {
        // The surface reports samples across and pixels down.
        graph.Pic_foil.user_mouse_move(0, 0, graph.Pic_foil.twips_x(x), graph.Pic_foil.twips_y(y));
    };
    point(0.4f, bh / 4);
    EXPECT_EQ(graph.PointingSegment(), Variant(int32_t{1}));
    EXPECT_EQ(graph.PointingGraph(), 1);
    EXPECT_EQ(graph.ToolTipText(), "Graph:1 Sample:1 Value:2.5");
    point(1.2f, bh * 1.5f);
    EXPECT_EQ(graph.ToolTipText(), "Graph:2 Sample:2 Value:8");
    point(30, bh * 0.5f);  // past the store: the value stays
    EXPECT_EQ(graph.ToolTipText(), "Graph:1 Sample:31 Value:8");
    point(5, bh * 1.5f);  // a slot that holds nothing yet
    EXPECT_EQ(graph.ToolTipText(), "Graph:2 Sample:6 Value:0");

    int moves = 0;
    graph.MouseMove.connect([&](int16_t&, int16_t&, float&, float&) { ++moves; });
    graph.Pic_foil.user_mouse_down(1, 0, graph.Pic_foil.twips_x(2), 0);
    EXPECT_TRUE(graph.Shape1.Visible());
    point(4, 1);
    EXPECT_EQ(moves, 1);
    EXPECT_NEAR(graph.Shape1.Left(), 2, 1e-3);
    EXPECT_NEAR(graph.Shape1.Width(), 2, 1e-3);
    EXPECT_NEAR(graph.Shape1.place_twips().width, 80, 0.1);  // two samples of 40 twips
    graph.Pic_foil.user_mouse_up(1, 0, 0, 0);
    EXPECT_FALSE(graph.Shape1.Visible());
}

TEST_F(MultiGraphTest, ExportRoundsToSixteenBitsAndGivesTheCount) {
    configure(graph, {{0, 10, 0, 0, 0}, {0, 10, 0, 0, 0}});
    VariantArray grp(VarType::Integer, {{0, 2001}, {0, 7}});
    Variant last{int16_t{-5}};
    graph.getGraphsData(grp, last);
    EXPECT_EQ(last, Variant(int32_t{0}));

    feed(graph, {2.5, 3.5});
    feed(graph, {-2.5, 40.2});
    graph.getGraphsData(grp, last);
    EXPECT_EQ(last, Variant(int32_t{2}));
    EXPECT_EQ(grp.get({1, 1}), v(2));
    EXPECT_EQ(grp.get({1, 2}), v(4));
    EXPECT_EQ(grp.get({2, 1}), v(-2));
    EXPECT_EQ(grp.get({2, 2}), v(40));
    EXPECT_EQ(grp.get({0, 1}), v(0));

    feed(graph, {40000, 1});
    Variant kept{int16_t{9}};
    VariantArray fresh(VarType::Integer, {{0, 2001}, {0, 7}});
    EXPECT_EQ(error_of([&] { graph.getGraphsData(fresh, kept); }), 6);
    EXPECT_EQ(fresh.get({2, 2}), v(40));
    EXPECT_EQ(kept, v(9));
}

TEST_F(MultiGraphTest, ATestLongerThanTheStoreKeepsWhatFitsAndExportsItsCount) {
    configure(graph, {{0, 10, 0, 0, 0}}, 5);  // room for 6 samples
    for (int k = 1; k <= 9; ++k) feed(graph, {double(k)});
    EXPECT_EQ(graph.CurSample(), 6);
    EXPECT_LE(last_line(graph).x2, 5.0f);  // nothing drawn past the surface

    VariantArray grp(VarType::Integer, {{0, 11}, {0, 2}});
    Variant last;
    graph.getGraphsData(grp, last);
    EXPECT_EQ(last, Variant(int32_t{6}));
    EXPECT_EQ(grp.get({6, 1}), v(6));
    EXPECT_EQ(grp.get({7, 1}), v(0));

    // A GRP with fewer rows takes what it can hold (the main window's holds 2000 of 2001).
    VariantArray small(VarType::Integer, {{0, 5}, {0, 2}});
    graph.getGraphsData(small, last);
    EXPECT_EQ(last, Variant(int32_t{4}));
    EXPECT_EQ(small.get({4, 1}), v(4));
}

TEST_F(MultiGraphTest, ResetAndMaxSegmentsShapeTheStore) {
    graph.MaxSegments = v(2000);
    graph.Reset();
    EXPECT_EQ(graph.GraphValues().ubound(1), 2000);
    EXPECT_EQ(graph.GraphValues().ubound(2), 15);
    EXPECT_EQ(graph.GraphValues().get({2000, 10}), v(0));
    EXPECT_TRUE(graph.GraphValues().get({2000, 11}).is_empty());
    EXPECT_EQ(graph.Xfactor(), v(20));
    EXPECT_EQ(graph.NoGraphs(), 0);
    graph.MaxSegments = v(2000);
    EXPECT_EQ(graph.GraphValues().ubound(2), 10);
    EXPECT_TRUE(graph.GraphValues().get({0, 1}).is_empty());

    // Per-graph settings reach the selected graph's column; the getter gives the last set.
    graph.SelGraph = 2;
    graph.MaxVal = v(300);
    graph.SelGraph = 3;
    graph.MaxVal = v(10);
    EXPECT_EQ(graph.GraphProps(2, 2), v(300));
    EXPECT_EQ(graph.MaxVal(), v(10));
    graph.SelGraph = 16;
    EXPECT_EQ(error_of([&] { graph.MaxVal = v(99); }), 9);
    EXPECT_EQ(graph.MaxVal(), v(99));
    EXPECT_EQ(error_of([&] { graph.NoGraphs = 0; }), 11);
    graph.NoGraphs = 3;
    EXPECT_EQ(error_of([&] { graph.SetTitles({"a", "b"}); }), 9);
    EXPECT_EQ(graph.GraphTitles()[1], "b");

    graph.MaxSegments = v(0);
    graph.HScroll1.Max = 10;
    graph.HScroll1.Value = 3;
    EXPECT_EQ(graph.MaxSegments(), v(1));
}

TEST_F(MultiGraphTest, PropertiesPersistWithTheirDefaults) {
    platform::component::PropertyBag bag;
    graph.BackColor = RGB(255, 255, 255);
    graph.ForeColor = RGB(0, 0, 0);
    graph.WriteProperties(bag);
    EXPECT_TRUE(bag.contains("BackColor"));
    EXPECT_FALSE(bag.contains("MaxSegments"));
    EXPECT_FALSE(bag.contains("Xfactor"));

    MultiGraph loaded("MultiGraph2");
    loaded.MaxSegments = v(50);
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.BackColor(), RGB(255, 255, 255));
    EXPECT_EQ(loaded.MaxSegments(), v(1000));
    EXPECT_EQ(loaded.GraphValues().ubound(1), 1000);
    EXPECT_EQ(loaded.GraphValues().ubound(2), 10);
}

// ---- printing ----

class PrintGraphsTest : public MultiGraphTest {
protected:
    void SetUp() override {
        MultiGraphTest::SetUp();
        platform::ui::reset_printer();
    }
    void TearDown() override { platform::ui::reset_printer(); }
    const std::vector<DrawOp>& page() const { return platform::ui::printer().display_list(); }
    std::vector<DrawOp> lines() const {
        std::vector<DrawOp> v;
        for (const auto& op : page())
            if (op.kind == DrawKind::Line) v.push_back(op);
        return v;
    }
    platform::ui::FakePrintService service;
};

TEST_F(PrintGraphsTest, FramesLinesTitlesAndTracesFillTheBlock) {
    configure(graph, {{0, 10, 5, 7, 9}, {20, 120, 70, 100, 110}, {0, 4, 1, 2, 3}});
    graph.SelGraph = 1;
    graph.PenColor = RGB(0, 128, 0);
    graph.SelGraph = 2;
    graph.PenColor = RGB(0, 0, 200);
    for (double x : {1.0, 2.0, 3.0, 4.0}) feed(graph, {x, 20 + 10 * x, x});

    graph.PrintGraphs(Variant(), v(400), v(0), v(3000), v(3000));
    const auto l = lines();
    // Per band: 4 frame lines, base, two thresholds, 3 trace pieces.
    ASSERT_EQ(l.size(), 3u * 10u);
    const double bh = 1000;
    // Band 2: frame from 1100 down to its bottom at 2000.
    const auto* band2 = &l[10];
    EXPECT_EQ(band2[0].y1, 2000.0f);
    EXPECT_EQ(band2[0].width, 5);
    EXPECT_EQ(band2[1].y2, 1100.0f);
    EXPECT_EQ(band2[3].y1, 1100.0f);
    // Base line at 70 on a 20..120 scale: 70 x scale above the band's bottom, as on screen.
    EXPECT_EQ(band2[4].width, 2);
    EXPECT_EQ(band2[4].colour, RGB(0, 0, 0));
    EXPECT_FLOAT_EQ(band2[4].y1, float(2000 - 70 * bh / 100));
    EXPECT_EQ(band2[5].colour, RGB(125, 0, 0));
    // Trace: dx = 3000 / 4, points at 400, 1150, 1900 and 2650.
    EXPECT_EQ(band2[7].x1, 400.0f);
    EXPECT_EQ(band2[9].x1, 1900.0f);
    EXPECT_EQ(band2[9].x2, 2650.0f);
    EXPECT_EQ(band2[7].width, 3);
    EXPECT_EQ(band2[7].colour, RGB(0, 0, 200));
    EXPECT_FLOAT_EQ(band2[7].y1, float(2000 - 30 * bh / 100));
    EXPECT_EQ(l[7].colour, RGB(0, 128, 0));
    EXPECT_EQ(l[27].colour, RGB(0, 0, 0));  // graph 3 has no pen colour of its own

    std::vector<std::string> titles;
    for (const auto& op : page())
        if (op.kind == DrawKind::Text) {
            titles.push_back(op.text);
            EXPECT_EQ(op.colour, RGB(125, 0, 0));
        }
    EXPECT_EQ(titles, (std::vector<std::string>{"Graph 1", "Graph 2", "Graph 3"}));
    // Each title is printed on the paper's white, over the lines drawn before it, and the
    // printer is left transparent for the caller's text.
    for (const auto& op : page())
        if (op.kind == DrawKind::Text) {
            EXPECT_FALSE(op.font_transparent) << op.text;
            EXPECT_EQ(op.back_colour, RGB(255, 255, 255)) << op.text;
        }
    EXPECT_TRUE(platform::ui::printer().FontTransparent());
    const auto& t1 = page()[7];
    EXPECT_EQ(t1.x1, 450.0f);
    EXPECT_FLOAT_EQ(t1.y2, 1000.0f - 30);
    EXPECT_TRUE(platform::ui::printer().pages_so_far().empty());  // no page was ended
    platform::ui::printer().EndDoc();
    ASSERT_EQ(service.jobs().size(), 1u);
    EXPECT_EQ(service.last().pages.size(), 1u);
}

// The page maps values as the screen does: a RISK band's lines at their levels above its
// bottom, and the calibration's first segments (values 0 to 5) inside the band's own frame.
TEST_F(PrintGraphsTest, ARiskBandsLinesAndCalibrationPointsStandInItsOwnFrame) {
    const Scale risk{30, 300, 100, 70, 130};
    configure(graph, {risk, risk, risk, risk, risk, {0, 20, 10, 7, 11}});
    for (double x : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 100.0, 120.0}) feed(graph, {x, x, x, x, x, x});

    graph.PrintGraphs(Variant(), v(400), v(850), v(9000), v(12000));
    const auto l = lines();
    // Per band: 4 frame lines, base, two thresholds, 7 trace pieces.
    ASSERT_EQ(l.size(), 6u * 14u);
    const double bh = 2000, scale = bh / 270;
    for (int g = 1; g <= 5; ++g) {
        SCOPED_TRACE("band " + std::to_string(g));
        const DrawOp* band = &l[size_t(g - 1) * 14];
        const double bottom = 850 + g * bh, frame_top = bottom - bh + 100;
        EXPECT_FLOAT_EQ(band[0].y1, float(bottom));
        EXPECT_FLOAT_EQ(band[4].y1, float(bottom - 100 * scale));
        EXPECT_FLOAT_EQ(band[5].y1, float(bottom - 70 * scale));
        EXPECT_FLOAT_EQ(band[6].y1, float(bottom - 130 * scale));
        // The calibration's pieces, samples 1 to 6, within the frame.
        for (int k = 7; k < 12; ++k) {
            for (float y : {band[k].y1, band[k].y2}) {
                EXPECT_LE(y, float(bottom));
                EXPECT_GT(y, float(frame_top));
            }
        }
        EXPECT_FLOAT_EQ(band[7].y1, float(bottom));  // value 0 on the frame's bottom
        EXPECT_FLOAT_EQ(band[11].y2, float(bottom - 5 * scale));
    }
}

TEST_F(PrintGraphsTest, MissingPartsAreLeftOutAndTheRestIsDrawn) {
    graph.MaxSegments = v(100);
    graph.Reset();
    graph.Xfactor = v(40);
    graph.NoGraphs = 2;
    graph.SelGraph = 2;
    graph.MaxVal = v(10);
    graph.MinVal = v(0);
    graph.SelGraph = 1;
    feed(graph, {4, 5});  // one sample: no trace piece
    graph.PrintGraphs(Variant(), v(0), v(0), v(1000), v(2000));
    const auto l = lines();
    ASSERT_EQ(l.size(), 2u * 7u);
    // Band 1 has no scale: its lines lie on its frame's bottom.
    EXPECT_EQ(l[4].y1, 1000.0f);
    for (const auto& op : page()) EXPECT_EQ(op.kind, DrawKind::Line);

    platform::ui::reset_printer();
    MultiGraph empty("MultiGraph3");
    EXPECT_TRUE(empty.PrintGraphs(Variant(), v(0), v(0), v(1000), v(1000)).is_empty());
    EXPECT_TRUE(page().empty());
}

TEST_F(MultiGraphTest, PrintingWithoutAPrinterFailsNothing) {
    platform::ui::reset_printer();
    configure(graph, {{0, 10, 5, 7, 9}});
    feed(graph, {1});
    feed(graph, {2});
    EXPECT_TRUE(graph.PrintGraphs(Variant(), v(0), v(0), v(1000), v(1000)).is_empty());
    EXPECT_TRUE(platform::ui::printer().display_list().empty());
    platform::ui::reset_printer();
}

}  // namespace
}  // namespace display

// The display controls as a person sees them: each shown on a form offscreen, grabbed, and
// checked at a few pixels that only the right drawing gives; the graphs printed to a PDF.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>

#include "display/gui.h"
#include "display/label_effect.h"
#include "display/lights.h"
#include "display/multi_graph.h"
#include "localisation/ez2_mod.h"
#include "platform/qt/offscreen.h"
#include "platform/qt/qt_print_service.h"
#include "platform/qt/tests/run_command.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/printer.h"

namespace display {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using platform::qt::GrabbedImage;
using ui::RGB;

struct Rect {
    float left, top, width, height;  // twips on the form
};

bool near(ui::Colour a, ui::Colour b, int tolerance) {
    return std::abs(ui::red_of(a) - ui::red_of(b)) <= tolerance &&
           std::abs(ui::green_of(a) - ui::green_of(b)) <= tolerance &&
           std::abs(ui::blue_of(a) - ui::blue_of(b)) <= tolerance;
}

// How many pixels inside r are within tolerance of colour.
int count(const GrabbedImage& img, Rect r, ui::Colour colour, int tolerance = 0) {
    int n = 0;
    const int x0 = int(r.left / ui::kTwipsPerPixel), y0 = int(r.top / ui::kTwipsPerPixel);
    const int x1 = int((r.left + r.width) / ui::kTwipsPerPixel), y1 = int((r.top + r.height) / ui::kTwipsPerPixel);
    for (int y = y0; y < y1 && y < img.height(); ++y)
        for (int x = x0; x < x1 && x < img.width(); ++x)
            if (near(img.at(x, y), colour, tolerance)) ++n;
    return n;
}

class DisplayViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::qt::ensure_application();
        ui::set_event_loop(&loop);
        form.BackColor = RGB(255, 255, 255);
    }
    void TearDown() override { ui::set_event_loop(nullptr); }
    // A form whose inside is width x height twips.
    void size_form(float width, float height) { form.Move(0, 0, width + 120, height + 120 + 330); }
    GrabbedImage grab(const char* png) {
        const GrabbedImage img = platform::qt::grab_form(form);
        EXPECT_TRUE(img.save_png(fs::temp_directory_path() / png));
        return img;
    }

    ui::FakeEventLoop loop;
    ui::Form form{"FR_Display"};
};

TEST_F(DisplayViewsTest, CaptionStripShowsItsBandAndTheMessageOnIt) {
    size_form(9195, 465);
    auto& strip = form.add<LabelEffect>("LabelEffect1");
    strip.Move(0, 0, 9195, 465);
    strip.FONTname = "Arial";
    strip.FONTsize = 14;
    strip.ForeColor = RGB(255, 255, 0);
    strip.Caption = "READY READY READY";
    const Rect band{0, 0, 9195, 465};
    const Rect centre{3000, 0, 3195, 465};
    const Rect right_end{8400, 0, 795, 465};

    GrabbedImage img = grab("display_strip_caption.png");
    EXPECT_EQ(img.at_twips(60, 60), RGB(64, 64, 64));
    EXPECT_EQ(count(img, right_end, RGB(64, 64, 64)), count(img, right_end, 0, 255));  // nothing out there
    EXPECT_GT(count(img, centre, RGB(255, 255, 0), 40), 20);  // the centred message

    // The dissolve prints its text on the band itself, with the label hidden.
    strip.Show_Disolve("DISSOLVING", 10);
    img = grab("display_strip_dissolve.png");
    const int printed = count(img, centre, RGB(255, 255, 0), 40);
    EXPECT_GT(printed, 20);
    // After the five ticks of pause, dots in the band's colour eat the text away.
    loop.advance(500);
    EXPECT_EQ(count(grab("display_strip_paused.png"), centre, RGB(255, 255, 0), 40), printed);
    loop.advance(300);
    EXPECT_LT(count(grab("display_strip_eaten.png"), centre, RGB(255, 255, 0), 40), printed / 2);
    strip.Clear();
    img = grab("display_strip_clear.png");
    EXPECT_EQ(count(img, band, RGB(255, 255, 0), 40), 0);
}

class FrontPanelViewTest : public DisplayViewsTest {
protected:
    void SetUp() override {
        DisplayViewsTest::SetUp();
        auto& table = localisation::ez2_mod().LocTable;
        table[33].ShownText = "START TEST";
        table[35].ShownText = "END TEST";
        table[324].ShownText = "NEW TEST";
        size_form(GUI::kDesignWidth, GUI::kDesignHeight);
        panel.Move(0, 0, GUI::kDesignWidth, GUI::kDesignHeight);
        panel.EULANoteVisible(false, "");
        panel.Gotoframe(0);
    }
    void TearDown() override {
        localisation::ez2_mod().reset();
        DisplayViewsTest::TearDown();
    }
    GUI& panel = form.add<GUI>("GUI1");
    const Rect picture5{10050, 180, 1125, 975};
};

TEST_F(FrontPanelViewTest, ReadyPanelShowsArtButtonsStripAndLogo) {
    const GrabbedImage img = grab("display_panel_ready.png");
    EXPECT_EQ(img.at_twips(11000, 5000), RGB(18, 24, 40));  // the panel's face
    EXPECT_EQ(img.at_twips(1000, 6300), RGB(34, 44, 72));   // the command column
    EXPECT_EQ(img.at_twips(4890, 310), RGB(0, 0, 0));       // the indicator strip
    EXPECT_EQ(img.at_twips(420 + 562, 7320 + 127), RGB(255, 0, 0));  // the exit button, flat in its colour
    EXPECT_GT(count(img, {570, 450, 825, 795}, RGB(135, 194, 187), 40), 100);   // start button
    EXPECT_GT(count(img, picture5, RGB(125, 142, 202), 30), 10);                 // the logo's rings
    EXPECT_EQ(count(img, picture5, RGB(209, 122, 68), 30), 0);
    // Ready: Database is enabled and white, Basic disabled and greyed.
    const Rect database{390, 2130, 1215, 345}, basic{390, 2832, 1215, 345};
    EXPECT_GT(count(img, database, RGB(255, 255, 255), 40), 20);
    EXPECT_EQ(count(img, basic, RGB(255, 255, 255), 40), 0);
    EXPECT_GT(count(img, basic, ui::resolve_colour(ui::syscolour::GrayText), 40), 20);
}

TEST_F(FrontPanelViewTest, EndedPanelShowsTheHeadInPlaceOfTheLogo) {
    panel.Command2(0).user_click();  // testing
    panel.Command2(0).user_click();  // ended
    ASSERT_EQ(panel.PanelState(), panelstate::Ended);
    const GrabbedImage img = grab("display_panel_ended.png");
    // The head's filled circle: centre 42, 40 of its 100 x 100 grid, inside Picture5.
    EXPECT_TRUE(near(img.at_twips(10050 + 90 + 0.42f * 945, 180 + 90 + 0.40f * 855), RGB(209, 122, 68), 30));
    EXPECT_EQ(count(img, picture5, RGB(125, 142, 202), 30), 0);
}

// The bands of rows inside r that hold any pixel of colour: one per line of text.
int text_bands(const GrabbedImage& img, Rect r, ui::Colour colour) {
    int bands = 0;
    bool in_band = false;
    for (float y = r.top; y < r.top + r.height; y += ui::kTwipsPerPixel) {
        const bool ink = count(img, {r.left, y, r.width, ui::kTwipsPerPixel}, colour, 60) > 0;
        if (ink && !in_band) ++bands;
        in_band = ink;
    }
    return bands;
}

TEST_F(FrontPanelViewTest, StartButtonWrapsItsCaptionOnItsFlatFace) {
    panel.Gotoframe(panelstate::Ended);
    ASSERT_EQ(panel.Command2(0).Caption(), "NEW TEST");
    const GrabbedImage img = grab("display_panel_new_test.png");
    const Rect start{570, 450, 825, 795};
    EXPECT_EQ(img.at_twips(start.left + 60, start.top + 60), RGB(135, 194, 187));
    // "NEW" above "TEST", both clear of the button's sides.
    const Rect inside{start.left + 45, start.top + 45, start.width - 90, start.height - 90};
    EXPECT_EQ(text_bands(img, inside, RGB(0, 0, 0)), 2);
    EXPECT_EQ(count(img, {start.left, start.top + 45, 45, start.height - 90}, RGB(0, 0, 0), 60), 0);
    EXPECT_EQ(count(img, {start.left + start.width - 45, start.top + 45, 45, start.height - 90}, RGB(0, 0, 0), 60), 0);
}

// The first and last column inside r that hold any pixel of colour, as twips from r's left
// and right edges; -1 for both when there is none.
std::pair<float, float> ink_margins(const GrabbedImage& img, Rect r, ui::Colour colour) {
    int first = -1, last = -1;
    const int x0 = int(r.left / ui::kTwipsPerPixel), x1 = int((r.left + r.width) / ui::kTwipsPerPixel);
    for (int x = x0; x < x1; ++x)
        if (count(img, {float(x) * ui::kTwipsPerPixel, r.top, ui::kTwipsPerPixel, r.height}, colour, 60) > 0) {
            if (first < 0) first = x;
            last = x;
        }
    if (first < 0) return {-1, -1};
    return {float(first - x0) * ui::kTwipsPerPixel, float(x1 - 1 - last) * ui::kTwipsPerPixel};
}

TEST_F(FrontPanelViewTest, ASmallerPanelScalesItsFontsSoCaptionsStillFit) {
    const float f = 0.6f;
    size_form(GUI::kDesignWidth * f, GUI::kDesignHeight * 0.7f);
    panel.Move(0, 0, GUI::kDesignWidth * f, GUI::kDesignHeight * 0.7f);
    const GrabbedImage img = grab("display_panel_small.png");
    struct Caption {
        const char* what;
        const ui::VisualControl& part;
        ui::Colour ink;
        float edge;  // twips of frame round the caption's room
    };
    const Caption captions[] = {
        {"Recording", panel.Label1(7), RGB(255, 255, 255), 0},
        {"Source", panel.Label1(8), RGB(255, 255, 255), 0},
        {"START TEST", panel.Command2(0), RGB(0, 0, 0), 45},
    };
    for (const Caption& c : captions) {
        const auto p = c.part.place_twips();
        const Rect room{p.left + c.edge, p.top + c.edge, p.width - 2 * c.edge, p.height - 2 * c.edge};
        const auto [left, right] = ink_margins(img, room, c.ink);
        EXPECT_GT(left, 0) << c.what;  // whole and centred, not cut at the sides
        EXPECT_GT(right, 0) << c.what;
        EXPECT_LE(std::abs(left - right), 2 * ui::kTwipsPerPixel) << c.what;
    }
}

// A point of an emblem's 100 x 100 drawing grid, in twips on the form.
struct EmblemPoint {
    float x, y;
};
EmblemPoint on_emblem(const Rect& emblem, float u, float v) {
    return {10050 + emblem.left + u * emblem.width / 100, 180 + emblem.top + v * emblem.height / 100};
}

TEST_F(FrontPanelViewTest, EmblemsShowOpenRingsBesideTheHeadAndAnOrangeFolder) {
    panel.Gotoframe(panelstate::Ended);
    GrabbedImage img = grab("display_panel_head.png");
    // Along the row through the rings' centre, right of the head: three separate arcs with
    // the black of the box between them, not one filled disc.
    const Rect head{90, 90, 945, 855};
    const ui::Colour ring = RGB(233, 172, 112);
    int arcs = 0, black = 0;
    bool in_arc = false;
    const EmblemPoint from = on_emblem(head, 65, 44), to = on_emblem(head, 95, 44);
    const int row = int(from.y / ui::kTwipsPerPixel);
    for (int x = int(from.x / ui::kTwipsPerPixel); x <= int(to.x / ui::kTwipsPerPixel); ++x) {
        const bool on = near(img.at(x, row), ring, 30);
        if (on && !in_arc) ++arcs;
        in_arc = on;
        if (img.at(x, row) == RGB(0, 0, 0)) ++black;
    }
    EXPECT_EQ(arcs, 3);
    EXPECT_GT(black, 6);
    const EmblemPoint face = on_emblem(head, 42, 40);
    EXPECT_TRUE(near(img.at_twips(face.x, face.y), RGB(209, 122, 68), 30));

    panel.Gotoframe(panelstate::Folder);
    img = grab("display_panel_folder.png");
    const Rect folder{60, 60, 1035, 885};
    const EmblemPoint front = on_emblem(folder, 50, 60), sheet = on_emblem(folder, 60, 27);
    EXPECT_EQ(img.at_twips(front.x, front.y), RGB(233, 172, 112));
    EXPECT_EQ(img.at_twips(sheet.x, sheet.y), RGB(240, 240, 240));
}

TEST_F(DisplayViewsTest, LevelMeterLightsOnlyThePictureChosen) {
    size_form(Lights::kDesignWidth, Lights::kDesignHeight);
    auto& meter = form.add<Lights>("Lights1");
    meter.Move(0, 0, Lights::kDesignWidth, Lights::kDesignHeight);
    // Bars' middles: every picture's bars lie on one grid, 70 wide and 115 apart, with one in
    // the middle of the centre segment at 2895; they span 40..305 down.
    const float first_bar = 100 + 35;                       // picture 14's first bar
    const float centre_bar = 2895;                          // picture 0's middle bar
    const float bright_bar = 100 + 19 * 115 + 35;           // picture 14's; a gap in picture 0
    const float y = 30 + 172;

    meter.Gotoframe(0);  // the centre segment only, green
    GrabbedImage img = grab("display_meter_0.png");
    EXPECT_EQ(img.at_twips(centre_bar, y), RGB(0, 220, 60));
    EXPECT_EQ(img.at_twips(bright_bar, y), RGB(0, 0, 0));
    EXPECT_EQ(img.at_twips(first_bar, y), RGB(0, 0, 0));

    meter.Gotoframe(14);  // every bar, bright
    img = grab("display_meter_14.png");
    EXPECT_EQ(img.at_twips(first_bar, y), RGB(255, 60, 40));
    EXPECT_EQ(img.at_twips(bright_bar, y), RGB(255, 60, 40));
    EXPECT_EQ(img.at_twips(first_bar + 57, y), RGB(0, 0, 0));  // between two bars

    meter.Gotoframe(15);  // nothing
    img = grab("display_meter_none.png");
    EXPECT_EQ(img.at_twips(centre_bar, y), RGB(0, 0, 0));
}

TEST_F(DisplayViewsTest, LevelMeterBarsStandStillFromPictureToPicture) {
    size_form(Lights::kDesignWidth, Lights::kDesignHeight);
    auto& meter = form.add<Lights>("Lights1");
    meter.Move(0, 0, Lights::kDesignWidth, Lights::kDesignHeight);
    const int row = int((30 + 172) / ui::kTwipsPerPixel), columns = int(Lights::kDesignWidth / ui::kTwipsPerPixel);
    auto lit_columns = [&](int picture) {
        meter.Gotoframe(picture);
        const GrabbedImage img = grab("display_meter_grid.png");
        std::vector<bool> lit(std::size_t(columns), false);
        for (int x = 0; x < columns; ++x) lit[std::size_t(x)] = img.at(x, row) != RGB(0, 0, 0);
        return lit;
    };
    // Picture 14 lights every bar; any other picture lights some of the same bars.
    const std::vector<bool> all = lit_columns(14);
    for (int picture = 0; picture < 14; ++picture) {
        const std::vector<bool> lit = lit_columns(picture);
        int shown = 0, off_grid = 0;
        for (int x = 0; x < columns; ++x) {
            shown += lit[std::size_t(x)];
            off_grid += lit[std::size_t(x)] && !all[std::size_t(x)];
        }
        EXPECT_GT(shown, 20) << picture;
        EXPECT_EQ(off_grid, 0) << "picture " << picture;
    }
}

// One graph from 0 to 100 with its base at 50 and thresholds at 30 and 70.
void configure_one(MultiGraph& g) {
    g.MaxSegments = Variant(int16_t{2000});
    g.Reset();
    g.Xfactor = Variant(int16_t{45});  // 3 pixels a sample
    g.NoGraphs = int16_t{1};
    g.SelGraph = int16_t{1};
    g.MaxVal = Variant(100.0);
    g.MinVal = Variant(0.0);
    g.PenColor = RGB(0, 0, 255);
    g.BPlevel = Variant(50.0);
    g.XBP1 = Variant(70.0);
    g.XBP2 = Variant(30.0);
    g.SetFont("Arial", true, false, Variant(int16_t{8}));
    g.ForeColor = RGB(0, 0, 0);
    g.SetTitles({"Stress"});
}

constexpr int kFrameBorderPx = 2;  // the graph's frame is a bordered picture box

// The y pixel of a value of the graph on the grabbed form.
int pixel_row(const MultiGraph& g, double value) {
    return kFrameBorderPx + int(g.BandHeight() - value / 100.0 * g.BandHeight() + 0.5);
}

::testing::AssertionResult colour_near_row(const GrabbedImage& img, int x, int row, ui::Colour c) {
    std::string seen;
    for (int y = row - 1; y <= row + 1; ++y) {
        if (y < 0 || y >= img.height()) continue;
        if (near(img.at(x, y), c, 40)) return ::testing::AssertionSuccess();
        seen += " " + std::to_string(img.at(x, y));
    }
    return ::testing::AssertionFailure() << "at x " << x << " rows around " << row << ":" << seen;
}

TEST_F(DisplayViewsTest, GraphDrawsItsLevelsAndTraceInTheBand) {
    size_form(4860, 3600);
    auto& graph = form.add<MultiGraph>("MultiGraph1");
    graph.Move(0, 0, 4860, 3600);
    configure_one(graph);
    for (int i = 0; i < 20; ++i) {
        graph.SelGraph = int16_t{1};
        graph.NewVal = Variant(i < 10 ? 80.0 : 20.0);
    }
    const GrabbedImage img = grab("display_graph.png");
    const int foil_x = kFrameBorderPx + int(graph.Pic_foil.Left() / ui::kTwipsPerPixel);
    const int sample5 = foil_x + 5 * 3 + 1, sample15 = foil_x + 15 * 3 + 1, beyond = foil_x + 40 * 3;
    EXPECT_TRUE(colour_near_row(img, sample5, pixel_row(graph, 80), RGB(0, 0, 255)));
    EXPECT_TRUE(colour_near_row(img, sample15, pixel_row(graph, 20), RGB(0, 0, 255)));
    EXPECT_FALSE(colour_near_row(img, beyond, pixel_row(graph, 80), RGB(0, 0, 255)));
    // Base and threshold lines run the whole width, the trace only as far as the samples.
    EXPECT_TRUE(colour_near_row(img, beyond, pixel_row(graph, 50), RGB(0, 0, 0)));
    EXPECT_TRUE(colour_near_row(img, beyond, pixel_row(graph, 70), RGB(255, 0, 50)));
    EXPECT_TRUE(colour_near_row(img, beyond, pixel_row(graph, 30), RGB(255, 0, 50)));
    // The scroll bar under the plot is a real one: arrows, thumb and track, not a plain box.
    const int bar_row = kFrameBorderPx + int((graph.HScroll1.Top() + graph.HScroll1.Height() / 2) / ui::kTwipsPerPixel);
    std::set<ui::Colour> shades;
    for (int x = kFrameBorderPx; x < int(graph.HScroll1.Width() / ui::kTwipsPerPixel); ++x) shades.insert(img.at(x, bar_row));
    EXPECT_GE(shades.size(), 3u);
}

TEST_F(DisplayViewsTest, AClickInTheGraphsScrollTrackMovesAboutOneScreen) {
    size_form(4860, 3600);
    auto& graph = form.add<MultiGraph>("MultiGraph1");
    graph.Move(0, 0, 4860, 3600);
    configure_one(graph);
    // High for the first 150 samples, low after; the view follows the newest, low ones.
    for (int i = 0; i < 300; ++i) {
        graph.SelGraph = int16_t{1};
        graph.NewVal = Variant(i < 150 ? 80.0 : 20.0);
    }
    const int foil_left = kFrameBorderPx;  // the frame's inside; the plot scrolls under it
    const int near_left = foil_left + 20;
    GrabbedImage img = grab("display_graph_scrolled.png");
    EXPECT_TRUE(colour_near_row(img, near_left, pixel_row(graph, 20), RGB(0, 0, 255)));
    const int16_t newest = graph.HScroll1.Value();

    // In the track left of the thumb, which stands at the right end.
    const float track_x = kFrameBorderPx * ui::kTwipsPerPixel + graph.HScroll1.Left() + 600;
    const float track_y = kFrameBorderPx * ui::kTwipsPerPixel + graph.HScroll1.Top() + graph.HScroll1.Height() / 2;
    ASSERT_TRUE(platform::qt::click_form(form, track_x, track_y));
    EXPECT_EQ(graph.HScroll1.Value(), newest - int(graph.VisibleSamples()));
    // A screen back, the older high samples fill the frame's left part.
    img = grab("display_graph_paged.png");
    EXPECT_TRUE(colour_near_row(img, near_left, pixel_row(graph, 80), RGB(0, 0, 255)));
}

using platform::qt::testing::run;

TEST_F(DisplayViewsTest, GraphsPrintThroughTheQtServiceToALandscapePdf) {
    const fs::path dir = fs::temp_directory_path() / ("display_print_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    platform::qt::QtPrintService service(platform::qt::QtPrintService::Target::Pdf);
    service.set_pdf_folder(dir);
    ui::set_print_service(&service);
    ui::reset_printer();
    {
        MultiGraph graph;
        configure_one(graph);
        for (int i = 0; i < 50; ++i) {
            graph.SelGraph = int16_t{1};
            graph.NewVal = Variant(double(i % 10) * 10);
        }
        ui::Printer& p = ui::printer();
        p.Orientation = ui::orientation::Landscape;
        graph.PrintGraphs(Variant(), Variant(int16_t{400}), Variant(int16_t{850}), Variant(int16_t{12000}),
                          Variant(int16_t{6000}));
        const ui::PrintOutcome out = p.EndDoc();
        ASSERT_FALSE(out.file.empty());
        ASSERT_TRUE(fs::exists(out.file));

        const std::string info = run("pdfinfo '" + out.file.string() + "' 2>/dev/null");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
        EXPECT_EQ(m[1], "1");
        ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page size:\s+([\d.]+)\s+x\s+([\d.]+))"))) << info;
        EXPECT_GT(std::stod(m[1]), std::stod(m[2]));  // landscape
        EXPECT_NE(run("pdftotext '" + out.file.string() + "' - 2>/dev/null").find("Stress"), std::string::npos);
    }
    ui::reset_printer();
    ui::set_print_service(nullptr);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace display

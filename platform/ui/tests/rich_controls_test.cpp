#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"
#include "platform/ui/file_list_box.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/line.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/resize_control.h"
#include "platform/ui/slider.h"
#include "platform/ui/tab_strip.h"
#include "platform/ui/toolbar.h"

namespace platform::ui {
namespace {

namespace fs = std::filesystem;

using platform::basic::testing::error_of;

// Image lists, toolbars and tab strips admit a new member the same way.
TEST(KeyedCollections, AddRefusesATakenKeyAndAPlaceOutsideTheList) {
    ImageList il;
    Toolbar tb;
    TabStrip ts;
    struct Case {
        const char* what;
        std::function<void(const std::string&, int32_t)> add;
        std::function<std::string(int32_t)> key_at;
    };
    const std::vector<Case> cases = {
        {"image list", [&](const std::string& k, int32_t i) { il.Add(k, "", 0x808080, i); },
         [&](int32_t i) { return std::string(il.Item(i).Key); }},
        {"toolbar", [&](const std::string& k, int32_t i) { tb.Add(k, "", tbrstyle::Default, "", i); },
         [&](int32_t i) { return std::string(tb.Item(i).Key); }},
        {"tab strip", [&](const std::string& k, int32_t i) { ts.Add(k, "", i); },
         [&](int32_t i) { return std::string(ts.Item(i).Key); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.add("A", -1);
        c.add("", -1);  // no key: never taken
        c.add("", -1);
        c.add("B", 1);
        EXPECT_EQ(c.key_at(1), "B");
        EXPECT_EQ(c.key_at(2), "A");
        EXPECT_EQ(error_of([&] { c.add("A", -1); }), 35602);
        EXPECT_EQ(error_of([&] { c.add("C", 0); }), 35600);
        EXPECT_EQ(error_of([&] { c.add("C", 6); }), 35600);
        c.add("C", 5);  // one past the end
        EXPECT_EQ(c.key_at(5), "C");
    }
}

TEST(Toolbar, ButtonClickCarriesTheButtonByKey) {
    Toolbar tb;
    ImageList icons("imlToolbarIcons");
    tb.SetImageList(&icons);
    for (const char* k : {"Bold", "Italic", "Save"}) {
        icons.Add(k);
        tb.Add(k, "", tbrstyle::Default, k);
    }
    tb.Add("", "", tbrstyle::Separator);
    tb.Add("Lock", "Lock", tbrstyle::Check);
    std::vector<std::string> clicked;
    tb.ButtonClick.connect([&](ToolButton& b) { clicked.push_back(b.Key + (b.Value ? "+" : "")); });
    tb.user_click_button("Italic");
    tb.user_click_button("Lock");
    tb.user_click_button("Lock");
    tb.user_click_button("");  // the separator
    tb.Item("Save").Enabled = false;
    tb.user_click_button("Save");
    EXPECT_EQ(clicked, (std::vector<std::string>{"Italic", "Lock+", "Lock"}));
    EXPECT_EQ(tb.Item(2).Key, "Italic");
    EXPECT_EQ(error_of([&] { tb.Add("Bold"); }), 35602);
    EXPECT_EQ(error_of([&] { tb.Item("Print"); }), 35601);
    EXPECT_EQ(error_of([&] { tb.Item(9); }), 35600);
}

TEST(Slider, ChangeOnlyWhenTheValueReallyChangesAndOutOfRangeIsRefused) {
    Slider s("VScroll1");
    s.Max = 100;
    std::vector<int> changes;
    s.Change.connect([&] { changes.push_back(s.Value()); });
    s.Value = 11;
    s.Value = 11;  // no change, no event
    s.Value = 0;
    EXPECT_EQ(error_of([&] { s.Value = 101; }), 380);
    EXPECT_EQ(error_of([&] { s.Value = -1; }), 380);
    EXPECT_EQ(s.Value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{11, 0}));

    // Min above Max moves Max with it; the value is pulled into the range.
    s.Value = 50;
    changes.clear();
    s.Min = 120;
    EXPECT_EQ(s.Max(), 120);
    EXPECT_EQ(s.Value(), 120);
    s.Max = 10;
    EXPECT_EQ(s.Min(), 10);
    EXPECT_EQ(s.Value(), 10);
    EXPECT_EQ(changes, (std::vector<int>{120, 10}));
}

TEST(Slider, EveryMoveOfTheUserScrollsAndOnlyTheUsersDo) {
    Slider s("Slider1");
    s.Max = 10;
    std::vector<std::string> seen;
    s.Scroll.connect([&] { seen.push_back("Scroll " + std::to_string(s.Value())); });
    s.Change.connect([&] { seen.push_back("Change " + std::to_string(s.Value())); });
    s.Click.connect([&] { seen.push_back("Click"); });
    s.user_scroll(3);
    s.user_scroll(40);  // past the end: held at Max
    s.user_end_scroll();
    s.user_step(9);  // a key or a click in the track scrolls as a drag does
    EXPECT_EQ(seen, (std::vector<std::string>{"Scroll 3", "Scroll 10", "Change 10", "Click", "Scroll 9", "Change 9",
                                              "Click"}));
    seen.clear();
    s.user_scroll(9);  // back where it started: no Change
    s.user_end_scroll();
    s.user_step(9);  // a key at the end it stands at
    EXPECT_EQ(seen, (std::vector<std::string>{"Scroll 9", "Click", "Scroll 9", "Click"}));
    seen.clear();
    s.Value = 4;  // code moves the knob: no Scroll
    EXPECT_EQ(seen, (std::vector<std::string>{"Change 4"}));
}

TEST(TabStrip, SelectingAnotherTabRaisesClick) {
    TabStrip ts;
    ts.Add("rec", "Recording Mixer");
    ts.Add("play", "PlayBack");
    ts.Add("sys", "System Mode");
    EXPECT_EQ(ts.SelectedItem()->Index, 1);
    std::vector<int> clicks;
    ts.Click.connect([&] { clicks.push_back(ts.SelectedItem()->Index); });
    ts.user_select(3);
    ts.user_select(3);
    ts.Select(2);
    ts.user_select(7);
    EXPECT_EQ(clicks, (std::vector<int>{3, 2}));
    EXPECT_EQ(ts.Item("sys").Caption, "System Mode");
    EXPECT_EQ(error_of([&] { ts.Select(0); }), 35600);
    ts.Remove(2);
    EXPECT_EQ(ts.SelectedItem()->Key, "rec");
    EXPECT_EQ(ts.Item(2).Key, "sys");
}

TEST(ProgressBar, RangeAndValue) {
    ProgressBar pb;
    pb.Value = 51;
    EXPECT_FLOAT_EQ(pb.fraction(), 0.51f);
    EXPECT_EQ(error_of([&] { pb.Value = 101; }), 380);  // a share above 100 is refused
    EXPECT_EQ(error_of([&] { pb.Min = 100; }), 380);
    EXPECT_EQ(error_of([&] { pb.Max = -5; }), 380);
    pb.Max = 40;
    EXPECT_EQ(pb.Value(), 40);
}

struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("flb_" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
    void file(const std::string& name) { std::ofstream(path / name) << "x"; }
};

TEST(FileListBox, ListsMatchingFilesWithoutRegardToCase) {
    TempFolder dir;
    for (const char* n : {"b.ISL", "a.isl", "NEWISSUELIST.ISL", "notes.rtf", ".hidden.ISL", "noext"}) dir.file(n);
    fs::create_directories(dir.path / "sub.ISL");
    FileListBox f;
    f.Pattern = "*.ISL";
    f.Path = dir.path.string();
    ASSERT_EQ(f.ListCount(), 3);
    EXPECT_EQ(f.List(0), "a.isl");
    EXPECT_EQ(f.List(2), "NEWISSUELIST.ISL");
    int clicks = 0, dbl = 0;
    f.Click.connect([&] { ++clicks; });
    f.DblClick.connect([&] { ++dbl; });
    f.user_select(1);
    EXPECT_EQ(f.FileName(), "b.ISL");
    // A new file shows after Refresh; the selection stays on its file.
    dir.file("0.ISL");
    f.Refresh();
    EXPECT_EQ(f.ListCount(), 4);
    EXPECT_EQ(f.FileName(), "b.ISL");
    f.user_dbl_click_item(0);
    EXPECT_EQ(f.FileName(), "0.ISL");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dbl, 1);

    f.Pattern = "*.*";
    EXPECT_EQ(f.ListCount(), 6);
    f.Pattern = "*.rtf;n?ext";
    EXPECT_EQ(f.ListCount(), 2);
    EXPECT_EQ(error_of([&] { f.Path = (dir.path / "missing").string(); }), 76);
    EXPECT_EQ(error_of([&] { f.ListIndex = 5; }), 380);
    EXPECT_EQ(error_of([&] { f.List(2); }), 9);
}

TEST(ReSize, ScalesDesignRectanglesWithTheContainerUntilSwitchedOff) {
    PictureBox panel("GUI1");
    panel.BorderStyle = borderstyle::None;
    panel.Move(0, 0, 11490, 7980);
    auto& frame = panel.add<PictureBox>("Picture3");
    frame.BorderStyle = borderstyle::None;
    frame.Move(1890, 210, 7305, 945);
    auto& inner = frame.add<Label>("Label1");
    inner.Move(100, 100, 1000, 300);
    // A box with a user scale: what it holds keeps its place in the box's units.
    auto& bars = panel.add<PictureBox>("Picture5");
    bars.BorderStyle = borderstyle::None;
    bars.Move(7050, 2550, 465, 1995);
    bars.Scale(0, 0, 1, 24.1875f);
    auto& bar = bars.add<Label>("Shape3");
    bar.Move(0, 12, 1, 12.1875f);
    auto& rs = panel.add<ReSize>(panel);

    panel.Width = 11490.0f * 2;
    panel.Height = 7980.0f / 2;
    EXPECT_FLOAT_EQ(frame.Left(), 3780);
    EXPECT_FLOAT_EQ(frame.Width(), 14610);
    EXPECT_FLOAT_EQ(frame.Top(), 105);
    EXPECT_FLOAT_EQ(inner.Left(), 200);  // inside a scaled container: the same scale
    EXPECT_FLOAT_EQ(inner.Height(), 150);
    EXPECT_NEAR(bars.Width(), 930, 1e-3);
    EXPECT_NEAR(bar.Top(), 12, 1e-3);
    EXPECT_NEAR(bar.Width(), 1, 1e-4);
    EXPECT_NEAR(bar.place_twips().height, 12.1875f / 24.1875f * 1995 / 2, 1e-2);

    // Back to the design size: exactly the design, however often it was scaled.
    panel.Width = 11490.0f;
    panel.Height = 7980.0f;
    EXPECT_FLOAT_EQ(frame.Left(), 1890);
    EXPECT_FLOAT_EQ(inner.Width(), 1000);

    // A control added at twice the size is taken in at that scale.
    panel.Width = 11490.0f * 2;
    auto& late = panel.add<Label>("Label2");
    late.Move(2000, 0, 400, 100);
    panel.Width = 11490.0f;
    EXPECT_FLOAT_EQ(late.Left(), 1000);

    rs.Enabled = false;
    panel.Width = 5745.0f;
    EXPECT_FLOAT_EQ(frame.Left(), 1890);
    rs.Enabled = true;  // on again: scales to the present size
    EXPECT_FLOAT_EQ(frame.Left(), 945);

    panel.remove(frame);  // a removed control is forgotten
    panel.Width = 11490.0f;
    EXPECT_FLOAT_EQ(late.Left(), 1000);
}

TEST(ReSize, SizesFontsByTheSmallerFactor) {
    PictureBox panel("GUI1");
    panel.BorderStyle = borderstyle::None;
    panel.Move(0, 0, 11490, 7980);
    auto& strip = panel.add<PictureBox>("Picture3");
    strip.BorderStyle = borderstyle::None;
    strip.Move(1890, 210, 7305, 945);
    auto& caption = strip.add<Label>("Label2");
    caption.FontSize = 8.25f;
    auto& button = panel.add<Label>("Label1");
    button.FontSize = 12;
    auto& rs = panel.add<ReSize>(panel);

    panel.Width = 11490.0f / 2;  // half as wide, as high as before
    EXPECT_FLOAT_EQ(button.FontSize(), 6);
    EXPECT_FLOAT_EQ(caption.FontSize(), 4.125f);  // inside a scaled container: the same factor
    panel.Height = 7980.0f * 0.4f;  // now the height is the smaller factor
    EXPECT_FLOAT_EQ(button.FontSize(), 12 * 0.4f);
    EXPECT_FLOAT_EQ(rs.font_scale(), 0.4f);

    // A size set by code counts as set at the factor in force.
    button.FontSize = 6;
    panel.Width = 11490.0f;
    panel.Height = 7980.0f;
    EXPECT_FLOAT_EQ(button.FontSize(), 15);
    EXPECT_FLOAT_EQ(caption.FontSize(), 8.25f);  // the design again, exactly

    rs.Enabled = false;
    panel.Width = 11490.0f / 3;
    EXPECT_FLOAT_EQ(button.FontSize(), 15);
}

// A place or size that code sets after the capture is the code's: the control scales from
// it, in twips or in its container's own units, as set at the scale in force.
TEST(ReSize, ScalesAPlaceSetByCodeFromThatPlace) {
    PictureBox panel("FR_K4Vmain");
    panel.BorderStyle = borderstyle::None;
    panel.Move(0, 0, 11490, 7980);
    auto& frame = panel.add<PictureBox>("Picture3");
    frame.BorderStyle = borderstyle::None;
    frame.Move(1410, 870, 7425, 645);
    frame.Scale(0, 0, 300, 645);
    auto& bar = frame.add<Label>("Shape2");
    bar.Move(1, 60, 100, 510);
    auto& mark = panel.add<Label>("Label14");
    mark.Move(120, 1020, 1335, 285);
    auto& rs = panel.add<ReSize>(panel);

    bar.Width = 103;  // a value shown as a width in the frame's units
    panel.Width = 11490.0f * 2;
    panel.Height = 7980.0f * 1.5f;
    EXPECT_NEAR(bar.Width(), 103, 1e-3);
    EXPECT_NEAR(bar.place_twips().width, 103 * 7425 / 300.0f * 2, 0.05);
    EXPECT_NEAR(bar.place_twips().height, 510 * 1.5f, 1e-2);  // what code left alone scales from the design
    mark.Left = 600;  // set while the window is twice as wide
    mark.Top = 3000;
    bar.Width = 96;

    panel.Width = 11490.0f;
    panel.Height = 7980.0f;
    EXPECT_NEAR(bar.Width(), 96, 1e-3);
    EXPECT_NEAR(bar.Height(), 510, 1e-2);
    EXPECT_FLOAT_EQ(mark.Left(), 300);
    EXPECT_FLOAT_EQ(mark.Top(), 2000);
    EXPECT_FLOAT_EQ(mark.Width(), 1335);

    // Set while the scaling is off: taken as set at the scale last applied.
    rs.Enabled = false;
    panel.Width = 11490.0f * 3;
    mark.Left = 900;
    rs.Enabled = true;
    EXPECT_FLOAT_EQ(mark.Left(), 2700);
}

// A line's two ends scale as a place does, in twips or in its box's own units, and an end
// that code sets counts as set at the scale in force.
TEST(ReSize, ScalesBothEndsOfALine) {
    PictureBox panel("FR_K4Vmain");
    panel.BorderStyle = borderstyle::None;
    panel.Move(0, 0, 11490, 7980);
    auto& mark = panel.add<Line>("Line1");
    mark.X1 = 3900;
    mark.Y1 = 780;
    mark.X2 = 3900;
    mark.Y2 = 4065;
    auto& box = panel.add<PictureBox>("Picture1");
    box.BorderStyle = borderstyle::None;
    box.Move(1000, 1000, 3000, 1500);
    box.Scale(0, 0, 300, 100);
    auto& tick = box.add<Line>("Line2");
    tick.X1 = 100;
    tick.Y1 = 10;
    tick.X2 = 200;
    tick.Y2 = 90;
    auto& rs = panel.add<ReSize>(panel);

    panel.Width = 11490.0f * 2;
    panel.Height = 7980.0f * 1.5f;
    EXPECT_FLOAT_EQ(mark.X1(), 7800);
    EXPECT_FLOAT_EQ(mark.X2(), 7800);
    EXPECT_FLOAT_EQ(mark.Y1(), 1170);
    EXPECT_FLOAT_EQ(mark.Y2(), 6097.5f);
    EXPECT_NEAR(tick.X1(), 100, 1e-3);  // the box's user scale stretches with it
    EXPECT_NEAR(tick.Y2(), 90, 1e-3);
    EXPECT_NEAR(tick.place_twips().width, 2000 * 2, 0.05);

    mark.X2 = 9000;  // set while the window is twice as wide
    panel.Width = 11490.0f;
    panel.Height = 7980.0f;
    EXPECT_FLOAT_EQ(mark.X1(), 3900);
    EXPECT_FLOAT_EQ(mark.X2(), 4500);
    EXPECT_FLOAT_EQ(mark.Y2(), 4065);

    rs.Enabled = false;
    panel.Width = 11490.0f / 2;
    EXPECT_FLOAT_EQ(mark.X1(), 3900);
}

// A control made of other controls: its inside stays as the control lays it out on a resize,
// here a surface of a fixed width above a bar of a fixed height, and a part it adds later.
class Chart : public VisualControl {
public:
    explicit Chart(const std::string& name) : VisualControl(name), foil(add<PictureBox>("Pic_foil")) {
        foil.FontSize = 8.25f;
        Width.on_after([this] { layout(); });
        Height.on_after([this] { layout(); });
    }
    const char* kind() const override { return "UserControl"; }
    void layout() { foil.Move(-400, 0, 80000, std::max(0.0f, Height() - 245)); }
    PictureBox& foil;
};

TEST(ReSize, LeavesTheInsideOfAControlMadeOfControlsToThatControl) {
    PictureBox panel("FR_K4Vmain");
    panel.BorderStyle = borderstyle::None;
    panel.Move(0, 0, 11490, 7980);
    auto& chart = panel.add<Chart>("MultiGraph1");
    chart.Move(60, 90, 4905, 4485);
    panel.add<ReSize>(panel);
    auto& tip = chart.add<Label>("Shape1");  // added by the chart after the capture
    tip.Move(30, 30, 135, 3165);

    for (const float k : {2.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(k);
        panel.Width = 11490.0f * k;
        panel.Height = 7980.0f * k;
        EXPECT_FLOAT_EQ(chart.Width(), 4905 * k);  // the chart itself scales
        EXPECT_FLOAT_EQ(chart.Height(), 4485 * k);
        EXPECT_FLOAT_EQ(chart.foil.Left(), -400);
        EXPECT_FLOAT_EQ(chart.foil.Width(), 80000);
        EXPECT_FLOAT_EQ(chart.foil.Height(), 4485 * k - 245);
        EXPECT_FLOAT_EQ(chart.foil.FontSize(), 8.25f);
        EXPECT_FLOAT_EQ(tip.Left(), 30);
        EXPECT_FLOAT_EQ(tip.Height(), 3165);
    }
}

}  // namespace
}  // namespace platform::ui

/*
 * Exercises the grid, the tree view and the image list through the calls that application code
 * makes, plus simulated user clicks. Refusals are checked by error number through error_of, and
 * mostly followed by a look at the state, since a refused call must change nothing. The tests also
 * fix the order of effects: a change of shape is finished before it is announced, and a click
 * updates the current cell or node before its handlers run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/tests/error_of.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/tree_view.h"

namespace platform::ui {
namespace {

using platform::basic::testing::error_of;

TEST(FlexGrid, SettingsGridShapeCellsAndCurrentCell) {
    FlexGrid g("setval");
    g.Rows = 4;
    g.Cols = 3;
    g.SetTextMatrix(0, 1, "Left");
    g.SetTextMatrix(2, 2, "4");
    g.Row = 2;
    g.Col = 2;
    EXPECT_EQ(g.Text(), "4");
    g.SetText("6");
    EXPECT_EQ(g.TextMatrix(2, 2), "6");
    EXPECT_EQ(g.TextMatrix(0, 0), "");

    // Each entry pairs a call with the error number it must raise. The calls run one after another
    // on the same grid, so a refused one that still changed something would show in the checks
    // after the loop.
    struct Bad {
        std::function<void()> f;
        int number;
    };
    const std::vector<Bad> bad = {
        {[&] { g.Row = 4; }, 30009},
        {[&] { g.Col = -1; }, 30010},
        {[&] { g.TextMatrix(0, 3); }, 30010},
        {[&] { g.SetTextMatrix(9, 0, "x"); }, 30009},
        {[&] { g.Rows = 0; }, 380},  // below the fixed row
        {[&] { g.FixedCols = 4; }, 380},
    };
    for (const auto& b : bad) EXPECT_EQ(error_of(b.f), b.number);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Rows(), 4);

    // Shrinking keeps what fits and moves the current cell inside.
    g.Rows = 2;
    // Row 2 no longer exists, so the current cell moves to the last row left.
    EXPECT_EQ(g.Row(), 1);
    g.Rows = 4;
    // The text cut off by shrinking is gone for good; growing back gives empty cells.
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    EXPECT_EQ(g.TextMatrix(0, 1), "Left");
}

TEST(FlexGrid, FormatStringSetsHeadingsColumnsAndWidths) {
    FlexGrid g("Grid1");
    g.Rows = 19;
    g.FormatString = "Msg Code:  |  Message Text                | Message Color";
    EXPECT_EQ(g.Cols(), 3);
    // The spaces between the bars belong to the heading, and the longer text makes the wider
    // column.
    EXPECT_EQ(g.TextMatrix(0, 1), "  Message Text                ");
    EXPECT_GT(g.ColWidth(1), g.ColWidth(0));
    // A leading sign sets the column's alignment and is not part of the heading. After the
    // semicolon come the row headings for column 0, counted from row 0: here empty, r1, r2.
    g.FormatString = "<a|^b|>c;|r1|r2";
    EXPECT_EQ(g.TextMatrix(0, 1), "b");
    EXPECT_EQ(g.ColAlignment(0), flexalign::Left);
    EXPECT_EQ(g.ColAlignment(2), flexalign::Right);
    EXPECT_EQ(g.TextMatrix(2, 0), "r2");
    g.SetColWidth(1, 500);
    EXPECT_EQ(g.ColWidth(1), 500);
    // A width of -1 brings back the default.
    g.SetColWidth(1, -1);
    EXPECT_EQ(g.ColWidth(1), FlexGrid::kDefaultColWidth);
}

// The handler reads the whole grid at each notice, so the cells must already match the new Rows
// and Cols when Changed is raised. Announcing first and resizing later would send these reads
// outside the stored cells.
TEST(FlexGrid, EveryCellIsThereWhenAChangeOfShapeIsTold) {
    FlexGrid g;
    std::vector<std::string> seen;
    g.Changed.connect([&](const char*) {
        for (int32_t r = 0; r < g.Rows(); ++r)
            for (int32_t c = 0; c < g.Cols(); ++c) seen.push_back(g.TextMatrix(r, c));
    });
    g.FormatString = "a|b|c|d|e|f|g|h";
    g.Rows = 40;
    g.Cols = 12;
    EXPECT_EQ(g.TextMatrix(0, 7), "h");
    EXPECT_EQ(g.TextMatrix(39, 11), "");
}

TEST(FlexGrid, AddAndRemoveRowsKeepTheLastRowBelowTheHeading) {
    FlexGrid g("Grid_IssuesTest");
    g.Rows = 2;
    g.SetTextMatrix(1, 0, "first");
    // Tabs separate the cells of the new row, and a field beyond the last column is dropped. The
    // row that stood at 1 moves down to 2.
    g.AddItem("second\tx\tignored", 1);  // inserted at the current row
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 0), "second");
    EXPECT_EQ(g.TextMatrix(1, 1), "x");
    EXPECT_EQ(g.TextMatrix(2, 0), "first");
    g.AddItem("last");
    EXPECT_EQ(g.TextMatrix(3, 0), "last");
    EXPECT_EQ(error_of([&] { g.AddItem("x", 9); }), 30009);

    g.Row = 3;
    g.RemoveItem(3);
    // The current row was the one removed, so it falls back to the new last row.
    EXPECT_EQ(g.Row(), 2);
    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), "first");
    // Row 1 is now the only row below the heading and has to stay. The heading row itself is
    // refused with a different number, as not a valid row to remove.
    EXPECT_EQ(error_of([&] { g.RemoveItem(1); }), 30015);
    EXPECT_EQ(error_of([&] { g.RemoveItem(0); }), 30009);
    EXPECT_EQ(g.Rows(), 2);
}

TEST(FlexGrid, UserClickMakesTheCellCurrentBeforeClick) {
    FlexGrid g("Grid1");
    g.Rows = 5;
    g.Cols = 3;
    std::vector<std::pair<int, int>> seen;
    g.Click.connect([&] { seen.emplace_back(g.Row(), g.Col()); });
    g.user_click_cell(3, 2);
    g.user_click_cell(0, 1);  // a heading cell is reported too
    g.Enabled = false;
    g.user_click_cell(4, 1);
    // The click on the disabled grid leaves no entry, and the recorded pairs show that Row and Col
    // were already set when Click came.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 2}, {0, 1}}));
}

TEST(TreeView, KeysAreUniqueAndTheDuplicateErrorTellsANewKey) {
    TreeView tv("TreeView1");
    ImageList il;
    il.Add("Case");
    il.Add("Test");
    tv.SetImageList(&il);

    // The database listing: a case node per tag, added only when the key is new.
    std::vector<std::string> tags;
    auto list = [&](const std::string& tag, const std::string& key, const std::string& text) {
        try {
            tv.Add({}, tvw::Last, "TAG_" + tag, tag, 1, 1);
            // Reached only if Add did not throw, so each tag is noted once. The child is added
            // below in both cases, under the new or the existing case node.
            tags.push_back(tag);
        } catch (const platform::basic::Error& e) {
            EXPECT_EQ(e.number(), platform::basic::err::KeyNotUnique);
        }
        tv.Add("TAG_" + tag, tvw::Child, key, text, 2, 2);
    };
    list("A", "CAS_1", "Ann 01 Jan 2024");
    list("A", "CAS_2", "Bob 02 Jan 2024");
    list("B", "CAS_3", "Cid 03 Jan 2024");
    EXPECT_EQ(tags, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(tv.roots().size(), 2u);
    EXPECT_EQ(tv.Item("TAG_A").Children(), 2);
    EXPECT_EQ(tv.Item("CAS_3").Parent()->Key(), "TAG_B");
    // The path joins the texts of the nodes, not their keys.
    EXPECT_EQ(tv.Item("CAS_2").FullPath(), "A\\Bob 02 Jan 2024");
    // Two case nodes and three children; the refused second TAG_A took no index.
    EXPECT_EQ(tv.Count(), 5);
    EXPECT_EQ(tv.Item(2).Key(), "CAS_1");

    EXPECT_EQ(error_of([&] { tv.Add("TAG_X", tvw::Child, "CAS_9", "x"); }), 35601);
    EXPECT_EQ(error_of([&] { tv.Item("nope"); }), 35601);
    EXPECT_EQ(error_of([&] { tv.Item(6); }), 35600);
    EXPECT_EQ(tv.Count(), 5);

    // Relative placement among siblings.
    tv.Add("TAG_A", tvw::Previous, "TAG_0", "0");
    tv.Add("TAG_B", tvw::Next, "TAG_C", "C");
    std::vector<std::string> roots;
    for (Node* n : tv.roots()) roots.push_back(n->Key());
    EXPECT_EQ(roots, (std::vector<std::string>{"TAG_0", "TAG_A", "TAG_B", "TAG_C"}));

    tv.Remove("TAG_A");  // with its children
    EXPECT_FALSE(tv.Exists("CAS_1"));
    // Seven nodes less TAG_A and its two children leave four.
    EXPECT_EQ(tv.Count(), 4);
    tv.Clear();
    EXPECT_EQ(tv.Count(), 0);
    EXPECT_TRUE(tv.roots().empty());
}

TEST(TreeView, NodeClickCarriesTheNodeAndSelectsIt) {
    TreeView tv;
    tv.Add({}, tvw::Last, "TAG_A", "A");
    tv.Add("TAG_A", tvw::Child, "WAV_7", "/rec/a.wav 01 Jan");
    std::vector<std::string> seen;
    tv.NodeClick.connect([&](Node& n) { seen.push_back(n.Key() + "|" + n.Text()); });
    // A handler may clear the tree, as the erase command rebuilds it.
    tv.Click.connect([&] { seen.push_back("Click"); });
    tv.user_click_node("WAV_7");
    EXPECT_EQ(seen, (std::vector<std::string>{"WAV_7|/rec/a.wav 01 Jan", "Click"}));
    EXPECT_EQ(tv.SelectedItem()->Key(), "WAV_7");
    // This handler runs after the first one and destroys the clicked node, so the tree view must
    // not touch that node once NodeClick has been raised.
    tv.NodeClick.connect([&](Node&) { tv.Clear(); });
    tv.user_click_node("TAG_A");
    EXPECT_EQ(tv.SelectedItem(), nullptr);
    tv.user_click_node("TAG_A");  // gone: nothing happens
    // The second click still added its NodeClick entry and a Click, making 2 + 2; the third found
    // no node and added nothing.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(ImageList, KeysIndexesAndErrors) {
    ImageList il;
    il.Add("Bold", "bold.png");
    il.Add("Italic");
    // The last argument is the position, counted from 1, so Bold moves on to index 2 and returns
    // to 1 when this entry is removed.
    il.Add("First", "", 0, 1);
    EXPECT_EQ(il.Item(1).Key, "First");
    EXPECT_EQ(il.Item("Bold").Index, 2);
    EXPECT_EQ(error_of([&] { il.Add("Bold"); }), 35602);
    EXPECT_EQ(error_of([&] { il.Item(4); }), 35600);
    EXPECT_EQ(error_of([&] { il.Item("Save"); }), 35601);
    il.Remove(1);
    EXPECT_EQ(il.Item("Bold").Index, 1);
}

}  // namespace
}  // namespace platform::ui

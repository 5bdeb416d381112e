#include <gtest/gtest.h>

#include <set>

#include "mainwindow/tests/main_window_fixture.h"
#include "testdb/tests/test_records.h"
#include "platform/qt/offscreen.h"

namespace mainwindow {
namespace {

using namespace testdb;

class DatabaseViewsTest : public test::MainWindowFixture {
protected:
    // A saved test and a recording in the database, and the toolkit to draw them.
    void prepare_test_and_recording() {
        TestDatabase db;
        db[1] = testdb::test::saved_test("Ann", "Case A");
        db[2] = recording_entry("/home/t/call.wav", "Recordings", "18 Dec 2026, 14:30:05");
        db.write(dir_.path() / kTestDatabaseFileName);
        platform::qt::ensure_application();
    }
};

// The database panel on screen: the tree with its case and entry nodes and, at its right,
// the player component.
TEST_F(DatabaseViewsTest, TheDatabasePanelShowsTheTreeAndThePlayerBesideIt) {
    prepare_test_and_recording();
    MainWindow& w = load();
    for (platform::ui::Node* n : w.form.TreeView1.roots()) n->SetExpanded(true);
    mainform::MainForm::show_in_front(w.form.Pic_PNL(4));
    const platform::qt::GrabbedImage image = platform::qt::grab_form(w.form);
    ASSERT_FALSE(image.empty());
    image.save_png("/tmp/qv_database_panel.png");
    const ui::PictureBox& panel = w.form.Pic_PNL(4);
    const player::EmotionPlayer& p = w.EmotionPlayer1();
    const float px = panel.Left() + p.Left() + p.Width() / 2, py = panel.Top() + p.Top() + p.Height() / 2;
    EXPECT_EQ(image.at_twips(px, py), platform::ui::RGB(78, 92, 141));
    // The player lies inside the panel, clear of the tree.
    EXPECT_LE(p.Left() + p.Width(), panel.Width());
    EXPECT_GE(p.Left(), w.form.TreeView1.Left() + w.form.TreeView1.Width());
}

// Each kind of node shows a picture of its own: the case folder, the saved test's sheet and
// the recording's wave, read from the files beside the program, on screen as in the model.
TEST_F(DatabaseViewsTest, EachKindOfNodeShowsItsOwnPicture) {
    prepare_test_and_recording();
    MainWindow& w = load();
    ui::TreeView& tree = w.form.TreeView1;
    ASSERT_EQ(tree.image_list(), &w.form.ImageList1);
    struct Case {
        const char* node;
        const char* image_key;
        const char* file;
    };
    std::set<std::string> pictures;
    for (const Case& c : {Case{"TAG_Case A", "Case", "case.xpm"}, Case{"TAG_Recordings", "Case", "case.xpm"},
                          Case{"CAS_1", "Test", "test.xpm"}, Case{"WAV_2", "recordings", "recording.xpm"}}) {
        SCOPED_TRACE(c.node);
        const ui::Node* n = tree.find(c.node);
        ASSERT_NE(n, nullptr);
        const ui::ListImage* image = w.form.ImageList1.find(n->Image());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Key, c.image_key);
        EXPECT_EQ(std::filesystem::path(image->Picture).filename(), c.file);
        EXPECT_TRUE(std::filesystem::is_regular_file(image->Picture));
        EXPECT_EQ(n->SelectedImage(), n->Image());
        pictures.insert(image->Picture);
    }
    EXPECT_EQ(pictures.size(), 3u);

    // On screen, top down: a case's folder, the saved test's red graph line one step in, the
    // second case's folder, the recording's green wave one step in.
    for (ui::Node* n : tree.roots()) n->SetExpanded(true);
    mainform::MainForm::show_in_front(w.form.Pic_PNL(4));
    const platform::qt::GrabbedImage image = platform::qt::grab_form(w.form);
    ASSERT_FALSE(image.empty());
    const ui::PictureBox& panel = w.form.Pic_PNL(4);
    struct Mark {
        char what;
        float x, y;
    };
    std::vector<Mark> marks;  // the first pixel of each picture colour on each pixel row
    const ui::Colour folder = ui::RGB(0xF0, 0xC0, 0x40), graph = ui::RGB(0xD0, 0x20, 0x20),
                     wave = ui::RGB(0x40, 0xE0, 0xA0);
    for (float y = 0; y < tree.Height(); y += 15) {
        for (float x = 0; x < tree.Width() / 2; x += 15) {
            const ui::Colour c = image.at_twips(panel.Left() + tree.Left() + x, panel.Top() + tree.Top() + y);
            const char what = c == folder ? 'F' : c == graph ? 'G' : c == wave ? 'W' : 0;
            if (what == 0) continue;
            if (marks.empty() || marks.back().what != what) marks.push_back({what, x, y});
            break;
        }
    }
    std::string order;
    for (const Mark& m : marks) order += m.what;
    EXPECT_EQ(order, "FGFW");
    if (order == "FGFW") {
        EXPECT_GT(marks[1].x, marks[0].x + 150);  // a child, indented
        EXPECT_GT(marks[3].x, marks[2].x + 150);
    }
}

}  // namespace
}  // namespace mainwindow

#include <gtest/gtest.h>

#include "mainwindow/tests/main_window_fixture.h"
#include "testdb/tests/test_records.h"
#include "platform/qt/offscreen.h"

namespace mainwindow {
namespace {

using namespace testdb;

class DatabaseViewsTest : public test::MainWindowFixture {};

// The database panel on screen: the tree with its case and entry nodes and, at its right,
// the player component.
TEST_F(DatabaseViewsTest, TheDatabasePanelShowsTheTreeAndThePlayerBesideIt) {
    TestDatabase db;
    db[1] = testdb::test::saved_test("Ann", "Case A");
    db[2] = recording_entry("/home/t/call.wav", "Recordings", "18 Dec 2026, 14:30:05");
    db.write(dir_.path() / kTestDatabaseFileName);
    platform::qt::ensure_application();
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

}  // namespace
}  // namespace mainwindow

// The main window as a person sees it, grabbed offscreen after its load.
#include <gtest/gtest.h>

#include "mainwindow/tests/main_window_fixture.h"
#include "platform/qt/offscreen.h"

namespace mainwindow {
namespace {

class MainWindowViewTest : public test::MainWindowFixture {};

TEST_F(MainWindowViewTest, TheFrontPanelTheLitMiddleLampAndTheCaptionStripShow) {
    platform::qt::ensure_application();
    MainWindow& w = load();
    const platform::qt::GrabbedImage img = platform::qt::grab_form(w.form);
    img.save_png(std::filesystem::temp_directory_path() / "qv_main_window.png");
    ASSERT_FALSE(img.empty());

    // Lamp 5 in its orange, inside the decision strip; the lamps beside it are out.
    const ui::Shape& lamp = w.form.Shape1(5);
    const float strip_left = w.form.Picture1.Left(), strip_top = w.form.Picture1.Top();
    EXPECT_EQ(img.at_twips(strip_left + lamp.Left() + lamp.Width() / 2, strip_top + lamp.Top() + lamp.Height() / 2),
              ui::RGB(255, 128, 0));
    const ui::Shape& dark = w.form.Shape1(4);
    EXPECT_EQ(img.at_twips(strip_left + dark.Left() + dark.Width() / 2, strip_top + dark.Top() + dark.Height() / 2),
              ui::RGB(0, 0, 0));

    // The caption strip's band at the window's foot, inside the window.
    const auto& strip = w.form.LabelEffect1;
    ASSERT_LT(strip.Top() + strip.Height(), w.form.client_height());
    EXPECT_EQ(img.at_twips(strip.Left() + 300, strip.Top() + strip.Height() / 2),
              ui::resolve_colour(strip.Picture1.BackColor()));

    // The front panel's exit button, flat red.
    const auto& exit = w.form.GUI1.Command6;
    EXPECT_EQ(img.at_twips(w.form.GUI1.Left() + exit.Left() + 60, w.form.GUI1.Top() + exit.Top() + 60),
              ui::RGB(255, 0, 0));
}

}  // namespace
}  // namespace mainwindow

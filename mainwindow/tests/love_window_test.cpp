// A LOVE test of the whole program on the simulated card with the demo call and the real
// spectrum library, and the LOVE panel, the trace window and the web window as a person
// sees them, grabbed offscreen.
#include <gtest/gtest.h>

#include "live/trace.h"
#include "mainwindow/tests/program_on_card_fixture.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/qt/offscreen.h"
#include "platform/ui/fake_common_dialog.h"
#include "testrun/test_run_state.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;
using test::source_dir;

class LoveWindowTest : public test::ProgramOnCardFixture {
protected:
    LoveWindowTest() : ProgramOnCardFixture({"libqv_online.so", "libqv_aglobal.so", "libspectrum.so"}) {}
    int count_colour(const platform::qt::GrabbedImage& img, float left, float top, float width, float height,
                     ui::Colour c) {
        int n = 0;
        for (float y = top; y < top + height; y += 15)
            for (float x = left; x < left + width; x += 15)
                if (img.at_twips(x, y) == c) ++n;
        return n;
    }
};

TEST_F(LoveWindowTest, ALoveTestOnTheDemoCallDrivesThePanel) {
    platform::qt::ensure_application();
    auto source = std::make_shared<platform::audio::sim::WaveFileSource>((source_dir() / "live" / "fixtures" / "call.wav").string(), false);
    ASSERT_TRUE(source->ok());
    card_.set_source(source);
    MainWindow& w = load_program();
    ASSERT_NE(w.FR_Tools(), nullptr);

    w.GUI1_FScommand("SETMODE", "");
    ASSERT_EQ(programstate::state().SysSet.TestMode, 1);
    w.GUI1_FScommand("STARTTEST", "");
    ASSERT_TRUE(testrun::state().TestRunning);
    // Shift and the right button on the wave picture: the trace window with the segment lines.
    float x = 5, y = 5;
    int16_t right = 2, shift = 1;
    w.form.PIC_WAVE.MouseDown(right, shift, x, y);
    for (int guard = 0; !source->finished() && guard < 1000; ++guard) loop_.advance(100);
    loop_.advance(200);
    ASSERT_NE(w.Fr_DBG(), nullptr);
    EXPECT_TRUE(w.Fr_DBG()->Visible());
    int segment_lines = 0;
    for (int32_t i = 0; i < w.Fr_DBG()->List1.ListCount(); ++i)
        if (w.Fr_DBG()->List1.List(i).rfind("* Seg8 Event", 0) == 0) ++segment_lines;
    EXPECT_GT(segment_lines, 5);

    const testrun::TestRunState& st = testrun::state();
    ASSERT_GT(st.TestStats[12], 5) << "LOVE segments analysed";
    EXPECT_FALSE(st.SpectrumFailureTold);
    EXPECT_EQ(w.form.Lbl_LOve.Caption().rfind(text(117) + "\r\n" + text(118), 0), 0u);
    EXPECT_NE(w.form.Lbl_LOve.Caption().find(text(122)), std::string::npos);
    EXPECT_EQ(w.form.LBL_MSGx(0).Caption().rfind(text(128), 0), 0u);
    EXPECT_EQ(w.form.PIC_WAVE.display_list().size(), 16u);
    EXPECT_GT(w.form.MultiGraph1.CurSample(), 5);

    const platform::qt::GrabbedImage img = platform::qt::grab_form(w.form);
    img.save_png(fs::temp_directory_path() / "qv_love_panel.png");
    ASSERT_FALSE(img.empty());
    // The panel in front, with the movie's stage and its actor's head.
    const ui::PictureBox& panel = w.form.Pnl_Love(0);
    EXPECT_TRUE(panel.Visible());
    EXPECT_GT(count_colour(img, panel.Left() + w.form.Flash1.Left(), panel.Top() + w.form.Flash1.Top(),
                           w.form.Flash1.Width(), w.form.Flash1.Height(), ui::RGB(255, 224, 192)),
              20);
    // The band picture drew its boxes in one of its three colours.
    const ui::PictureBox& wave = w.form.PIC_WAVE;
    const int bands = count_colour(img, wave.Left(), wave.Top(), wave.Width(), wave.Height(), ui::RGB(255, 224, 192)) +
                      count_colour(img, wave.Left(), wave.Top(), wave.Width(), wave.Height(), ui::RGB(192, 255, 192)) +
                      count_colour(img, wave.Left(), wave.Top(), wave.Width(), wave.Height(), ui::RGB(255, 192, 192));
    EXPECT_GT(bands, 10);
    // The first bar stands on the foot of its frame.
    const ui::PictureBox& frame = w.form.Picture5(0);
    EXPECT_EQ(img.at_twips(panel.Left() + frame.Left() + frame.Width() / 2, panel.Top() + frame.Top() + frame.Height() - 60),
              ui::RGB(255, 0, 0));

    dialogs_.cancel_file();
    w.GUI1_FScommand("ENDTEST", "");
}

TEST_F(LoveWindowTest, TheTraceAndWebWindowsShow) {
    platform::qt::ensure_application();
    MainWindow& w = load();
    float x = 5, y = 5;
    int16_t right = 2, shift = 1;
    w.form.PIC_WAVE.MouseDown(right, shift, x, y);
    ASSERT_NE(w.Fr_DBG(), nullptr);
    for (int i = 0; i < 30; ++i) live::trace_line("* Seg8 Event S: " + std::to_string(i));
    const platform::qt::GrabbedImage dbg = platform::qt::grab_form(*w.Fr_DBG());
    dbg.save_png(fs::temp_directory_path() / "qv_debug_window.png");
    ASSERT_FALSE(dbg.empty());
    EXPECT_EQ(dbg.at_twips(15, 15), ui::RGB(224, 224, 224));  // the window's own grey beside the list

    w.form.MNU_GOwww.Click();
    const platform::qt::GrabbedImage net = platform::qt::grab_form(*w.FR_LoveNet());
    net.save_png(fs::temp_directory_path() / "qv_web_window.png");
    ASSERT_FALSE(net.empty());
    EXPECT_EQ(w.FR_LoveNet()->WebBrowser1.LocationURL(), "https://www.tavrix.com");
}

}  // namespace
}  // namespace mainwindow

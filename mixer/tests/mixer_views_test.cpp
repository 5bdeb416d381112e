// The mixer window as a person sees it: the expert mixer's four pages and the simple mixer's
// three, grabbed offscreen on the simulated card.
#include <gtest/gtest.h>

#include <set>

#include "libs/qmixer/qmixer_binding.h"
#include "mixer/mixer_window.h"
#include "mixer/n_control.h"
#include "mixer/tests/mixer_fixture.h"
#include "platform/component/shared_library.h"
#include "platform/qt/offscreen.h"

namespace mixer::test {
namespace {

namespace fs = std::filesystem;
using platform::qt::GrabbedImage;
using platform::ui::RGB;

class MixerViews : public MixerTest {
protected:
    void SetUp() override {
        platform::qt::ensure_application();
        MixerTest::SetUp();
        install();
    }
    void TearDown() override {
        reset_fr_mmixer();
        MixerTest::TearDown();
    }
    // Grabs the window as it shows now; each page grabbed shows every caption whole.
    GrabbedImage grab(const char* png) {
        GrabbedImage img = platform::qt::grab_form(FR_MMixer());
        EXPECT_TRUE(img.save_png(fs::temp_directory_path() / png));
        EXPECT_EQ(platform::qt::cut_captions(FR_MMixer()), std::vector<std::string>{}) << png;
        for (const std::string& s : platform::qt::shrunk_captions(FR_MMixer())) shrunk_.insert(s);
        return img;
    }
    std::set<std::string> shrunk_;  // captions drawn smaller than their font, over the grabs
    // Pixels of a colour in a rectangle given in twips of the window's inside.
    static int count(const GrabbedImage& img, float left, float top, float width, float height, platform::ui::Colour c) {
        int n = 0;
        for (float y = top; y < top + height; y += 15)
            for (float x = left; x < left + width; x += 15)
                if (img.at_twips(x, y) == c) ++n;
        return n;
    }
};

TEST_F(MixerViews, TheExpertMixerShowsItsFourPages) {
    write_bytes("ExpMixDf.ini", "ab");
    MixerWindow& w = FR_MMixer();
    w.Hide();
    MixerBase& mb = w.mixer_base();
    ASSERT_EQ(UseMixerBase(), -1);
    EXPECT_TRUE(boxes_.shown().empty());
    // Controls: the playback strips' names on green.
    GrabbedImage img = grab("mixer_expert_controls.png");
    const float strips_left = 60 + 60, strips_top = 30 + 690;
    EXPECT_GT(count(img, strips_left + 30, strips_top + 60, 1600, 8 * nControl::kHeight, RGB(120, 255, 120)), 200);
    EXPECT_EQ(count(img, strips_left + 30, strips_top + 60, 1600, 8 * nControl::kHeight, RGB(255, 120, 120)), 0);
    // Scrolled down, the recording strips show on red.
    mb.VScroll1.Value = 420;
    img = grab("mixer_expert_controls_scrolled.png");
    EXPECT_GT(count(img, strips_left + 30, strips_top, 1600, 3000, RGB(255, 120, 120)), 200);
    mb.VScroll1.Value = 0;

    mb.TabStrip1.Select(2);
    grab("mixer_expert_map.png");
    mb.TabStrip1.Select(3);
    grab("mixer_expert_sources.png");
    mb.TabStrip1.Select(4);
    img = grab("mixer_expert_setting.png");
    EXPECT_GT(count(img, 60 + 60 + 6540, 30 + 690 + 1110, 3240, 420, RGB(255, 160, 160)), 100);
    // Only where a strip's name box cannot hold the card's name in its font (bold 9.75 wraps
    // "Recording Source", and two lines do not fit) is the name drawn smaller.
    EXPECT_EQ(shrunk_, (std::set<std::string>{"Label1 \"Recording Source\": 13 px in 12"}));
}

TEST_F(MixerViews, TheSimpleMixerShowsItsThreePagesAndTheMarks) {
    platform::basic::set_program_folder(std::getenv("QV_BIN_DIR") ? std::getenv("QV_BIN_DIR") : ".");
    libs::qmixer::bound::qmixerSrcVolume.pointer();
    platform::basic::set_program_folder(dir_.path());
    MixerWindow& w = FR_MMixer();
    w.Hide();
    int32_t v = 99;
    w.MMixer1().SetLineInVol(v);
    v = 70;
    w.MMixer1().SetWavePlayVol(v);
    w.Show();
    GrabbedImage img = grab("mixer_simple_recording.png");
    EXPECT_FALSE(img.empty());
    w.mmixer().TabStrip1.Select(2);
    grab("mixer_simple_playback.png");
    w.mmixer().TabStrip1.Select(3);
    img = grab("mixer_simple_system.png");

    // The manual override is a toggle button: clicked, it stays down, its face a light
    // chequer; clicked again, it comes up.
    MMixer& m = w.mmixer();
    const float left = m.Left() + m.PNL_DISP(2).Left() + 30 + m.Check3.Left();
    const float top = m.Top() + m.PNL_DISP(2).Top() + 30 + m.Check3.Top();
    auto white_on_face = [&](const GrabbedImage& g) {
        return count(g, left + 60, top + 60, m.Check3.Width() - 120, m.Check3.Height() - 120, RGB(255, 255, 255));
    };
    EXPECT_EQ(white_on_face(img), 0);
    ASSERT_TRUE(platform::qt::click_form(w, left + m.Check3.Width() - 150, top + 150));
    EXPECT_EQ(m.Check3.Value(), 1);
    img = grab("mixer_simple_override_down.png");
    EXPECT_GT(white_on_face(img), 100);
    ASSERT_TRUE(platform::qt::click_form(w, left + m.Check3.Width() - 150, top + 150));
    EXPECT_EQ(m.Check3.Value(), 0);
    EXPECT_EQ(white_on_face(grab("mixer_simple_override_up.png")), 0);
    EXPECT_EQ(shrunk_, (std::set<std::string>{}));
}

TEST_F(MixerViews, ADoubleClickOnAnItemOfAMixerListSwitchesItOnceOnTheCard) {
    SimMixerCard& card = install(SimVariant::MixerNotMux);
    const auto list = uint32_t(card.control_id(1, -1, pm::control::Mixer));
    platform::ui::Form form{"FR_Strip"};
    form.Move(0, 0, nControl::kWidth + 600, 2400);
    nControl& strip = form.add<nControl>("nControl1");
    strip.Move(0, 600);
    pm::MixerHandle h = 0;
    ASSERT_EQ(pm::mixer_open(h, 0), pm::mr::Ok);
    int32_t handle = int32_t(h), id = int32_t(list);
    std::string p0, p1 = "1", p2, p3;
    ASSERT_TRUE(strip.OpenControl(handle, id, p0, p1, p2, p3).is_empty());
    ASSERT_TRUE(strip.Grid1.Visible());
    ASSERT_EQ(card.values(list)[1], 0);
    EXPECT_FALSE(platform::qt::grab_form(form).empty());

    // The middle of item 1's value cell, in the form's inside.
    const float x = strip.Left() + strip.Grid1.Left() + strip.Grid1.ColWidth(0) + strip.Grid1.ColWidth(1) / 2;
    const float y = strip.Top() + strip.Grid1.Top() + platform::ui::FlexGrid::kRowHeight * 1.5f;
    ASSERT_TRUE(platform::qt::double_click_form(form, x, y));
    EXPECT_EQ(card.values(list)[1], 1);
    EXPECT_EQ(strip.Grid1.TextMatrix(1, 1), "1");
    ASSERT_TRUE(platform::qt::double_click_form(form, x, y));
    EXPECT_EQ(card.values(list)[1], 0);
    EXPECT_EQ(strip.Grid1.TextMatrix(1, 1), "0");
    strip.ConSTOP();
}

}  // namespace
}  // namespace mixer::test

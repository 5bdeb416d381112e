// The player window as a person sees it: grabbed offscreen with its three bars.
#include <gtest/gtest.h>

#include "platform/qt/offscreen.h"
#include "player_fixture.h"

namespace player {
namespace {

using namespace test;
namespace ui = platform::ui;

int count_near(const platform::qt::GrabbedImage& img, ui::Colour c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const ui::Colour p = img.at(x, y);
            n += std::abs(ui::red_of(p) - ui::red_of(c)) < 8 && std::abs(ui::green_of(p) - ui::green_of(c)) < 8 &&
                 std::abs(ui::blue_of(p) - ui::blue_of(c)) < 8;
        }
    return n;
}

TEST_F(PlayerTest, TheWindowShowsItsBars) {
    platform::qt::ensure_application();
    FrStressPlay& w = window();
    w.Show();
    // Stress 250 (150 of 200 units), excitement 150 (50), cognition 90 (none).
    w.check().move_bars({250, 150, 90});
    const platform::qt::GrabbedImage img = platform::qt::grab_form(w);
    ASSERT_FALSE(img.empty());
    img.save_png(fs::temp_directory_path() / "player_window.png");
    const int red = count_near(img, ui::RGB(255, 0, 0));
    const int green = count_near(img, ui::RGB(0, 255, 0));
    const int yellow = count_near(img, ui::RGB(255, 255, 0));
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
    EXPECT_NEAR(double(red) / green, 3.0, 0.5);
    EXPECT_EQ(yellow, 0);
    EXPECT_GT(count_near(img, ui::RGB(78, 92, 141)), 0);  // the window's own colour
}

// After a load, every caption of the window (its status "Ready to Play File!" above all)
// shows whole in its box, descenders included.
TEST_F(PlayerTest, AfterALoadEveryCaptionShowsWhole) {
    platform::qt::ensure_application();
    FrStressPlay& w = window();
    w.Show();
    ASSERT_EQ(load(fixture("mono_8bit.wav")), 0);
    ASSERT_EQ(w.Label2.Caption(), "Ready to Play File!");
    const platform::qt::GrabbedImage img = platform::qt::grab_form(w);
    img.save_png(fs::temp_directory_path() / "player_loaded.png");
    EXPECT_EQ(platform::qt::cut_captions(w), std::vector<std::string>{});
    EXPECT_EQ(platform::qt::shrunk_captions(w), std::vector<std::string>{});

    // The status as a desktop label draws it: from the top of its white inside (the cap
    // height below the font's ascent), its descenders clear of the foot. The inside is found
    // along a column near its left end, which the centred text leaves white.
    const ui::Label& status = w.Label2;
    const ui::Colour white = ui::RGB(255, 255, 255);
    const int column = int((w.Picture2.Left() + status.Left()) / 15) + 6;
    int top = int((w.Picture2.Top() + status.Top()) / 15);
    while (top < img.height() && img.at(column, top) != white) ++top;
    int bottom = top;
    while (bottom < img.height() && img.at(column, bottom) == white) ++bottom;  // the first row below
    ASSERT_GT(bottom - top, 10);
    int first_ink = -1, last_ink = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = column; x < column + 220 && x < img.width(); ++x)
            if (ui::green_of(img.at(x, y)) < 128) {
                if (first_ink < 0) first_ink = y;
                last_ink = y;
            }
    ASSERT_GE(first_ink, 0);
    EXPECT_LE(first_ink - top, 3) << "the text starts at the top of the inside";
    EXPECT_LT(last_ink, bottom - 1) << "the descenders show whole";
}

// The position knob as a person moves it during playback: a click in its track and the
// keys End then Left seek where the knob lands, as a drag does, and the knob stays with the
// sound; the knob's own following of the play position seeks nothing.
TEST_F(PlayerTest, EveryMoveOfThePositionKnobByMouseOrKeySeeksThere) {
    platform::qt::ensure_application();
    FrStressPlay& w = window();
    w.Show();
    ASSERT_EQ(load(source_file("live/fixtures/call.wav")), 0);
    ASSERT_FALSE(platform::qt::grab_form(w).empty());
    MMControl& mm = w.MMControl1;
    int plays = 0;
    mm.PlayStarted.connect([&](int32_t&) { ++plays; });
    mm.Buttons.user_click_button("Play");
    auto play_for = [&](int ms) {
        for (int t = 0; t < ms; t += 50) loop_.advance(50);
    };
    play_for(2000);
    ASSERT_EQ(w.Slider1.Value(), 2);
    EXPECT_EQ(plays, 1) << "the knob following the sound seeks nothing";

    // A click in the track well right of the knob moves it a page on.
    const float x = w.Picture2.Left() + w.Slider1.Left() + w.Slider1.Width() * 0.9f;
    const float y = w.Picture2.Top() + w.Slider1.Top() + w.Slider1.Height() / 2;
    ASSERT_TRUE(platform::qt::click_form(w, x, y));
    const int32_t clicked = w.Slider1.Value();
    ASSERT_GT(clicked, 2);
    play_for(300);
    EXPECT_NEAR(mm.Position(), clicked * 1000 + 300, 60);
    EXPECT_EQ(w.Slider1.Value(), clicked);

    ASSERT_TRUE(platform::qt::press_key_form(w, "End"));
    ASSERT_TRUE(platform::qt::press_key_form(w, "Left"));
    const int32_t knob = w.Slider1.Max() - 1;
    ASSERT_EQ(w.Slider1.Value(), knob);
    play_for(300);
    EXPECT_EQ(mm.Command(), "Play");
    EXPECT_NEAR(mm.Position(), knob * 1000 + 300, 60) << "the sound plays from where the knob stands";
    EXPECT_EQ(w.Slider1.Value(), knob);
}

}  // namespace
}  // namespace player

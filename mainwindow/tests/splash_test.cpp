#include "mainwindow/splash.h"

#include <gtest/gtest.h>

#include "platform/basic/error.h"
#include "platform/ui/fake_event_loop.h"

namespace mainwindow {
namespace {

class SplashTest : public ::testing::Test {
protected:
    SplashTest() { platform::ui::set_event_loop(&loop_); }
    ~SplashTest() override { platform::ui::set_event_loop(nullptr); }

    Splash& make() {
        splash_ = std::make_unique<Splash>(
            [this] {
                load_frame_ = splash_->ShockwaveFlash1.CurrentFrame();
                load_at_ = loop_.now_ms();
                if (slow_load_) splash_->ShockwaveFlash1.GotoFrame(59);  // the movie went on meanwhile
                if (failing_load_) platform::basic::raise(53, "File not found: TVP_LOCAL.loc");
            },
            [this] { show_at_ = loop_.now_ms(); }, [this](const std::string& why) { failures_.push_back(why); });
        return *splash_;
    }

    platform::ui::FakeEventLoop loop_;
    std::unique_ptr<Splash> splash_;
    int32_t load_frame_ = -1;
    int64_t load_at_ = -1, show_at_ = -1;
    bool slow_load_ = false;
    bool failing_load_ = false;
    std::vector<std::string> failures_;
};

TEST_F(SplashTest, TheMainWindowLoadsAtFrame15AndShowsAtFrame56) {
    Splash& s = make();
    s.Show();
    EXPECT_TRUE(s.Visible());
    EXPECT_FALSE(s.Enabled());
    loop_.advance(1200);
    EXPECT_EQ(load_at_, -1);
    loop_.advance(200);
    EXPECT_EQ(load_frame_, 15);
    EXPECT_EQ(s.stage(), Splash::Stage::Waiting);
    loop_.advance(3000);
    EXPECT_EQ(show_at_, -1);
    loop_.advance(1000);
    EXPECT_GT(show_at_, 4500);
    EXPECT_LT(show_at_, 4800);
    EXPECT_EQ(s.stage(), Splash::Stage::Done);
    EXPECT_FALSE(s.loaded());
}

// No caption and no control box: no title bar, only a thin border around the movie, so the
// window is its whole 4275 x 2820 on the screen; disabled, it takes no input.
TEST_F(SplashTest, HasNoTitleBarAndTakesNoInput) {
    Splash& s = make();
    EXPECT_FALSE(s.has_title_bar());
    EXPECT_EQ(s.client_width(), 4275 - 2 * platform::ui::Form::kThinFrameTwips);
    EXPECT_EQ(s.client_height(), 2820 - 2 * platform::ui::Form::kThinFrameTwips);
    EXPECT_FALSE(s.Enabled());
}

// Closed before its time all the same, before the main window loaded or after, by code or
// through its window: start-up goes on, and the main window loads at frame 15 and shows at
// frame 56, once.
TEST_F(SplashTest, ClosedBeforeItsTimeStartUpStillEndsWithTheMainWindow) {
    for (const bool through_window : {false, true}) {
        for (int64_t close_at : {1000, 3500}) {
            SCOPED_TRACE(std::to_string(close_at) + (through_window ? " through its window" : " by code"));
            load_frame_ = -1;
            load_at_ = show_at_ = -1;
            const int64_t start = loop_.now_ms();
            Splash& s = make();
            s.Show();
            loop_.advance(close_at);
            ASSERT_TRUE(through_window ? s.user_close() : s.unload());
            EXPECT_FALSE(s.Visible());
            EXPECT_EQ(show_at_, -1);
            loop_.advance(6000);
            EXPECT_EQ(load_frame_, 15);
            EXPECT_GT(show_at_ - start, 4500);
            EXPECT_LT(show_at_ - start, 4800);
            EXPECT_EQ(s.stage(), Splash::Stage::Done);
            const int64_t shown = show_at_;
            loop_.advance(Splash::kWatchdogMs * 2);
            EXPECT_EQ(show_at_, shown);
        }
    }
}

// A main window that cannot load ends start-up: the splash goes, the caller hears why, and
// no main window shows.
TEST_F(SplashTest, AFailedMainWindowLoadEndsStartUpAndSaysWhy) {
    failing_load_ = true;
    Splash& s = make();
    s.Show();
    loop_.advance(1400);
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_NE(failures_[0].find("File not found: TVP_LOCAL.loc"), std::string::npos) << failures_[0];
    EXPECT_EQ(s.stage(), Splash::Stage::Done);
    EXPECT_FALSE(s.Visible());
    loop_.advance(10000);
    EXPECT_EQ(show_at_, -1);
    EXPECT_EQ(failures_.size(), 1u);
}

TEST_F(SplashTest, AStalledMovieStillGetsThereThroughTheWatchdog) {
    Splash& s = make();
    s.Show();
    s.ShockwaveFlash1.Stop();
    loop_.advance(Splash::kWatchdogMs - 10);
    EXPECT_EQ(load_at_, -1);
    loop_.advance(20);
    EXPECT_EQ(load_frame_, 0);
    loop_.advance(Splash::kWatchdogMs);
    EXPECT_GT(show_at_, 0);
    EXPECT_EQ(s.stage(), Splash::Stage::Done);
}

TEST_F(SplashTest, ALoadLongerThanTheMovieShowsAfterOnePump) {
    slow_load_ = true;
    Splash& s = make();
    s.Show();
    loop_.advance(1300);
    ASSERT_GT(load_at_, 0);
    EXPECT_EQ(show_at_, load_at_);  // the next pump, not another wait
    EXPECT_EQ(s.stage(), Splash::Stage::Done);
}

TEST_F(SplashTest, TheIntroDrawsItsNameOnEveryFrame) {
    Splash& s = make();
    for (int32_t f : {0, 30, 59}) {
        s.ShockwaveFlash1.GotoFrame(f);
        const auto ops = intro_frame(s.ShockwaveFlash1, 6075, 3915);
        EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [](const auto& op) { return op.text == "Tavrix PRO"; })) << f;
    }
}

}  // namespace
}  // namespace mainwindow

#include "mainwindow/splash.h"

#include <gtest/gtest.h>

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
            },
            [this] { show_at_ = loop_.now_ms(); });
        return *splash_;
    }

    platform::ui::FakeEventLoop loop_;
    std::unique_ptr<Splash> splash_;
    int32_t load_frame_ = -1;
    int64_t load_at_ = -1, show_at_ = -1;
    bool slow_load_ = false;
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

// The LOVE panel's movie: a play of "/Actor" from each frame the actor table names shows its
// pose and holds it, within its own actor's frames, and every pose looks different.
#include "mainform/love_movie.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/ui/fake_event_loop.h"

namespace mainform {
namespace {

namespace ui = platform::ui;

class LoveMovieTest : public ::testing::Test {
protected:
    LoveMovieTest() { ui::set_event_loop(&loop_); }
    ~LoveMovieTest() override { ui::set_event_loop(nullptr); }
    ui::FakeEventLoop loop_;
};

// The frames of the actor table (one based) and the frame, counted from 0, that each holds.
struct TableFrame {
    int32_t frame;
    int32_t held;
};
constexpr TableFrame kFirstActor[] = {{1, 1}, {3, 3}, {5, 5}, {7, 7}, {11, 11}, {13, 13}};
constexpr TableFrame kSecondActor[] = {{16, 16}, {18, 18}, {20, 20}, {22, 22}, {24, 23}, {25, 25}};

TEST_F(LoveMovieTest, APlayFromEachTableFrameHoldsItsPoseWithinItsActor) {
    for (const bool second : {false, true}) {
        ui::Movie m("Flash1");
        load_love_movie(m);
        for (const TableFrame& t : second ? kSecondActor : kFirstActor) {
            SCOPED_TRACE(t.frame);
            m.TGotoFrame("/Actor", t.frame - 1);
            m.TPlay("/Actor");
            int64_t at = 0;
            for (const int64_t ms : {100, 500, 2000}) {
                loop_.advance(ms - at);
                at = ms;
                const int32_t f = m.TCurrentFrame("/Actor");
                EXPECT_EQ(f, t.held) << "after " << ms << " ms";
                EXPECT_EQ(f >= kSecondActorFrame, second) << "after " << ms << " ms";
            }
            EXPECT_FALSE(m.clips().at("/Actor").playing);
            EXPECT_EQ(actor_stop_frame(t.frame - 1), t.held);
        }
    }
}

TEST_F(LoveMovieTest, EveryHeldPoseOfAnActorLooksDifferentAndItsMoveLeadsIntoIt) {
    ui::Movie m("Flash1");
    load_love_movie(m);
    auto picture = [&](int32_t frame) {
        m.TGotoFrame("/Actor", frame);
        std::vector<float> shape;
        for (const ui::DrawOp& op : m.draw(3000, 3000))
            for (float v : {op.tx1, op.ty1, op.tx2, op.ty2, op.tradius}) shape.push_back(v);
        return shape;
    };
    for (const auto* table : {kFirstActor, kSecondActor}) {
        std::set<std::vector<float>> held;
        for (int i = 0; i < 6; ++i) {
            const TableFrame& t = table[i];
            held.insert(picture(t.held));
            if (t.held != t.frame - 1) {
                EXPECT_NE(picture(t.frame - 1), picture(t.held)) << t.frame;
            }
        }
        EXPECT_EQ(held.size(), 6u);
    }
    // The rest frames the panel's command goes to are the actors standing still.
    EXPECT_EQ(actor_stop_frame(kSecondActorFrame), kSecondActorFrame);
}

}  // namespace
}  // namespace mainform

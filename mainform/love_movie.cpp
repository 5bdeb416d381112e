#include "mainform/love_movie.h"

#include <algorithm>
#include <cmath>

namespace mainform {

namespace ui = platform::ui;

namespace {

ui::DrawOp filled_box(float x1, float y1, float x2, float y2, ui::Colour c) {
    ui::DrawOp op;
    op.kind = ui::DrawKind::FilledBox;
    op.tx1 = x1;
    op.ty1 = y1;
    op.tx2 = x2;
    op.ty2 = y2;
    op.colour = c;
    op.fill_style = ui::fillstyle::Solid;
    op.fill_colour = c;
    return op;
}

ui::DrawOp circle(float x, float y, float r, ui::Colour line, ui::Colour fill, bool filled) {
    ui::DrawOp op;
    op.kind = ui::DrawKind::Circle;
    op.tx1 = x;
    op.ty1 = y;
    op.tradius = r;
    op.colour = line;
    op.width = 2;
    op.fill_style = filled ? ui::fillstyle::Solid : ui::fillstyle::Transparent;
    op.fill_colour = fill;
    return op;
}

ui::DrawOp line(float x1, float y1, float x2, float y2, ui::Colour c, int16_t width) {
    ui::DrawOp op;
    op.kind = ui::DrawKind::Line;
    op.tx1 = x1;
    op.ty1 = y1;
    op.tx2 = x2;
    op.ty2 = y2;
    op.colour = c;
    op.width = width;
    return op;
}

// A heart of two circles over a triangle of lines, centred on x, y, size s.
void heart(std::vector<ui::DrawOp>& ops, float x, float y, float s, ui::Colour c) {
    ops.push_back(circle(x - s * 0.25f, y - s * 0.1f, s * 0.27f, c, c, true));
    ops.push_back(circle(x + s * 0.25f, y - s * 0.1f, s * 0.27f, c, c, true));
    for (int k = 0; k <= 10; ++k) {
        const float t = float(k) / 10.0f;
        ops.push_back(line(x - s * 0.5f * (1 - t), y + s * 0.05f + s * 0.55f * t, x + s * 0.5f * (1 - t),
                           y + s * 0.05f + s * 0.55f * t, c, 3));
    }
}

// What a frame of "/Actor" shows: where the hands are, in the figure's units from its
// shoulders, and the heart beside it.
struct ActorPose {
    float left_x, left_y, right_x, right_y;  // hands; y grows downwards
    float lean;                              // of the head, in units
    float heart;                             // size in units, 0 none
};

const ui::Colour kFirstActorColour = ui::RGB(120, 170, 255);
const ui::Colour kSecondActorColour = ui::RGB(255, 150, 190);

// The actor choice, in fractions of the stage; each spot is about 30 pixels square on the
// panel's stage.
struct ActorSpot {
    float left, top, right, bottom;
    const char* args;
    bool second;
};
constexpr ActorSpot kActorSpots[] = {{0.03f, 0.04f, 0.10f, 0.14f, "M", false}, {0.11f, 0.04f, 0.18f, 0.14f, "F", true}};

constexpr ActorPose kRest{-1.0f, 2.0f, 1.0f, 2.0f, 0, 0};

// The held picture of each pose, by its stop frame.
ActorPose held_pose(int32_t stop) {
    switch (stop) {
        case 1: return {-0.3f, 1.6f, 0.3f, 1.6f, 0, 0};                 // hands clasped
        case 3: case 16: return {-1.0f, 2.0f, 1.4f, -1.2f, 0.2f, 0};    // a hand raised
        case 5: case 18: return {-0.7f, 1.1f, 0.7f, 1.1f, 0, 0};        // hands on the hips
        case 7: case 20: return {-1.5f, 0.6f, 1.0f, 2.0f, -0.3f, 0};    // a hand held out
        case 11: case 22: return {-1.3f, 0.0f, 1.3f, 0.0f, 0, 1.1f};    // a heart held out
        case 13: case 23: case 25: return {-1.4f, -1.8f, 1.4f, -1.8f, 0, stop == 23 ? 1.2f : 1.6f};
        default: return kRest;
    }
}

// A frame before a stop is the move halfway from rest to the pose.
ActorPose actor_pose(int32_t frame) {
    const int32_t stop = actor_stop_frame(frame);
    const ActorPose end = held_pose(stop);
    if (stop == frame) return end;
    return {(kRest.left_x + end.left_x) / 2, (kRest.left_y + end.left_y) / 2, (kRest.right_x + end.right_x) / 2,
            (kRest.right_y + end.right_y) / 2, end.lean / 2, end.heart / 2};
}

}  // namespace

int32_t actor_stop_frame(int32_t frame) {
    const auto* stop = std::lower_bound(kActorStopFrames.begin(), kActorStopFrames.end(), frame);
    return stop == kActorStopFrames.end() ? kActorFrames - 1 : *stop;
}

void load_love_movie(ui::Movie& movie) {
    movie.TotalFrames = 2;
    movie.FrameRate = 12.0f;
    movie.AddClip("/Actor", kActorFrames);
    movie.TSetStopFrames("/Actor", std::vector<int32_t>(kActorStopFrames.begin(), kActorStopFrames.end()));
    movie.AddClip("/LoveLits", kLoveLampFrames);
    std::vector<ui::MovieButton> buttons;
    for (const ActorSpot& s : kActorSpots) buttons.push_back({s.left, s.top, s.right, s.bottom, "ACT", s.args});
    movie.SetButtons(std::move(buttons));
    movie.SetScene(love_movie_frame);
}

std::vector<ui::DrawOp> love_movie_frame(const ui::Movie& movie, float w, float h) {
    std::vector<ui::DrawOp> ops;
    const bool inlove = movie.CurrentFrame() == 1;
    ops.push_back(filled_box(0, 0, w, h, inlove ? ui::RGB(72, 16, 32) : ui::RGB(24, 24, 40)));

    // The actor: the first one in blue, the second in rose.
    const int32_t f = movie.TCurrentFrame("/Actor");
    const ActorPose pose = actor_pose(f);
    const bool second = f >= kSecondActorFrame;
    const ui::Colour body = second ? kSecondActorColour : kFirstActorColour;
    const float cx = w * 0.5f, top = h * 0.12f, unit = h * 0.07f;
    const float shoulder = top + unit * 2.6f;
    ops.push_back(circle(cx + pose.lean * unit, top + unit, unit * 0.9f, ui::RGB(255, 255, 255),
                         ui::RGB(255, 224, 192), true));
    ops.push_back(line(cx, top + unit * 1.9f, cx, top + unit * 5.2f, body, 6));
    ops.push_back(line(cx, shoulder, cx + pose.left_x * unit * 1.6f, shoulder + pose.left_y * unit * 0.8f, body, 5));
    ops.push_back(line(cx, shoulder, cx + pose.right_x * unit * 1.6f, shoulder + pose.right_y * unit * 0.8f, body, 5));
    ops.push_back(line(cx, top + unit * 5.2f, cx - unit * 1.1f, top + unit * 7.6f, body, 5));
    ops.push_back(line(cx, top + unit * 5.2f, cx + unit * 1.1f, top + unit * 7.6f, body, 5));
    if (pose.heart > 0) heart(ops, cx + unit * 2.6f, top + unit * 0.8f, unit * pose.heart, ui::RGB(255, 40, 80));

    // The love lamps: five along the foot, lit from the left.
    const int32_t lit = movie.TCurrentFrame("/LoveLits");
    for (int i = 0; i < kLoveLampFrames - 1; ++i) {
        const float x = w * (0.2f + 0.15f * float(i));
        const ui::Colour c = i < lit ? ui::RGB(255, 40, 80) : ui::RGB(70, 50, 60);
        ops.push_back(circle(x, h * 0.88f, h * 0.045f, ui::RGB(200, 200, 200), c, true));
    }

    // The actor choice: a small figure on a disc in each actor's colour.
    for (const ActorSpot& s : kActorSpots) {
        const float x = w * (s.left + s.right) / 2, y = h * (s.top + s.bottom) / 2;
        const float r = std::min(w * (s.right - s.left), h * (s.bottom - s.top)) * 0.45f;
        const ui::Colour c = s.second ? kSecondActorColour : kFirstActorColour;
        ops.push_back(circle(x, y, r, s.second == second ? ui::RGB(255, 255, 255) : ui::RGB(90, 90, 110), c, true));
        ops.push_back(circle(x, y - r * 0.35f, r * 0.3f, ui::RGB(255, 224, 192), ui::RGB(255, 224, 192), true));
        ops.push_back(line(x, y, x, y + r * 0.6f, ui::RGB(255, 255, 255), 2));
        ops.push_back(line(x - r * 0.4f, y + r * 0.2f, x + r * 0.4f, y + r * 0.2f, ui::RGB(255, 255, 255), 2));
    }
    return ops;
}

}  // namespace mainform

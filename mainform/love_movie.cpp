#include "mainform/love_movie.h"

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

}  // namespace

void load_love_movie(ui::Movie& movie) {
    movie.TotalFrames = 2;
    movie.FrameRate = 12.0f;
    movie.AddClip("/Actor", kActorFrames);
    movie.AddClip("/LoveLits", kLoveLampFrames);
    movie.SetScene(love_movie_frame);
}

std::vector<ui::DrawOp> love_movie_frame(const ui::Movie& movie, float w, float h) {
    std::vector<ui::DrawOp> ops;
    const bool inlove = movie.CurrentFrame() == 1;
    ops.push_back(filled_box(0, 0, w, h, inlove ? ui::RGB(72, 16, 32) : ui::RGB(24, 24, 40)));

    // The actor: the first one in blue, the second in rose. Even frames of a pose breathe.
    const int32_t f = movie.TCurrentFrame("/Actor");
    const bool second = f >= 14;
    // Frames 1..10 (15..21) stand, 11..12 (22..23) hold out their arms in a love run,
    // 13..14 (24..26) raise them; frame numbers here count from 0.
    const int32_t pose = second ? f - 14 : f;
    const bool run = second ? pose == 7 || pose == 8 : pose == 10 || pose == 11;
    const bool excited = second ? pose >= 9 : pose >= 12;
    const ui::Colour body = second ? ui::RGB(255, 150, 190) : ui::RGB(120, 170, 255);
    const float cx = w * 0.5f, top = h * 0.12f, unit = h * 0.07f;
    const float breathe = float(f % 2) * unit * 0.08f;
    ops.push_back(circle(cx, top + unit, unit * 0.9f, ui::RGB(255, 255, 255), ui::RGB(255, 224, 192), true));
    ops.push_back(line(cx, top + unit * 1.9f, cx, top + unit * 5.2f + breathe, body, 6));
    const float arm_y = excited ? top + unit * 1.2f : run ? top + unit * 2.6f : top + unit * 4.2f;
    ops.push_back(line(cx, top + unit * 2.6f, cx - unit * 1.6f, arm_y - breathe, body, 5));
    ops.push_back(line(cx, top + unit * 2.6f, cx + unit * 1.6f, arm_y - breathe, body, 5));
    ops.push_back(line(cx, top + unit * 5.2f, cx - unit * 1.1f, top + unit * 7.6f, body, 5));
    ops.push_back(line(cx, top + unit * 5.2f, cx + unit * 1.1f, top + unit * 7.6f, body, 5));
    if (run || excited) heart(ops, cx + unit * 2.6f, top + unit * 0.8f, unit * (excited ? 1.6f : 1.1f), ui::RGB(255, 40, 80));

    // The love lamps: five along the foot, lit from the left.
    const int32_t lit = movie.TCurrentFrame("/LoveLits");
    for (int i = 0; i < kLoveLampFrames - 1; ++i) {
        const float x = w * (0.2f + 0.15f * float(i));
        const ui::Colour c = i < lit ? ui::RGB(255, 40, 80) : ui::RGB(70, 50, 60);
        ops.push_back(circle(x, h * 0.88f, h * 0.045f, ui::RGB(200, 200, 200), c, true));
    }
    return ops;
}

}  // namespace mainform

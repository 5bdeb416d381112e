/*
 * Plays a main timeline and any number of named clips from one shared timer, and turns clicks on
 * the stage into commands. Methods that start or stop play set a playing flag and call
 * update_timer, which runs the timer only while something plays. Each tick moves the clips, then
 * the main timeline, then looks again whether the timer is still needed. Moves of the main frame
 * go through set_main, which raises FrameChanged.
 */
#include "platform/ui/movie.h"

#include <algorithm>
#include <cmath>

#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace platform::ui {

using platform::basic::raise;

Movie::Movie(std::string name, int16_t index)
    : VisualControl(std::move(name), index),
      TotalFrames(*this, "TotalFrames", 1),
      FrameRate(*this, "FrameRate", 12.0f),
      Loop(*this, "Loop", false),
      StageColour(*this, "StageColour", RGB(0, 0, 0)) {
    TotalFrames.on_check([](int32_t& v) {
        if (v < 1) raise(platform::basic::err::InvalidPropertyValue);
    });
    TotalFrames.on_after([this] {
        main_.frames = TotalFrames();
        // Shortening the timeline pulls the current frame back inside it: on frame 9, setting
        // TotalFrames to 5 moves to frame 4 and raises FrameChanged.
        if (main_.current >= main_.frames) set_main(main_.frames - 1);
    });
    FrameRate.on_check([](float& v) {
        // Written as !(v > 0) so that NaN is refused too. The upper bound of 1000 matches the
        // shortest interval, 1 ms.
        if (!(v > 0) || v > 1000) raise(platform::basic::err::InvalidPropertyValue);
    });
    FrameRate.on_after([this] {
        // Before the first play there is no timer; update_timer works out the interval when it
        // makes one. At 12 frames per second it is 83 ms.
        if (timer_) timer_->Interval = std::max(1, int32_t(std::lround(1000.0f / FrameRate())));
    });
}

void Movie::update_timer() {
    bool any = main_.playing;
    for (const auto& [k, c] : clips_) any = any || c.playing;
    if (!timer_ && any) {
        // The timer is made on first need as a child control and afterwards only switched on and
        // off; timer_ merely points to it.
        timer_ = &add<Timer>(Name() + "_frames");
        timer_->Interval = std::max(1, int32_t(std::lround(1000.0f / FrameRate())));
        timer_->Tick.connect([this] { tick(); });
    }
    if (timer_ && timer_->Enabled() != any) timer_->Enabled = any;
}

void Movie::set_main(int32_t frame) {
    if (frame == main_.current) return;
    // Stored before the notifications, so a handler that reads CurrentFrame gets the new frame.
    main_.current = frame;
    property_changed("Frame");
    // The event takes its argument by reference; the copy keeps a handler from altering the
    // timeline through it.
    int32_t f = frame;
    FrameChanged(f);
}

void Movie::tick() {
    // No event is raised inside this loop, and FrameChanged comes after it, so its handler finds
    // the clips already moved.
    for (auto& [k, c] : clips_) {
        if (!c.playing) continue;
        // Stops are tested before and after the move. With 4 frames and a stop on 2, a clip on 1
        // moves to 2 and halts, and playing it again leaves it there. Without stops, frame 3 is
        // followed by 0.
        if (!c.stops_at(c.current)) c.current = (c.current + 1) % c.frames;
        if (c.stops_at(c.current)) c.playing = false;
    }
    if (main_.playing) {
        // With 3 frames and no Loop, the tick that reaches frame 2 also ends the play, without
        // waiting for another.
        if (main_.current + 1 < main_.frames) {
            set_main(main_.current + 1);
        } else if (Loop()) {
            set_main(0);
        }
        // The last frame stops the timeline, as the intro's last-frame action does.
        if (!Loop() && main_.current + 1 >= main_.frames) main_.playing = false;
    }
    // Reported even when the main frame stood still, since a clip may have moved.
    property_changed("Frame");
    update_timer();
}

void Movie::Play() {
    // A movie with the initial single frame is already at its end, so without Loop this does
    // nothing.
    if (main_.current + 1 >= main_.frames && !Loop()) return;  // nothing left to play
    main_.playing = true;
    update_timer();
}

void Movie::Stop() {
    main_.playing = false;
    update_timer();
}

// Leaves the playing flag as it is, whereas TGotoFrame also halts its clip.
void Movie::GotoFrame(int32_t frame) { set_main(std::clamp(frame, 0, main_.frames - 1)); }

void Movie::AddClip(const std::string& target, int32_t frames) {
    if (frames < 1 || target.empty()) raise(platform::basic::err::InvalidPropertyValue);
    // Adding a target again replaces the clip: it is back on frame 0, halted and without stop
    // frames.
    clips_[target] = MovieClip{frames, 0, false, {}};
    property_changed("Frame");
}

void Movie::TSetStopFrames(const std::string& target, const std::vector<int32_t>& frames) {
    MovieClip& c = clip(target);
    // Built aside and moved in at the end, so a bad frame number leaves the earlier stops in
    // force. An empty list clears them.
    std::vector<bool> stops(size_t(c.frames), false);
    for (int32_t f : frames) {
        if (f < 0 || f >= c.frames) raise(platform::basic::err::InvalidProcedureCall, "No frame " + std::to_string(f));
        stops[size_t(f)] = true;
    }
    c.stops = std::move(stops);
}

MovieClip& Movie::clip(const std::string& target) {
    auto it = clips_.find(target);
    if (it == clips_.end()) raise(platform::basic::err::InvalidProcedureCall, "No clip at " + target);
    return it->second;
}

// The lookup changes nothing, so casting const away only shares the code and its error.
const MovieClip& Movie::clip(const std::string& target) const { return const_cast<Movie*>(this)->clip(target); }

void Movie::TGotoFrame(const std::string& target, int32_t frame) {
    MovieClip& c = clip(target);
    c.current = std::clamp(frame, 0, c.frames - 1);
    c.playing = false;
    update_timer();
    property_changed("Frame");
}

void Movie::TPlay(const std::string& target) {
    clip(target).playing = true;
    update_timer();
}

void Movie::TStopPlay(const std::string& target) {
    clip(target).playing = false;
    update_timer();
}

int32_t Movie::TCurrentFrame(const std::string& target) const { return clip(target).current; }

void Movie::SetScene(Scene scene) {
    scene_ = std::move(scene);
    property_changed("Frame");
}

void Movie::SetButtons(std::vector<MovieButton> buttons) { buttons_ = std::move(buttons); }

const MovieButton* Movie::button_at(float x, float y) const {
    const Place stage = place_twips();
    if (!(stage.width > 0) || !(stage.height > 0)) return nullptr;
    const float fx = x / stage.width, fy = y / stage.height;
    // Searched from the last button back, as later ones lie on top. Right and bottom edges are
    // excluded, so neighbours sharing an edge do not both claim it. On a stage 6000 twips wide, x
    // = 3000 is compared as 0.5. The pointer returned is good only until SetButtons.
    for (auto b = buttons_.rbegin(); b != buttons_.rend(); ++b)
        if (fx >= b->left && fx < b->right && fy >= b->top && fy < b->bottom) return &*b;
    return nullptr;
}

void Movie::user_mouse_up(int16_t button, int16_t sh, float x, float y) {
    VisualControl::user_mouse_up(button, sh, x, y);
    // Tested after the base class has handled the release, so a movie disabled during that
    // handling sends no command.
    if (button != mouse::Left || !accepts_input()) return;
    const MovieButton* hit = button_at(x, y);
    if (!hit) return;
    // Copies: a handler may replace the buttons.
    std::string command = hit->command, args = hit->args;
    run_guarded(where("Command"), [&] { Command(command, args); });
}

std::vector<DrawOp> Movie::draw(float w, float h) const {
    if (scene_) return scene_(*this, w, h);
    // A mark that travels across the stage with the main timeline.
    DrawOp op;
    op.kind = DrawKind::Circle;
    // Runs from 0 on the first frame to 1 on the last, and a single frame avoids dividing by zero.
    // On frame 2 of 5 it is 0.5, which puts the mark at mid-stage; the ends are at 0.1 and 0.9 of
    // the width.
    const float t = main_.frames > 1 ? float(main_.current) / float(main_.frames - 1) : 0.0f;
    op.tx1 = w * (0.1f + 0.8f * t);
    op.ty1 = h / 2;
    op.tradius = std::min(w, h) / 8;
    op.colour = RGB(255, 255, 255);
    op.width = 2;
    op.fill_style = fillstyle::Solid;
    op.fill_colour = RGB(237, 191, 146);
    return {op};
}

}  // namespace platform::ui

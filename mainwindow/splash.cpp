#include "mainwindow/splash.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/event_loop.h"
#include "platform/ui/window_placement.h"

namespace mainwindow {

namespace ui = platform::ui;

Splash::Splash(std::function<void()> load_main, std::function<void()> show_main,
               std::function<void(const std::string&)> start_failed)
    : Form("Form2"),
      ShockwaveFlash1(add<ui::Movie>("ShockwaveFlash1")),
      Watchdog(add<ui::Timer>("Watchdog")),
      load_main_(std::move(load_main)),
      show_main_(std::move(show_main)),
      start_failed_(std::move(start_failed)) {
    Caption = "";
    BorderStyle = 1;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    Enabled = false;  // takes no input
    Width = 4275;
    Height = 2820;
    ShockwaveFlash1.Move(-900, -480, 6075, 3915);
    ShockwaveFlash1.TotalFrames = 60;
    ShockwaveFlash1.FrameRate = 12;
    ShockwaveFlash1.Loop = false;
    ShockwaveFlash1.StageColour = ui::RGB(16, 24, 48);
    ShockwaveFlash1.SetScene(intro_frame);
    Watchdog.Interval = kWatchdogMs;
    Watchdog.Enabled = false;
    ShockwaveFlash1.FrameChanged.connect([this](int32_t& frame) { frame_reached(frame); });
    Watchdog.Tick.connect([this] { go_on(); });
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t&) {
        // Closed before its last step (by the program's end, or a close from outside that a
        // disabled window does not refuse on every desktop): the movie and the watchdog go
        // on, and so does start-up.
        if (stage_ != Stage::Done) return;
        Watchdog.Enabled = false;
        if (show_main_ && !failed_) show_main_();
    });
}

void Splash::Form_Load() {
    ui::centre_on_screen(*this);
    Visible = true;
    Watchdog.Enabled = true;
    ShockwaveFlash1.Play();
}

void Splash::frame_reached(int32_t frame) {
    if (stage_ == Stage::Done) return;
    Watchdog.Enabled = false;  // the movie moves: the watchdog counts from this frame
    Watchdog.Enabled = true;
    const int32_t wanted = stage_ == Stage::Playing ? kLoadFrame : kShowFrame;
    if (frame >= wanted) go_on();
}

void Splash::go_on() {
    if (stepping_ || stage_ == Stage::Done) return;
    stepping_ = true;
    if (stage_ == Stage::Playing) {
        stage_ = Stage::Waiting;
        if (!load_main()) {
            stepping_ = false;
            return;
        }
        ZOrder(0);
        // A load that outlasted the movie finds it resting on its last frame: one pump, then on.
        if (ShockwaveFlash1.CurrentFrame() >= kShowFrame)
            ui::event_loop().post([this] { go_on(); });
        else
            Watchdog.Enabled = true;
    } else {
        stage_ = Stage::Done;
        Watchdog.Enabled = false;
        // Its unload shows the main window; a splash closed already leaves that to this step.
        if (loaded())
            unload();
        else if (show_main_)
            show_main_();
    }
    stepping_ = false;
}

bool Splash::load_main() {
    std::string why;
    try {
        if (load_main_) load_main_();
        return true;
    } catch (const std::exception& e) {
        why = e.what();
    }
    // Start-up cannot go on without its main window: it ends here, and the caller says why.
    failed_ = true;
    stage_ = Stage::Done;
    Watchdog.Enabled = false;
    ShockwaveFlash1.Stop();
    if (loaded()) unload();
    if (start_failed_) start_failed_(why.empty() ? "unknown error" : why);
    return false;
}

std::vector<ui::DrawOp> intro_frame(const ui::Movie& movie, float w, float h) {
    std::vector<ui::DrawOp> ops;
    const int32_t frame = movie.CurrentFrame();
    const float t = std::min(1.0f, float(frame) / 40.0f);  // gathered by frame 40, then rests
    ui::DrawOp back;
    back.kind = ui::DrawKind::FilledBox;
    back.tx1 = 0;
    back.ty1 = 0;
    back.tx2 = w;
    back.ty2 = h;
    back.colour = ui::RGB(16, 24, 48);
    back.fill_style = ui::fillstyle::Solid;
    back.fill_colour = back.colour;
    ops.push_back(back);
    // A voice trace that grows from the left, its swing fading as the name gathers.
    const int points = 48;
    const int shown = std::max(2, int(points * std::min(1.0f, float(frame + 1) / 24.0f)));
    for (int i = 1; i < shown; ++i) {
        auto y_at = [&](int k) {
            const float swing = (0.10f - 0.06f * t) * h;
            return h * 0.60f + swing * std::sin(k * 0.9f + frame * 0.35f) * std::sin(k * 0.21f);
        };
        ui::DrawOp seg;
        seg.kind = ui::DrawKind::Line;
        seg.tx1 = w * 0.18f + w * 0.64f * float(i - 1) / points;
        seg.tx2 = w * 0.18f + w * 0.64f * float(i) / points;
        seg.ty1 = y_at(i - 1);
        seg.ty2 = y_at(i);
        seg.colour = ui::RGB(255, 192, 128);
        seg.width = 2;
        ops.push_back(seg);
    }
    // The name slides in from the right and settles in the middle.
    ui::DrawOp name;
    name.kind = ui::DrawKind::Text;
    name.text = "Tavrix PRO";
    name.font.name = "Arial";
    name.font.size = 20;
    name.font.bold = true;
    const float settle = 1.0f - (1.0f - t) * (1.0f - t);
    name.tx1 = w * 0.30f + w * 0.5f * (1.0f - settle);
    name.ty1 = h * 0.36f;
    name.colour = ui::RGB(255, 255, 255);
    ops.push_back(name);
    ui::DrawOp line;
    line.kind = ui::DrawKind::Line;
    line.tx1 = w * 0.30f;
    line.ty1 = h * 0.50f;
    line.tx2 = w * 0.30f + w * 0.40f * t;
    line.ty2 = line.ty1;
    line.colour = ui::RGB(255, 192, 128);
    line.width = 3;
    ops.push_back(line);
    return ops;
}

}  // namespace mainwindow

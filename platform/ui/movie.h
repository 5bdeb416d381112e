// Movie: our own drawn animation. A main timeline and named clips ("/Actor") each have a
// number of frames (numbered from 0) and a current frame; a playing timeline or clip moves
// on one frame every 1000/FrameRate ms on the event loop. The main timeline stops on its
// last frame unless Loop is set; clips go round, except that a playing clip stops on each
// of its stop frames (a play that starts on one stays there). Frames are drawn by a scene (a display list
// per frame); a movie without one draws a plain moving mark. FrameChanged is raised with
// the main timeline's new frame. A movie's buttons are spots of its stage: a left click
// released on one raises Command with the button's command word and argument, which is how
// the movie speaks to the program.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/draw_surface.h"
#include "platform/ui/timer.h"
#include "platform/ui/visual_control.h"

namespace platform::ui {

struct MovieClip {
    int32_t frames = 1;
    int32_t current = 0;
    bool playing = false;
    std::vector<bool> stops;  // by frame; empty: none
    bool stops_at(int32_t frame) const { return frame >= 0 && size_t(frame) < stops.size() && stops[size_t(frame)]; }
};

// A button of the stage, placed in fractions of the stage's width and height (0 to 1).
struct MovieButton {
    float left = 0, top = 0, right = 0, bottom = 0;
    std::string command, args;
};

class Movie : public VisualControl {
public:
    explicit Movie(std::string name = "Movie1", int16_t index = kNoIndex);
    const char* kind() const override { return "Movie"; }

    Prop<int32_t> TotalFrames;  // of the main timeline, >= 1
    Prop<float> FrameRate;      // frames per second, > 0
    Prop<bool> Loop;
    Prop<Colour> StageColour;

    // The main timeline.
    void Play();
    void Stop();
    bool Playing() const { return main_.playing; }
    int32_t CurrentFrame() const { return main_.current; }
    // A frame outside the timeline goes to its nearest end.
    void GotoFrame(int32_t frame);

    // Clips by target path; an unknown path raises 5.
    void AddClip(const std::string& target, int32_t frames);
    // The frames of a clip on which its play stops; a frame outside the clip raises 5.
    void TSetStopFrames(const std::string& target, const std::vector<int32_t>& frames);
    void TGotoFrame(const std::string& target, int32_t frame);
    void TPlay(const std::string& target);
    void TStopPlay(const std::string& target);
    int32_t TCurrentFrame(const std::string& target) const;
    const std::map<std::string, MovieClip>& clips() const { return clips_; }

    // Draws the present frames into a display list in twips for a stage w x h.
    using Scene = std::function<std::vector<DrawOp>(const Movie&, float w, float h)>;
    void SetScene(Scene scene);
    std::vector<DrawOp> draw(float w, float h) const;

    // The buttons replace any before; a later one lies above an earlier one.
    void SetButtons(std::vector<MovieButton> buttons);
    const std::vector<MovieButton>& buttons() const { return buttons_; }
    // The topmost button under a point in twips from the stage's top left; null when none.
    const MovieButton* button_at(float x_twips, float y_twips) const;
    void user_mouse_up(int16_t button, int16_t shift, float x_twips, float y_twips) override;

    Event<int32_t&> FrameChanged;
    Event<std::string&, std::string&> Command;  // command word, argument

private:
    MovieClip& clip(const std::string& target);
    const MovieClip& clip(const std::string& target) const;
    void update_timer();
    void tick();
    void set_main(int32_t frame);

    MovieClip main_;
    std::map<std::string, MovieClip> clips_;
    Scene scene_;
    std::vector<MovieButton> buttons_;
    Timer* timer_ = nullptr;
};

}  // namespace platform::ui

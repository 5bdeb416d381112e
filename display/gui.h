// GUI: the main window's front panel. Label buttons, a start and an exit button, an
// indicator strip with two sets of rings and the level meter, a recording dot and three
// emblems over a drawn panel. Clicks reach the host as FScommand(Command, Args). The panel
// is always in one state, ready (0), testing (1), ended (2) or folder (3), which decides the
// enabled buttons, the start button's text, the emblem and the indicators.
#pragma once

#include <cstdint>
#include <string>

#include "display/emblem.h"
#include "display/lights.h"
#include "platform/basic/variant.h"
#include "platform/ui/command_button.h"
#include "platform/ui/control_array.h"
#include "platform/ui/draw_surface.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/resize_control.h"
#include "platform/ui/shape.h"
#include "platform/ui/timer.h"

namespace display {

using platform::basic::Variant;

namespace panelstate {
constexpr int32_t Ready = 0;
constexpr int32_t Testing = 1;
constexpr int32_t Ended = 2;
constexpr int32_t Folder = 3;
}  // namespace panelstate

// The panel art is drawn on the panel's own face, behind every part.
class GUI : public platform::ui::VisualControl, public platform::ui::DrawSurface {
public:
    static constexpr float kDesignWidth = 11490;
    static constexpr float kDesignHeight = 7980;

    explicit GUI(std::string name = "GUI1");
    ~GUI() override;
    const char* kind() const override { return "UserControl"; }

    // Public members, in the system's order.
    void SetFont(const std::string& NewFont);
    void SetVariable(const std::string& Var, const Variant& NewValue);
    void tellTargetLights(int32_t Gotoframe);
    // 0..3 enter that state, 4 hides the display buttons (Basic to Notes), 5 hides every
    // button; any value below 4 shows every button again.
    void Gotoframe(int32_t FrameNo);
    void EULANoteVisible(bool NewVisi, const std::string& Caption);
    void Set_FL_Recording(const Variant& NewFL);
    void Set_FL_GENSTRESS(const Variant& NewFL);
    void Set_FL_HighSOS(const Variant& NewFL);

    // Whether the running test's recording is being written: the test run says so when a
    // test starts and when its recording stops (a full disk, a lost capture, the end). The
    // dot blinks during a test only while it is; outside a test it shows RecordingFlag, so
    // that it always tells what the next test will do.
    void set_recording_written(bool written);
    bool recording_written() const { return recording_written_; }

    // Raised synchronously by the start button, the label buttons and the exit button.
    platform::ui::Event<std::string&, std::string&> FScommand;

    int32_t PanelState() const { return panel_state_; }
    const Variant& RecordingFlag() const { return recording_flag_; }
    const Variant& GenStressStep() const { return gen_stress_step_; }
    const Variant& HighSosFlag() const { return high_sos_flag_; }
    std::string HoverIndex() const { return Timer2.Tag(); }

    // Parts, back to front.
    platform::ui::Image& Image1;  // over the panel art; a mouse move over it ends the hover
    platform::ui::Image& Image2;  // over the small picture
    platform::ui::ControlArray<platform::ui::Shape> BTSHP{*this, "BTSHP"};
    platform::ui::ControlArray<platform::ui::Shape> Shape1{*this, "Shape1"};
    platform::ui::PictureBox& Picture3;  // the indicator strip
    platform::ui::PictureBox& Picture4;
    platform::ui::PictureBox& Picture5;  // holds the emblems
    platform::ui::PictureBox& Picture6;  // lies under the caption strip
    platform::ui::Shape& SHP_BG;
    platform::ui::ControlArray<platform::ui::CommandButton> Command2{*this, "Command2"};
    platform::ui::CommandButton& Command6;  // exit
    platform::ui::ControlArray<platform::ui::Label> Label1{*this, "Label1"};
    platform::ui::Shape& Shape2;  // the recording dot
    platform::ui::ControlArray<platform::ui::Label> Label9{*this, "Label9"};
    platform::ui::Label& Label2;  // "General Stress"
    platform::ui::Label& Label3;  // "High SOS"
    Lights& Lights1;
    Emblem& FL_Logo;
    Emblem& FL_Head;
    Emblem& FL_Folder;
    platform::ui::Timer& Timer1;  // dot blink and ring animation, 1000 ms, testing only
    platform::ui::Timer& Timer2;  // never started; its tag keeps HoverIndex

    // Scales every part with the panel; switched off when the panel ends.
    platform::ui::ReSize& ReSize1() { return *resize_; }

private:
    void build_indicator_strip();
    void build_buttons();
    void draw_art();
    void enter_state(int32_t state);
    void show_all_buttons(bool show);
    void start_pressed();
    void raise_command(int16_t index);
    void label_down(int16_t index);
    void label_move(int16_t index);
    void label_up(int16_t index);
    void end_hover();
    void ring_step();
    void tick();
    void draw_dot();

    int32_t panel_state_ = panelstate::Ready;
    Variant recording_flag_;
    Variant gen_stress_step_;
    Variant high_sos_flag_;
    bool recording_written_ = false;
    // Counts the states the host has set through Gotoframe, so that a state set from inside
    // the start command's handler is not overwritten by the panel's own step afterwards.
    uint64_t host_states_ = 0;
    platform::ui::ReSize* resize_ = nullptr;
};

}  // namespace display

// MMControl1, the window's multimedia player: a bar of Play, Pause and Stop buttons over a
// file player of platform/audio. Commands are sent by setting Command ("Open", "Close",
// "Play", "Pause", "Stop", in any case); From and To apply to the next "Play" only. Reading
// Command gives the last command sent, or "Stop" once a play has run to its end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/audio/file_player.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/visual_control.h"

namespace player {

class MMControl : public platform::ui::VisualControl {
public:
    explicit MMControl(std::string name = "MMControl1");
    const char* kind() const override { return "UserControl"; }

    void set_Command(const std::string& command);
    const std::string& Command() const { return command_; }

    std::string FileName;
    int32_t From = -1;  // ms; -1 none
    int32_t To = -1;
    int32_t Length() const { return player_.length_ms(); }
    int32_t Position() const { return player_.position_ms(); }
    void set_UpdateInterval(int32_t ms) { player_.set_status_interval(ms); }
    // The player's own volume on what it plays, in percent of the file's amplitude (0 is
    // silence), as a wave line's volume would be; 100 unless set.
    void set_Volume(int32_t percent) { player_.set_gain(double(std::clamp(percent, 0, 100)) / 100); }
    // Whether that volume is the one the user hears (the card has no wave line): the player
    // then scales at 16 bits. Turned off, it plays at 100 again.
    void set_OwnVolume(bool on) {
        player_.set_scales_itself(on);
        if (!on) set_Volume(100);
    }
    int32_t UpdateInterval() const { return player_.status_interval(); }

    // Why the last command failed, "" when it did not.
    const std::string& ErrorMessage() const { return error_; }
    bool is_open() const { return player_.is_open(); }
    // Why "Open" would refuse the file, "" when it would take it; what is open stays open.
    static std::string refusal(const std::string& file);

    platform::ui::Toolbar& Buttons;  // "Play", "Pause", "Stop"

    // A play has started (button or command) / stopped (button, command or end). The
    // argument is 1, the notice's code; nothing reads it.
    platform::ui::Event<int32_t&> PlayStarted;
    platform::ui::Event<int32_t&> PlayStopped;
    platform::ui::Event<> StatusUpdate;
    // The sound device went away during a play, after its PlayStopped; ErrorMessage() says so.
    platform::ui::Event<> DeviceLost;

private:
    platform::audio::FilePlayer player_;
    std::string command_;
    std::string error_;
    int in_command_ = 0;
};

}  // namespace player

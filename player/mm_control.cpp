/*
 * Turns command words, from button clicks or from callers, into calls on one file player and
 * passes the player's notices on as its own events. Both routes meet in set_Command, which records
 * the command first and leaves any failure text in the error string. A depth counter marks the
 * time spent inside a command, so that a stop notice arriving then is not taken for the natural
 * end of a play.
 */
#include "player/mm_control.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/event_loop.h"

namespace player {

namespace ui = platform::ui;

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

MMControl::MMControl(std::string name)
    : VisualControl(std::move(name)), Buttons(add<ui::Toolbar>("Toolbar1")), player_(ui::event_loop()) {
    for (const char* key : {"Play", "Pause", "Stop"}) Buttons.Add(key, key).ToolTipText = key;
    Buttons.ButtonClick.connect([this](ui::ToolButton& b) { set_Command(b.Key); });
    player_.PlayStarted.connect([this] {
        int32_t code = 1;
        PlayStarted(code);
    });
    player_.PlayStopped.connect([this] {
        if (in_command_ == 0) command_ = "Stop";  // the play ran to its end
        int32_t code = 1;
        PlayStopped(code);
    });
    player_.StatusTick.connect([this] { StatusUpdate(); });
    player_.DeviceLost.connect([this] {
        error_ = player_.error();
        DeviceLost();
    });
}

std::string MMControl::refusal(const std::string& file) {
    platform::audio::FilePlayer probe(ui::event_loop());
    return probe.open(file) ? std::string() : probe.error();
}

void MMControl::set_Command(const std::string& command) {
    command_ = command;
    error_.clear();
    ++in_command_;
    const std::string c = lower(command);
    bool ok = true;
    if (c == "open") {
        ok = player_.open(FileName);
    } else if (c == "close") {
        player_.close();
    } else if (c == "play") {
        // Zero is a real position, so only negative values count as unset: From -1 with To 5000
        // plays from the current position to 5000 ms.
        if (From >= 0 || To >= 0)
            ok = player_.play(From >= 0 ? From : player_.position_ms(), To >= 0 ? To : platform::audio::FilePlayer::kToEnd);
        else
            ok = player_.play();
        // Cleared even when the play fails, so the range does not carry over to a later one.
        From = To = -1;
    } else if (c == "stop" || c == "pause") {
        player_.stop();
    } else {
        ok = false;
        error_ = "Unknown command: " + command;
    }
    if (!ok && error_.empty()) error_ = player_.error();
    --in_command_;
}

}  // namespace player

// Which sound card the program uses, from its settings: the real card when its capture
// device opens (or always, when chosen), otherwise the simulated line input playing the demo
// recording in a loop, or no sound at all. The note says in plain words what was chosen and
// why, for the status line.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio_system.h"
#include "programstate/program_settings.h"

namespace app {

inline constexpr const char* kDemoCallFileName = "demo_call.wav";

struct SoundCard {
    std::unique_ptr<platform::audio::AudioSystem> system;
    bool simulated = false;  // the simulated line input (its mixer is the simulated one too)
    std::string note;    // short enough for the status line
    std::string detail;  // the device and the reason, for the error stream
};

// Makes the real card's system for a capture device; tests give a stand-in.
using RealCardMaker =
    std::function<std::unique_ptr<platform::audio::AudioSystem>(const std::string& capture_device, bool& opens)>;

// The ALSA card, and whether its capture device opens now.
RealCardMaker alsa_card_maker(platform::ui::EventLoop& loop);

// install_folder holds the bundled demo call.
SoundCard choose_sound_card(const programstate::ProgramSettings& settings, const std::filesystem::path& install_folder,
                            platform::ui::EventLoop& loop, const RealCardMaker& make_real);

}  // namespace app

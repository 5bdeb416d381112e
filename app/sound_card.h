// Which sound card the program uses, from its settings: the real card when its capture
// device opens (or always, when chosen), otherwise the simulated line input playing the demo
// recording in a loop, or no sound at all. The note says in plain words what was chosen at
// the start and why, for the status line. With `auto` the card is tried again at every
// capture's open (CardOrDemoCall).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/card_or_demo_call.h"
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

// The real card's system for a capture device, and why that device does not open at the
// moment asked (empty: it opens); tests give stand-ins.
struct RealCard {
    std::unique_ptr<platform::audio::AudioSystem> system;
    CardOrDemoCall::CaptureProblem capture_problem;
};
using RealCardMaker = std::function<RealCard(const std::string& capture_device)>;

// The ALSA card.
RealCardMaker alsa_card_maker(platform::ui::EventLoop& loop);

// install_folder holds the bundled demo call.
SoundCard choose_sound_card(const programstate::ProgramSettings& settings, const std::filesystem::path& install_folder,
                            platform::ui::EventLoop& loop, const RealCardMaker& make_real);

}  // namespace app

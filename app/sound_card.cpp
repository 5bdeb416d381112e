#include "app/sound_card.h"

#include "platform/audio/alsa/alsa_audio.h"
#include "platform/audio/null/null_audio.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/audio/sim/sim_source.h"

namespace app {

namespace {

using programstate::SoundCardChoice;

SoundCard simulated(const programstate::ProgramSettings& settings, const std::filesystem::path& install_folder,
                    platform::ui::EventLoop& loop, const std::string& why, const std::string& detail) {
    const std::filesystem::path recording =
        settings.demo_recording.empty() ? install_folder / kDemoCallFileName : std::filesystem::path(settings.demo_recording);
    auto sim = std::make_unique<platform::audio::sim::SimAudioSystem>(loop);
    SoundCard card;
    card.simulated = true;
    auto source = std::make_shared<platform::audio::sim::WaveFileSource>(recording.string(), true);
    if (source->ok()) {
        sim->set_source(std::move(source));
        card.note = why + "the demo call plays on the line.";
        card.detail = detail + " The line input plays " + recording.string() + " in a loop.";
    } else {
        // The line stays silent: a test still runs, it only hears nothing.
        card.note = why + "the demo call cannot be played; the line is silent.";
        card.detail = detail + " " + recording.string() + " is not an 8- or 16-bit PCM WAVE file.";
    }
    card.system = std::move(sim);
    return card;
}

}  // namespace

RealCardMaker alsa_card_maker(platform::ui::EventLoop& loop) {
    return [&loop](const std::string& device, bool& opens) -> std::unique_ptr<platform::audio::AudioSystem> {
        auto card = std::make_unique<platform::audio::alsa::AlsaAudioSystem>(loop, device);
        opens = card->capture_available();
        return card;
    };
}

SoundCard choose_sound_card(const programstate::ProgramSettings& settings, const std::filesystem::path& install_folder,
                            platform::ui::EventLoop& loop, const RealCardMaker& make_real) {
    switch (settings.sound_card) {
    case SoundCardChoice::Sim: return simulated(settings, install_folder, loop, "Simulated line input: ", "Sound card: sim.");
    case SoundCardChoice::Null: {
        SoundCard card;
        card.system = std::make_unique<platform::audio::null::NullAudioSystem>(loop);
        card.note = "No sound card is used: the line input is silent.";
        return card;
    }
    case SoundCardChoice::Alsa:
    case SoundCardChoice::Auto: break;
    }
    bool opens = false;
    std::unique_ptr<platform::audio::AudioSystem> real = make_real(settings.capture_device, opens);
    if (opens || settings.sound_card == SoundCardChoice::Alsa) {
        SoundCard card;
        card.system = std::move(real);
        card.note = opens ? "Sound card: " + settings.capture_device + "."
                          : "The sound card does not open; a test will say so when it starts.";
        card.detail = "Capture device \"" + settings.capture_device + (opens ? "\" opens." : "\" does not open.");
        return card;
    }
    return simulated(settings, install_folder, loop, "No sound card found: ",
                     "The capture device \"" + settings.capture_device + "\" does not open.");
}

}  // namespace app

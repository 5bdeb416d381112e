/*
 * Turns the sound card setting into one audio system and the texts that tell of the choice. Sim
 * and Null return early without making a real card; Alsa and Auto make one through make_real and
 * ask it once whether its device opens. Auto then hands both the real and a simulated system to a
 * CardOrDemoCall, whichever was chosen at the start.
 */
#include "app/sound_card.h"

#include "platform/audio/alsa/alsa_audio.h"
#include "platform/audio/null/null_audio.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/audio/sim/sim_source.h"

namespace app {

namespace {

using programstate::SoundCardChoice;

// The caller's why and detail only go in front of the texts made here, so both may be empty when
// just the system is wanted.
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
    // The loop is captured by reference, so it must still exist whenever the returned maker is
    // called.
    return [&loop](const std::string& device) {
        auto card = std::make_unique<platform::audio::alsa::AlsaAudioSystem>(loop, device);
        // Taken before the move below empties card. The move hands over ownership but leaves the
        // object where it is, so capture_problem works for as long as that system lives, and must
        // not be called after.
        const platform::audio::alsa::AlsaAudioSystem* alsa = card.get();
        return RealCard{std::move(card), [alsa] { return alsa->capture_problem(); }};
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
    RealCard real = make_real(settings.capture_device);
    const std::string problem = real.capture_problem();
    const bool opens = problem.empty();
    SoundCard card;
    // With Auto and a device that does not open, real.system is not moved here and is still there
    // for the pairing below.
    if (opens || settings.sound_card == SoundCardChoice::Alsa) {
        card.system = std::move(real.system);
        card.note = opens ? "Sound card: " + settings.capture_device + "."
                          : "The sound card does not open; a test will say so when it starts.";
        card.detail = opens ? "Capture device \"" + settings.capture_device + "\" opens." : problem;
    } else {
        card = simulated(settings, install_folder, loop, "No sound card found: ", problem);
    }
    if (settings.sound_card == SoundCardChoice::Alsa) return card;
    // auto: both stay, and every capture tries the card first.
    std::unique_ptr<platform::audio::AudioSystem> demo_call =
        opens ? simulated(settings, install_folder, loop, "", "").system : std::move(card.system);
    // When the device opens, card.system is the real card and demo_call was newly made; when it
    // does not, card.system was the simulated one, already moved into demo_call, and the real card
    // comes from real. The note, detail and simulated flag stay as set at the start.
    card.system = std::make_unique<CardOrDemoCall>(settings.capture_device,
                                                   opens ? std::move(card.system) : std::move(real.system),
                                                   std::move(real.capture_problem), std::move(demo_call), opens);
    return card;
}

}  // namespace app

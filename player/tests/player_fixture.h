// A player window on the simulated card and the fake clock, with its program folder in a
// scratch folder holding the default text table, and a stand-in mixer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "localisation/fr_ezloc.h"
#include "mixer/mixer_window.h"
#include "mixer/no_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/audio/tests/temp_dir.h"
#include "platform/basic/program_folder.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/fake_message_box.h"
#include "player/emotion_player.h"
#include "player/fr_stress_play.h"

namespace player::test {

namespace fs = std::filesystem;

inline fs::path source_file(const std::string& relative) {
    const char* dir = std::getenv("QV_SOURCE_DIR");
    return fs::path(dir ? dir : ".") / relative;
}
inline fs::path fixture(const std::string& name) { return source_file("player/fixtures/" + name); }

inline std::vector<uint8_t> bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::set_event_loop(&loop_);
        platform::audio::set_audio_system(&card_);
        platform::basic::set_program_folder(dir_.path());
        const char* bin = std::getenv("QV_BIN_DIR");
        fs::copy_file(fs::path(bin ? bin : ".") / "TVP_LOCAL.loc", dir_.path() / "TVP_LOCAL.loc");
        localisation::reset_fr_ezloc();
        mixer::reset_fr_mmixer();
        mixer::set_mixer_implementations(&simple_, &expert_);
        mixer::FR_MMixer().Hide();
        simple_.calls.clear();
        expert_.calls.clear();
        reset_fr_stress_play();
    }
    void TearDown() override {
        reset_fr_stress_play();
        mixer::reset_fr_mmixer();
        localisation::reset_fr_ezloc();
        platform::basic::set_program_folder({});
        platform::audio::set_audio_system(nullptr);
        platform::ui::set_event_loop(nullptr);
    }
    FrStressPlay& window() { return FR_StressPlay(); }
    fs::path temp_file() const { return dir_.path() / "TMPemoPlay.Wav"; }
    int16_t load(const fs::path& path) { return window().Load_WaveFile(path.string()).as_integer(); }
    // The temporary file's sound: its data chunk, after the 44-byte header.
    std::vector<uint8_t> temp_sound() const {
        const std::vector<uint8_t> all = bytes_of(temp_file());
        const size_t size = all[40] | all[41] << 8 | all[42] << 16 | size_t(all[43]) << 24;
        return {all.begin() + 44, all.begin() + 44 + long(size)};
    }
    // What the card played, in the file's bytes: with no wave line (as here, with no mixer
    // device) the player scales its 8-bit sound itself, played as 16-bit samples.
    std::vector<uint8_t> played_sound() {
        const auto& card = card_.playback();
        if (card.opened_with.empty() || card.opened_with.back().bits_per_sample != 16) return card.played;
        std::vector<uint8_t> bytes(card.played.size() / 2);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(128 + int8_t(card.played[2 * i + 1]));
        return bytes;
    }

    platform::audio::test::TempDir dir_{"qv_player_"};
    platform::ui::FakeEventLoop loop_;
    platform::audio::sim::SimAudioSystem card_{loop_};
    platform::ui::FakeMessageBox boxes_;
    mixer::NoMixer simple_;
    mixer::NoMixer expert_;
};

}  // namespace player::test

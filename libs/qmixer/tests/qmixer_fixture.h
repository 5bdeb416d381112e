// Every test of the library binds its exports by name, as the program does, and works on
// simulated cards, with the program's folder and the system folder in a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "libs/qmixer/qmixer_binding.h"
#include "platform/basic/program_folder.h"
#include "platform/component/shared_library.h"
#include "platform/mixer/mixer_device.h"
#include "platform/mixer/sim/sim_mixer.h"
#include "platform/profile/system_folder.h"
#include "platform/profile/tests/temp_folder.h"

namespace libs::qmixer::test {

namespace fs = std::filesystem;
namespace pm = platform::mixer;
using pm::sim::SimMixerCard;
using pm::sim::SimMixerSystem;
using pm::sim::SimVariant;

inline fs::path bin_dir() {
    if (const char* dir = std::getenv("QV_BIN_DIR")) return dir;
    return platform::component::executable_folder().parent_path() / "bin";
}

// Destination indexes of the simulated card.
constexpr uint32_t kSpeakers = 0;
constexpr uint32_t kRecording = 1;

class Qmixer : public testing::Test {
protected:
    // The library is found in the build's bin folder; once bound it stays loaded.
    static void SetUpTestSuite() {
        platform::basic::set_program_folder(bin_dir());
        bound::qmixerDebug.pointer();
        bound::qmixerDestVolume.pointer();
        platform::basic::set_program_folder({});
    }
    void SetUp() override {
        fs::create_directories(program());
        platform::basic::set_program_folder(program());
        platform::profile::set_system_folder(system());
    }
    void TearDown() override {
        pm::set_mixer_system(nullptr);
        platform::basic::set_program_folder({});
        platform::profile::set_system_folder({});
    }

    fs::path program() const { return scratch.path() / "program"; }
    fs::path system() const { return scratch.path() / "system"; }
    void write_ini(const std::string& text) {
        fs::create_directories(system());
        std::ofstream(system() / "qmixer.ini", std::ios::binary) << text;
    }
    static std::string read_text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The ID of the first control of a type on a destination (source < 0) or its source.
    static uint32_t id(const SimMixerCard& card, uint32_t d, int32_t source, uint32_t type) {
        const int64_t found = card.control_id(d, source, type);
        EXPECT_GE(found, 0) << "no such control";
        return static_cast<uint32_t>(found);
    }
    static int32_t volume_of(const SimMixerCard& card, uint32_t d, int32_t source, uint32_t channel = 0) {
        return card.value(id(card, d, source, pm::control::Volume), channel);
    }
    static int32_t mute_of(const SimMixerCard& card, uint32_t d, int32_t source) {
        return card.value(id(card, d, source, pm::control::Mute));
    }

    platform::profile::test::TempFolder scratch{"qv_qmixer_"};
};

}  // namespace libs::qmixer::test

// The mixer's tests run on simulated cards, with the program's folder in a scratch folder,
// a fake event loop and message boxes that are recorded and answered from a script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/audio/tests/temp_dir.h"
#include "platform/basic/program_folder.h"
#include "platform/mixer/mixer_device.h"
#include "platform/mixer/mixer_layout.h"
#include "platform/mixer/sim/sim_mixer.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/fake_message_box.h"

namespace mixer::test {

namespace pm = platform::mixer;
using pm::sim::SimMixerCard;
using pm::sim::SimMixerSystem;
using pm::sim::SimVariant;

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::basic::set_program_folder(dir_.path());
        platform::ui::set_event_loop(&loop_);
    }
    void TearDown() override {
        pm::set_mixer_system(nullptr);
        platform::ui::set_event_loop(nullptr);
        platform::basic::set_program_folder({});
    }

    // Installs a system with one card of the variant (or of a layout) and returns the card.
    SimMixerCard& install(SimVariant variant = SimVariant::Standard) {
        system_ = std::make_unique<SimMixerSystem>(variant);
        pm::set_mixer_system(system_.get());
        return system_->card(0);
    }
    SimMixerCard& install(pm::MixerLayout layout) {
        system_ = std::make_unique<SimMixerSystem>();
        system_->add_card(std::move(layout));
        pm::set_mixer_system(system_.get());
        return system_->card(0);
    }
    void install_nothing() {
        system_ = std::make_unique<SimMixerSystem>();
        pm::set_mixer_system(system_.get());
    }

    std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
    static std::string read_text(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write_bytes(const std::string& name, const std::string& bytes) {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }

    platform::audio::test::TempDir dir_{"qv_mixer_"};
    platform::ui::FakeEventLoop loop_;
    platform::ui::FakeMessageBox boxes_;
    std::unique_ptr<SimMixerSystem> system_;
};

// A control for a layout of the test's own.
inline pm::LayoutControl control(uint32_t type, const std::string& name, int32_t lo, int32_t hi,
                                 std::vector<std::string> items = {}) {
    pm::LayoutControl c;
    c.control.dwControlType = type;
    c.control.szShortName = name;
    c.control.szName = name;
    c.control.lMinimum = lo;
    c.control.lMaximum = hi;
    for (size_t k = 0; k < items.size(); ++k) c.items.push_back({uint32_t(k), 0, items[k]});
    return c;
}

// One destination of two channels holding the controls.
inline pm::MixerLayout one_line_layout(std::vector<pm::LayoutControl> controls, uint32_t destinations = 1) {
    pm::MixerLayout layout;
    layout.caps.szPname = "Test Mixer";
    for (uint32_t d = 0; d < destinations; ++d) {
        pm::LayoutDestination dest;
        dest.line.line.dwComponentType = pm::component::DstSpeakers;
        dest.line.line.szShortName = "Out " + std::to_string(d);
        dest.line.line.szName = "Output " + std::to_string(d);
        dest.line.line.cChannels = 2;
        dest.line.controls = controls;
        layout.destinations.push_back(std::move(dest));
    }
    pm::finish_layout(layout);
    return layout;
}

}  // namespace mixer::test

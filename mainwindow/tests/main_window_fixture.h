// A main window on the fake event loop, with the program's folder in a scratch folder, the
// default text table beside it, the image store's pictures and a mixer that records calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "live/tests/fake_wave_in.h"
#include "live/vel_online_compb.h"
#include "localisation/ez2_mod.h"
#include "localisation/fr_ezloc.h"
#include "mainwindow/main_window.h"
#include "mixer/mixer_window.h"
#include "mixer/no_mixer.h"
#include "platform/audio/tests/temp_dir.h"
#include "platform/basic/program_folder.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/fake_message_box.h"
#include "programstate/main_state.h"
#include "testrun/test_run_state.h"

namespace mainwindow::test {

inline std::filesystem::path bin_dir() {
    const char* env = std::getenv("QV_BIN_DIR");
    return env ? std::filesystem::path(env)
               : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

class MainWindowFixture : public ::testing::Test {
protected:
    // The loop is there before any control of a derived fixture is made.
    MainWindowFixture() { platform::ui::set_event_loop(&loop_); }
    void SetUp() override {
        programstate::state().reset();
        testrun::state().reset();
        localisation::ez2_mod().reset();
        localisation::reset_fr_ezloc();
        mixer::reset_fr_mmixer();
        platform::basic::set_program_folder(dir_.path());
        localisation::set_installed_table_folder(bin_dir());
        mixer::set_mixer_implementations(&mixer_, &mixer_);
    }
    void TearDown() override {
        window_.reset();
        mixer::reset_fr_mmixer();
        localisation::reset_fr_ezloc();
        localisation::set_installed_table_folder({});
        localisation::ez2_mod().reset();
        platform::basic::set_program_folder({});
        programstate::state().reset();
        testrun::state().reset();
        platform::ui::set_event_loop(nullptr);
    }

    MainWindowSetup setup() {
        MainWindowSetup s;
        s.install_folder = bin_dir();
        s.version = {1, 0, 0};
        s.end_process = [this] { ++ended_; };
        s.boxes_wait_for_window = false;  // the window is loaded hidden and stands for one that shows
        s.make_online = [this] {
            live::VelOnlineCompb::Libraries libs;
            auto init = [this](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
                online_settings_.push_back({a, b, c, d, e, f, g, h});
                return 0;
            };
            libs.onlineInit = init;
            libs.onlineChange = init;
            libs.set_vorn = [this](double v) { vorn_sent_.push_back(v); };
            auto wave = std::make_unique<live::testing::FakeWaveIn>();
            wave_ = wave.get();
            return std::make_unique<live::VelOnlineCompb>(std::move(wave), libs);
        };
        return s;
    }
    // Makes the window and runs its load, hidden.
    MainWindow& load(MainWindowSetup s) {
        window_ = std::make_unique<MainWindow>(std::move(s));
        window_->form.Hide();
        return *window_;
    }
    MainWindow& load() { return load(setup()); }
    std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

    platform::ui::FakeEventLoop loop_;
    platform::ui::FakeMessageBox boxes_;
    platform::audio::test::TempDir dir_{"qv_mainwindow_"};
    mixer::NoMixer mixer_;
    std::unique_ptr<MainWindow> window_;
    int ended_ = 0;
    std::vector<std::vector<int32_t>> online_settings_;  // what the segmenter was set up with
    std::vector<double> vorn_sent_;
    live::testing::FakeWaveIn* wave_ = nullptr;  // the online component's scripted capture
};

}  // namespace mainwindow::test

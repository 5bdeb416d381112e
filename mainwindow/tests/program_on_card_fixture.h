// The whole program on the simulated card: a main window fixture whose tests use the
// program's own online component, capturing through the wave control, with the outside
// libraries beside the program and the capture control's messages kept.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "controls/duowav/duo_wav_messages.h"
#include "mainwindow/tests/main_window_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/component/class_registry.h"
#include "platform/ui/fake_common_dialog.h"
#include "testrun/test_run_state.h"

namespace mainwindow::test {

inline std::filesystem::path source_dir() {
    const char* env = std::getenv("QV_SOURCE_DIR");
    return env ? std::filesystem::path(env) : std::filesystem::path(".");
}

class ProgramOnCardFixture : public MainWindowFixture {
protected:
    explicit ProgramOnCardFixture(std::initializer_list<const char*> libraries = {"libqv_online.so",
                                                                                  "libqv_aglobal.so"})
        : libraries_(libraries) {}
    void SetUp() override {
        MainWindowFixture::SetUp();
        for (const char* lib : libraries_) std::filesystem::create_symlink(bin_dir() / lib, dir_.path() / lib);
        platform::component::class_registry().register_library(bin_dir() / "libduowav.so");
        platform::audio::set_audio_system(&card_);
        controls::duowav::set_message_box(
            [this](const std::string& text, const std::string&) { messages_.push_back(text); });
    }
    void TearDown() override {
        window_.reset();  // before the card it captures from
        controls::duowav::set_message_box(nullptr);
        platform::audio::set_audio_system(nullptr);
        MainWindowFixture::TearDown();
    }

    // The window as the program starts it: its own online component, capturing from the card
    // through its wave control.
    MainWindow& load_program() {
        MainWindowSetup s = setup();
        s.make_online = nullptr;
        return load(std::move(s));
    }

    platform::audio::sim::SimAudioSystem card_{loop_};
    platform::ui::FakeCommonDialog dialogs_;
    std::vector<std::string> messages_;  // the capture control's message boxes

private:
    std::vector<const char*> libraries_;
};

}  // namespace mainwindow::test

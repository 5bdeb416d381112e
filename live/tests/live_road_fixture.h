// Test base for the whole live road on the simulated card: a scratch program folder with the
// outside libraries beside it, DuoWav registered, the fake event loop, the simulated card and
// the main window installed. The test makes the component and connects what it watches.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "controls/duowav/duo_wav_messages.h"
#include "live/vel_online_compb.h"
#include "programstate/fake_main_window.h"
#include "programstate/main_state.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/basic/program_folder.h"
#include "platform/component/class_registry.h"
#include "platform/ui/fake_event_loop.h"

namespace live::testing {

namespace fs = std::filesystem;

inline fs::path source_dir() {
    const char* dir = std::getenv("QV_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(QV_FALLBACK_SOURCE_DIR);
}
inline fs::path bin_dir() {
    const char* dir = std::getenv("QV_BIN_DIR");
    return dir ? fs::path(dir) : fs::path(QV_FALLBACK_BIN_DIR);
}

class LiveRoadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv_live_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        platform::basic::set_program_folder(dir);
        for (const char* lib : {"libqv_online.so", "libqv_aglobal.so"})
            fs::create_symlink(bin_dir() / lib, dir / lib);
        platform::component::class_registry().register_library(bin_dir() / "libduowav.so");
        platform::ui::set_event_loop(&loop);
        platform::audio::set_audio_system(&card);
        controls::duowav::set_message_box(
            [this](const std::string& text, const std::string&) { message_shown(text); });
        programstate::state().reset();
        programstate::set_main_window(&window);
    }
    void TearDown() override {
        comp.reset();
        programstate::set_main_window(nullptr);
        programstate::state().reset();
        controls::duowav::set_message_box(nullptr);
        platform::audio::set_audio_system(nullptr);
        platform::ui::set_event_loop(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A message box the capture control shows.
    virtual void message_shown(const std::string& text) = 0;

    // The settings the road's tests give the component.
    void initialise(VelOnlineCompb& c) {
        platform::basic::Variant lr(32), rr(32), lo(0), ro(0), lb(4), rb(4), pref(0);
        double vorn = 3;
        bool use_vorn = true;
        c.Initalize(lr, rr, lo, ro, lb, rb, vorn, pref, use_vorn);
        bool method = true;
        c.SetMethod2(method);
    }

    // Plays `frames` of the card's source, and a little more, into a test with recording in
    // Temp.wav, then closes.
    void play_recorded_test(int64_t frames) {
        int32_t size = 8000;
        std::string rec = (dir / "Temp.wav").string();
        ASSERT_EQ(platform::basic::cint(comp->StartOnline(size, rec)), 0);
        const int64_t ms = frames * 1000 / 11025 + 1500;
        for (int64_t t = 0; t < ms; t += 100) loop.advance(100);
        ASSERT_EQ(platform::basic::cint(comp->CloseOnline()), 0);
    }

    fs::path dir;
    platform::ui::FakeEventLoop loop;
    platform::audio::sim::SimAudioSystem card{loop};
    programstate::FakeMainWindow window;
    std::unique_ptr<VelOnlineCompb> comp;
};

}  // namespace live::testing

// A main window's controls on the fake event loop with a text table in which text n reads
// "<n>", so a report can be compared with the texts it is made of.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "live/tests/fake_wave_in.h"
#include "live/vel_online_compb.h"
#include "localisation/ez2_mod.h"
#include "localisation/fr_ezloc.h"
#include "mainform/main_form.h"
#include "platform/audio/tests/temp_dir.h"
#include "platform/basic/program_folder.h"
#include "platform/ui/fake_event_loop.h"
#include "programstate/fake_main_window.h"
#include "programstate/main_state.h"
#include "testrun/test_run_state.h"

namespace testrun::test {

inline std::filesystem::path bin_dir() {
    const char* env = std::getenv("QV_BIN_DIR");
    return env ? std::filesystem::path(env)
               : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

// Text n as the fixture table reads it.
inline std::string T(int n) { return "<" + std::to_string(n) + ">"; }

// Every text n becomes "<n>" (the table is loaded first, so the load cannot undo it).
inline void install_numbered_texts() {
    localisation::FR_EZLOC();
    for (int n = 0; n < localisation::kLocTextCount; ++n)
        localisation::ez2_mod().LocTable[static_cast<size_t>(n)].ShownText = T(n);
}

struct LoopFirst {
    LoopFirst() { platform::ui::set_event_loop(&loop_); }
    platform::ui::FakeEventLoop loop_;
};

class ResultsFixture : public ::testing::Test, protected LoopFirst {
protected:
    void SetUp() override {
        programstate::state().reset();
        programstate::set_main_window(&window_);
        state().reset();
        localisation::ez2_mod().reset();
        localisation::reset_fr_ezloc();
        platform::basic::set_program_folder(dir_.path());
        localisation::set_installed_table_folder(bin_dir());
        install_numbered_texts();
    }
    void TearDown() override {
        localisation::reset_fr_ezloc();
        localisation::set_installed_table_folder({});
        localisation::ez2_mod().reset();
        platform::basic::set_program_folder({});
        programstate::set_main_window(nullptr);
        programstate::state().reset();
        state().reset();
        platform::ui::set_event_loop(nullptr);
    }

    programstate::FakeMainWindow window_;
    platform::audio::test::TempDir dir_{"qv_results_"};
    mainform::MainForm main_;
    live::VelOnlineCompb online_{std::make_unique<live::testing::FakeWaveIn>(), live::VelOnlineCompb::Libraries{}};
};

}  // namespace testrun::test

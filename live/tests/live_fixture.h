// Test base for the line monitor and the online component: the fake event loop and main
// window installed, the main window's state reset before and after, and the scripted
// capture instance handed to the component under test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "live/tests/fake_wave_in.h"
#include "programstate/fake_main_window.h"
#include "programstate/main_state.h"
#include "platform/ui/fake_event_loop.h"

namespace live::testing {

class LiveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        programstate::state().reset();
        platform::ui::set_event_loop(&loop);
        programstate::set_main_window(&window);
    }
    // Runs once the component under test is gone.
    void TearDown() override {
        programstate::set_main_window(nullptr);
        platform::ui::set_event_loop(nullptr);
        programstate::state().reset();
    }
    std::unique_ptr<FakeWaveIn> make_wave() {
        auto wave = std::make_unique<FakeWaveIn>();
        wave_ = wave.get();
        return wave;
    }
    FakeWaveIn& wave() { return *wave_; }

    platform::ui::FakeEventLoop loop;
    programstate::FakeMainWindow window;

private:
    FakeWaveIn* wave_ = nullptr;
};

}  // namespace live::testing

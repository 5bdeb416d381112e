// A WAVE file as the DuoWav control plays it on the simulated card: its file
// information, a play from the start at rate 1, a play by milliseconds at rate
// 2 with a jump forward, each run until the file ends.
#include <memory>

#include "controls/duowav/duo_wav_ctrl.h"
#include "fuzz/fuzz_support.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/fake_message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::basic::Variant;
    const auto path = qv_fuzz::put_file(qv_fuzz::scratch() / "play.wav", data, size);
    platform::ui::FakeEventLoop loop;
    platform::ui::set_event_loop(&loop);
    platform::audio::sim::SimAudioSystem card{loop};
    platform::audio::set_audio_system(&card);
    {
        platform::ui::FakeMessageBox box;
        auto ctrl = std::make_unique<controls::duowav::CDuoWavCtrl>();
        ctrl->InitProperties();
        ctrl->set_WaveOutBufferSize(2048);
        qv_fuzz::refusal_ok([&] {
            ctrl->set_WaveOutFilename(path.string());
            ctrl->WaveOutGetFileInfo();
            if (ctrl->WaveOutPlayFile() == 0) loop.advance(20000);
            ctrl->WaveOutClose();
            ctrl->set_WaveOutPlaybackRate(2.0);
            if (ctrl->WaveOutPlayFile(Variant::missing(), Variant(int32_t{10})) == 0) {
                ctrl->WaveOutGetLevel();
                ctrl->WaveOutFastForward(Variant::missing(), Variant(int32_t{5}));
                loop.advance(20000);
            }
        });
        ctrl.reset();
        loop.run_pending();
    }
    platform::audio::set_audio_system(nullptr);
    platform::ui::set_event_loop(nullptr);
    return 0;
}

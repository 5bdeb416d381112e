// A WAVE file as the player control's file player plays it on the simulated card: opened,
// its length asked, played from the start, stopped, played again from its middle to the end
// by milliseconds and closed, each play run until the file ends.
#include "fuzz/fuzz_support.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/file_player.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/ui/fake_event_loop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = qv_fuzz::put_file(qv_fuzz::scratch() / "play.wav", data, size);
    platform::ui::FakeEventLoop loop;
    platform::ui::set_event_loop(&loop);
    platform::audio::sim::SimAudioSystem card{loop};
    platform::audio::set_audio_system(&card);
    {
        platform::audio::FilePlayer player(loop);
        if (player.open(path.string())) {
            const int32_t length = player.length_ms();
            if (player.play()) loop.advance(20000);
            player.stop();
            if (player.play(length / 2)) loop.advance(20000);
            player.position_ms();
            player.close();
        }
        loop.run_pending();
    }
    platform::audio::set_audio_system(nullptr);
    platform::ui::set_event_loop(nullptr);
    return 0;
}

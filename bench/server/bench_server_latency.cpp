// How long after the sink played a segment's last loud sample the road raises its decision,
// on a sound server and on the simulated card.
//
//   bench_server_latency [CALL.wav]
//
// The sink's clock: the capture's buffers come with their wall-clock arrival and the frames
// captured so far; the server plays in real time, so the sink played frame k at p0 + k/rate,
// where p0 is the smallest arrival less frames/rate over the buffers (an upper bound: the
// figures are at most the server's transfer delay too small). A segment's last loud sample
// is the last sample of the subject's channel above a level, before the buffer whose
// handling raised the decision.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/live/bench_folder.h"
#include "bench/live/forwarding_wave_in.h"
#include "controls/duowav/duo_wav_messages.h"
#include "live/duowav_capture.h"
#include "live/vel_online_compb.h"
#include "live/wave_in.h"
#include "platform/audio/alsa/alsa_audio.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/audio/tests/sound_server.h"
#include "programstate/fake_main_window.h"
#include "programstate/main_state.h"
#include "platform/ui/fake_event_loop.h"

extern "C" char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kRate = 11025;
constexpr int kLoud = 2000;  // of 32767: above the calls' noise floor

// The capture with each buffer's arrival (seconds on the run's clock) and the frames so far.
class StampedWaveIn : public bench::ForwardingWaveIn {
public:
    StampedWaveIn(std::unique_ptr<live::WaveIn> inner, std::function<double()> now)
        : ForwardingWaveIn(std::move(inner)), now_(std::move(now)) {
        this->inner().WaveInBufferReady.connect([this](int32_t bytes) {
            frames += bytes / 4;
            arrivals.push_back({now_(), frames});
            WaveInBufferReady(bytes);
        });
    }

    struct Arrival {
        double at;
        int64_t frames;
    };
    std::vector<Arrival> arrivals;
    int64_t frames = 0;

private:
    std::function<double()> now_;
};

struct Decision {
    double at;
    int64_t frames;  // captured when it was raised
};

std::vector<int16_t> samples_of(const std::filesystem::path& file) {
    const std::string raw =
        platform::audio::test::SoundServer::output_of("sox '" + file.string() + "' -t raw -e signed -b 16 -L - 2>/dev/null");
    std::vector<int16_t> out(raw.size() / 2);
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    return out;
}

// Runs the road on the installed card; `pump` moves the loop on until the call has played.
std::vector<double> lags(const std::filesystem::path& dir,
                         const std::function<double()>& now, const std::function<void()>& pump) {
    programstate::state().reset();
    programstate::FakeMainWindow window;
    programstate::set_main_window(&window);
    auto stamped = std::make_unique<StampedWaveIn>(live::make_duowav_capture(), now);
    StampedWaveIn& capture = *stamped;
    std::vector<Decision> decisions;
    std::vector<StampedWaveIn::Arrival> arrivals;
    const std::string rec = (dir / "Temp.wav").string();
    {
        live::VelOnlineCompb comp(std::move(stamped));
        comp.SegmentDetected8.connect([&](auto&, auto&, auto&, auto&, auto&, auto&, auto& side, auto& msgx, auto&,
                                          auto&, auto&, auto&, auto&, auto&, auto&) {
            if (platform::basic::cint(side) == 1 || msgx.is_empty() || platform::basic::cint(msgx) <= 0) return;
            decisions.push_back({now(), capture.frames});
        });
        platform::basic::Variant d(32), o(0), bg(4), pref(0);
        platform::basic::Variant d2(32), o2(0), bg2(4);
        double vorn = 3;
        bool use_vorn = true;
        comp.Initalize(d, d2, o, o2, bg, bg2, vorn, pref, use_vorn);
        int32_t size = 8000;
        std::string name = rec;
        comp.StartOnline(size, name);
        pump();
        comp.CloseOnline();
        arrivals = capture.arrivals;  // the capture goes with the component
    }
    programstate::set_main_window(nullptr);
    double p0 = 1e18;
    for (const auto& a : arrivals) p0 = std::min(p0, a.at - static_cast<double>(a.frames) / kRate);
    const std::vector<int16_t> heard = samples_of(rec);
    std::vector<double> out;
    for (const Decision& d : decisions) {
        int64_t k = std::min<int64_t>(d.frames, static_cast<int64_t>(heard.size() / 2)) - 1;
        while (k >= 0 && std::abs(heard[static_cast<size_t>(2 * k)]) <= kLoud) --k;
        if (k >= 0) out.push_back(d.at - (p0 + static_cast<double>(k + 1) / kRate));
    }
    std::filesystem::remove(rec);
    return out;
}

void print(const char* where, std::vector<double> v) {
    if (v.empty()) {
        std::printf("%-14s no scored segment\n", where);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("%-14s %2zu decisions: lag after the last loud sample median %.3f s, worst %.3f s, best %.3f s\n", where,
                v.size(), v[v.size() / 2], v.back(), v.front());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string call = argc > 1 ? argv[1] : std::string(QV_SOURCE_DIR) + "/live/fixtures/call_long_turns.wav";
    const bench::BenchProgramFolder folder("qv_bench_server_");
    if (!folder.ok()) return 1;
    controls::duowav::set_message_box([](const std::string& text, const std::string&) {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    });

    // The simulated card on the virtual clock.
    {
        platform::ui::FakeEventLoop loop;
        platform::ui::set_event_loop(&loop);
        platform::audio::sim::SimAudioSystem card(loop);
        auto source = std::make_shared<platform::audio::sim::WaveFileSource>(call, false);
        if (!source->ok()) {
            std::fprintf(stderr, "cannot read %s\n", call.c_str());
            return 1;
        }
        card.set_source(source);
        platform::audio::set_audio_system(&card);
        const auto v = lags(folder.path(), [&] { return loop.now_ms() / 1000.0; }, [&] {
            while (!source->finished()) loop.advance(10);
            loop.advance(2000);
        });
        print("simulated card", v);
        platform::audio::set_audio_system(nullptr);
        platform::ui::set_event_loop(nullptr);
    }

    // The sound server on the wall clock.
    platform::audio::test::SoundServer server;
    if (!server.running()) {
        std::fprintf(stderr, "no sound server: %s\n", server.why_not().c_str());
        return 1;
    }
    platform::ui::FakeEventLoop loop;
    platform::ui::set_event_loop(&loop);
    platform::audio::alsa::AlsaAudioSystem card(loop, "pulse", "pulse");
    platform::audio::set_audio_system(&card);
    const auto start = Clock::now();
    auto now = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    auto follow = [&] {
        const auto real = static_cast<int64_t>(now() * 1000);
        if (real > loop.now_ms()) loop.advance(real - loop.now_ms());
        loop.run_pending();
    };
    auto follow_until = [&](const std::function<bool()>& done) {
        while (!done()) {
            follow();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    auto follow_for = [&](int ms) {
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        follow_until([&] { return Clock::now() >= until; });
    };
    const auto v = lags(folder.path(), now, [&] {
        follow_for(1500);
        std::string sink = server.sink();
        std::vector<char*> args = {const_cast<char*>("paplay"), const_cast<char*>("-d"), sink.data(),
                                   const_cast<char*>(call.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "paplay", nullptr, nullptr, args.data(), environ) != 0) return;
        int status = 0;
        follow_until([&] { return waitpid(pid, &status, WNOHANG) != 0; });
        follow_for(2000);
    });
    print("sound server", v);
    platform::audio::set_audio_system(nullptr);
    platform::ui::set_event_loop(nullptr);
    controls::duowav::set_message_box(nullptr);
    return 0;
}

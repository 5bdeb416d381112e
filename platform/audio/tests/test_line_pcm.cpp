// A capture device of the tests' own, as an ALSA plugin ("type qvtestline"): 16-bit frames
// on the clock from its start, each frame carrying its own number (low 16 bits left, high 16
// bits right), so a recording shows exactly which frames it lacks. Like a sound server it
// keeps what its reader did not take, up to `keep` seconds, and drops what comes after; at
// most a buffer's worth is ready to read at once, and its delay tells all it keeps. Writing a
// number of seconds into the file `control` makes it withhold that much sound from then on:
// those frames never come.
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

namespace {

struct Run {
    uint64_t first;
    uint64_t frames;
};

struct Line {
    snd_pcm_ioplug_t io{};
    std::string control;
    double keep = 95;
    int timer = -1;
    timespec started{};
    uint64_t captured = 0;  // frames whose time has come, withheld and dropped ones too
    uint64_t withhold_from = 0, withhold_to = 0;
    std::deque<Run> kept;  // captured, kept and not read yet, in order
    uint64_t kept_frames = 0;
    uint64_t hw = 0;  // frames made ready to read so far
    uint64_t taken = 0;
};

double since(const timespec& from) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - from.tv_sec) + static_cast<double>(now.tv_nsec - from.tv_nsec) * 1e-9;
}

void keep_frames(Line& l, uint64_t first, uint64_t frames) {
    const auto room = static_cast<uint64_t>(l.keep * l.io.rate);
    frames = std::min(frames, room - std::min(room, l.kept_frames));
    if (frames == 0) return;
    if (!l.kept.empty() && l.kept.back().first + l.kept.back().frames == first)
        l.kept.back().frames += frames;
    else
        l.kept.push_back({first, frames});
    l.kept_frames += frames;
}

// Brings the device up to the clock: the control's word, then the frames whose time has come.
void update(Line& l) {
    const auto now = static_cast<uint64_t>(since(l.started) * l.io.rate);
    if (!l.control.empty()) {
        if (FILE* f = std::fopen(l.control.c_str(), "r")) {
            double seconds = 0;
            if (std::fscanf(f, "%lf", &seconds) == 1 && seconds > 0) {
                l.withhold_from = std::max(now, l.captured);
                l.withhold_to = l.withhold_from + static_cast<uint64_t>(seconds * l.io.rate);
            }
            std::fclose(f);
            std::remove(l.control.c_str());
        }
    }
    if (now > l.captured) {
        const uint64_t from = l.captured, to = now;
        const uint64_t cut_from = std::clamp(l.withhold_from, from, to), cut_to = std::clamp(l.withhold_to, from, to);
        keep_frames(l, from, cut_from - from);
        keep_frames(l, cut_to, to - cut_to);
        l.captured = now;
    }
    const uint64_t ready = std::min<uint64_t>(l.kept_frames, l.io.buffer_size - 1);
    l.hw = std::max(l.hw, l.taken + ready);
}

int line_start(snd_pcm_ioplug_t* io) {
    auto& l = *static_cast<Line*>(io->private_data);
    clock_gettime(CLOCK_MONOTONIC, &l.started);
    l.captured = l.hw = l.taken = l.kept_frames = 0;
    l.withhold_from = l.withhold_to = 0;
    l.kept.clear();
    const long period_ns = static_cast<long>(1e9 * static_cast<double>(io->period_size) / io->rate);
    itimerspec every{{0, period_ns}, {0, period_ns}};
    timerfd_settime(l.timer, 0, &every, nullptr);
    return 0;
}

int line_stop(snd_pcm_ioplug_t* io) {
    auto& l = *static_cast<Line*>(io->private_data);
    itimerspec off{};
    timerfd_settime(l.timer, 0, &off, nullptr);
    return 0;
}

snd_pcm_sframes_t line_pointer(snd_pcm_ioplug_t* io) {
    auto& l = *static_cast<Line*>(io->private_data);
    update(l);
    return static_cast<snd_pcm_sframes_t>(l.hw % io->buffer_size);
}

snd_pcm_sframes_t line_transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas, snd_pcm_uframes_t offset,
                                snd_pcm_uframes_t size) {
    auto& l = *static_cast<Line*>(io->private_data);
    for (snd_pcm_uframes_t i = 0; i < size; ++i) {
        uint64_t number = 0;
        if (!l.kept.empty()) {
            number = l.kept.front().first;
            if (--l.kept.front().frames == 0)
                l.kept.pop_front();
            else
                ++l.kept.front().first;
            --l.kept_frames;
        }
        for (unsigned c = 0; c < io->channels; ++c) {
            const snd_pcm_channel_area_t& a = areas[c];
            auto* sample = reinterpret_cast<int16_t*>(static_cast<char*>(a.addr) + (a.first + a.step * (offset + i)) / 8);
            *sample = static_cast<int16_t>(static_cast<uint16_t>(c == 0 ? number & 0xffff : number >> 16));
        }
    }
    l.taken += size;
    return static_cast<snd_pcm_sframes_t>(size);
}

int line_delay(snd_pcm_ioplug_t* io, snd_pcm_sframes_t* delay) {
    auto& l = *static_cast<Line*>(io->private_data);
    update(l);
    *delay = static_cast<snd_pcm_sframes_t>(l.kept_frames);  // all it keeps, ready or not
    return 0;
}

int line_poll_revents(snd_pcm_ioplug_t* io, struct pollfd*, unsigned int, unsigned short* revents) {
    auto& l = *static_cast<Line*>(io->private_data);
    uint64_t ticks = 0;
    if (::read(l.timer, &ticks, sizeof ticks) < 0 && errno != EAGAIN) return -errno;
    update(l);
    *revents = l.hw - l.taken >= io->period_size ? POLLIN : 0;
    return 0;
}

int line_close(snd_pcm_ioplug_t* io) {
    auto* l = static_cast<Line*>(io->private_data);
    if (l->timer >= 0) ::close(l->timer);
    delete l;
    return 0;
}

const snd_pcm_ioplug_callback_t kCallbacks = [] {
    snd_pcm_ioplug_callback_t c{};
    c.start = line_start;
    c.stop = line_stop;
    c.pointer = line_pointer;
    c.transfer = line_transfer;
    c.delay = line_delay;
    c.poll_revents = line_poll_revents;
    c.close = line_close;
    return c;
}();

}  // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(qvtestline) {
    (void)root;
    if (stream != SND_PCM_STREAM_CAPTURE) return -EINVAL;
    auto* l = new Line;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* n = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(n, &id) < 0) continue;
        if (!std::strcmp(id, "comment") || !std::strcmp(id, "type") || !std::strcmp(id, "hint")) continue;
        const char* text = nullptr;
        if (!std::strcmp(id, "control") && snd_config_get_string(n, &text) == 0) {
            l->control = text;
            continue;
        }
        if (!std::strcmp(id, "keep") && snd_config_get_ireal(n, &l->keep) == 0) continue;
        delete l;
        return -EINVAL;
    }
    l->timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    l->io.version = SND_PCM_IOPLUG_VERSION;
    l->io.name = "TavrixPro test line";
    l->io.callback = &kCallbacks;
    l->io.private_data = l;
    l->io.poll_fd = l->timer;
    l->io.poll_events = POLLIN;
    int err = snd_pcm_ioplug_create(&l->io, name, stream, mode);
    if (err < 0) {
        ::close(l->timer);
        delete l;
        return err;
    }
    const unsigned access[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
    const unsigned format[] = {SND_PCM_FORMAT_S16_LE};
    snd_pcm_ioplug_set_param_list(&l->io, SND_PCM_IOPLUG_HW_ACCESS, 1, access);
    snd_pcm_ioplug_set_param_list(&l->io, SND_PCM_IOPLUG_HW_FORMAT, 1, format);
    snd_pcm_ioplug_set_param_minmax(&l->io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 2);
    snd_pcm_ioplug_set_param_minmax(&l->io, SND_PCM_IOPLUG_HW_RATE, 8000, 48000);
    snd_pcm_ioplug_set_param_minmax(&l->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64, 64 * 1024);
    snd_pcm_ioplug_set_param_minmax(&l->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 1024);
    *pcmp = l->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(qvtestline);

}  // extern "C"

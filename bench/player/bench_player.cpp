// Times the conversion of a long generated stereo recording into the player's format and
// reports the process's peak memory against the size of the converted file.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/convert/wave_convert.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Low byte first, as RIFF wants it on any machine: 11025 (0x2B11) goes out as 11 2B 00 00.
void put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}
void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}

// A 16-bit stereo WAVE of talk-like bursts, written block by block.
void write_recording(const fs::path& path, int rate, double seconds) {
    const uint64_t frames = uint64_t(seconds * rate);
    // Four bytes per frame, two channels of two bytes. An hour at 44100 Hz makes 635,040,000
    // bytes, which fits the header's 32-bit size fields.
    const uint32_t data = uint32_t(frames * 4);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The 36 bytes between this field and the samples: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's head.
    put32(out, 36 + data);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 2);
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate) * 4);
    put16(out, 4);
    put16(out, 16);
    out.write("data", 4);
    put32(out, data);
    std::vector<int16_t> block(2 * 4096);
    // The inner loop moves f on, so there is no step here; the last block may be shorter. One
    // block is reused throughout, which keeps the generator's own memory out of the peak.
    for (uint64_t f = 0; f < frames;) {
        const size_t n = size_t(std::min<uint64_t>(4096, frames - f));
        for (size_t i = 0; i < n; ++i, ++f) {
            const double t = double(f) / rate;
            // Each 1.5 s has 0.9 s of loud left channel with the right one silent, then 0.6 s with
            // the left at a twentieth and the right speaking, like two people taking turns.
            const double burst = std::fmod(t, 1.5) < 0.9 ? 1.0 : 0.05;
            block[2 * i] = int16_t(9000 * burst * std::sin(2 * M_PI * 180 * t) + 2000 * std::sin(2 * M_PI * 1300 * t));
            block[2 * i + 1] = int16_t(4000 * (1 - burst) * std::sin(2 * M_PI * 220 * t));
        }
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(n * 4));
    }
}

// The highest resident size so far, in kilobytes on Linux; it never goes down during the process.
long peak_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 60.0;
    // mkdtemp writes the real name over the X's, so the string must be writable and dir is taken
    // from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "qv_bench_player_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = pattern;
    std::printf("recording: %.1f minutes, stereo 16-bit\n", minutes);
    // The smaller rate goes first: since the peak never falls, the larger file's peak could
    // otherwise hide the smaller one's.
    for (const int rate : {11025, 44100}) {
        const fs::path source = dir / ("long_" + std::to_string(rate) + ".wav");
        const fs::path target = dir / "TMPemoPlay.Wav";
        write_recording(source, rate, minutes * 60);
        // Read after the source is written, so that the generator's memory counts as before.
        const long before_kb = peak_kb();
        const auto start = Clock::now();
        platform::convert::convert_to_player_format(source, target);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double out_mb = double(fs::file_size(target)) / (1024 * 1024);
        std::printf("%5d Hz: source %.1f MB, converted %.1f MB in %.2f s; peak memory %.1f MB (%.1f MB before)\n", rate,
                    double(fs::file_size(source)) / (1024 * 1024), out_mb, seconds, double(peak_kb()) / 1024,
                    double(before_kb) / 1024);
        fs::remove(source);
        fs::remove(target);
    }
    fs::remove_all(dir);
    return 0;
}

// The tests' own capture device (test_line_pcm.cpp) in an ALSA configuration of the test's
// own: the system's configuration and one file more naming the device, through
// ALSA_CONFIG_PATH for as long as the object lives. Each frame it captures carries its
// number, so a recording shows which frames it lacks, and where.
#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/tests/temp_dir.h"

namespace platform::audio::test {

class TestLine {
public:
    // A device that keeps up to `keep_seconds` of what its reader did not take.
    explicit TestLine(double keep_seconds = 95) {
        if (const char* was = std::getenv("ALSA_CONFIG_PATH")) old_ = was;
        std::ofstream(dir_.file("asoundrc")) << "pcm_type.qvtestline { lib \"" << QV_TEST_LINE_PLUGIN << "\" }\n"
                                            << "pcm." << device() << " { type qvtestline keep " << keep_seconds
                                            << " control \"" << dir_.file("withhold") << "\" }\n";
        const std::string system = std::string(snd_config_topdir()) + "/alsa.conf";
        ::setenv("ALSA_CONFIG_PATH", (system + ":" + dir_.file("asoundrc")).c_str(), 1);
    }
    ~TestLine() {
        if (old_)
            ::setenv("ALSA_CONFIG_PATH", old_->c_str(), 1);
        else
            ::unsetenv("ALSA_CONFIG_PATH");
    }
    TestLine(const TestLine&) = delete;
    TestLine& operator=(const TestLine&) = delete;

    static std::string device() { return "qv_test_line"; }
    // From now on the device withholds this much sound: it never comes.
    void withhold(double seconds) const {
        const std::string part = dir_.file("withhold.part");
        std::ofstream(part) << seconds << "\n";
        std::rename(part.c_str(), dir_.file("withhold").c_str());
    }

    // The frame numbers of interleaved stereo samples the device captured.
    static std::vector<uint64_t> numbers(const std::vector<int16_t>& lr) {
        std::vector<uint64_t> out(lr.size() / 2);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<uint16_t>(lr[2 * i]) | (static_cast<uint64_t>(static_cast<uint16_t>(lr[2 * i + 1])) << 16);
        return out;
    }
    // Where frames are missing from those numbers: how many, after how many frames.
    struct Gap {
        uint64_t frames, at;
    };
    static std::vector<Gap> gaps(const std::vector<uint64_t>& numbers) {
        std::vector<Gap> out;
        for (size_t i = 1; i < numbers.size(); ++i)
            if (numbers[i] != numbers[i - 1] + 1) out.push_back({numbers[i] - numbers[i - 1] - 1, i});
        return out;
    }

private:
    TempDir dir_{"qv_line_"};
    std::optional<std::string> old_;
};

}  // namespace platform::audio::test

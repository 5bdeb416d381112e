// A control on the simulated card with the virtual clock, its messages
// recorded, and a scratch folder; helpers to read back WAVE files.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "controls/duowav/duo_wav_ctrl.h"
#include "controls/duowav/duo_wav_messages.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/riff_writer.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/audio/tests/temp_dir.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/fake_message_box.h"

namespace controls::duowav::test {

using platform::audio::WaveFormat;

inline std::vector<uint8_t> slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// A recording as written: checks that its sizes match its length and returns the samples.
inline std::vector<uint8_t> recorded_samples(const std::string& path) {
    const auto b = slurp(path);
    EXPECT_GE(b.size(), 46u) << path;
    if (b.size() < 46) return {};
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(b, 16), 18u);
    EXPECT_EQ(std::string(b.begin() + 38, b.begin() + 42), "data");
    const uint32_t data = le32(b, 42);
    EXPECT_EQ(le32(b, 4), b.size() - 8) << "RIFF size";
    EXPECT_EQ(46u + data + (data & 1), b.size()) << "data size";
    // Another reader takes it as it is.
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(sf, nullptr) << path << ": " << sf_strerror(nullptr);
    if (sf) {
        const uint32_t frame = le16(b, 32);
        EXPECT_EQ(static_cast<uint64_t>(info.frames), frame ? data / frame : 0) << path;
        sf_close(sf);
    }
    return {b.begin() + 46, b.begin() + 46 + std::min<size_t>(data, b.size() - 46)};
}

// Writes a PCM WAVE file with a 16-byte format chunk, as most programs write them.
inline void write_wave(const std::string& path, const WaveFormat& f, const std::vector<uint8_t>& samples) {
    platform::audio::RiffWriter w(platform::audio::RecordFile::create(path));
    w.create_chunk("RIFF", 0, "WAVE");
    w.create_chunk("fmt ", 16);
    const auto fmt = f.to_bytes();
    w.write(fmt.data(), 16);
    w.ascend();
    w.create_chunk("data", 0);
    w.write(samples.data(), samples.size());
    w.ascend();
    w.ascend();
    w.close();
}

class DuoWavTest : public ::testing::Test {
protected:
    DuoWavTest() {
        platform::ui::set_event_loop(&loop);
        platform::audio::set_audio_system(&card);
        box.while_open([this](const platform::ui::FakeMessageBox::Shown& shown) { messages.push_back(shown.prompt); });
        ctrl = std::make_unique<CDuoWavCtrl>();
        ctrl->InitProperties();
    }
    ~DuoWavTest() override {
        ctrl.reset();
        platform::audio::set_audio_system(nullptr);
        platform::ui::set_event_loop(nullptr);
    }

    std::string file(const std::string& name) const { return scratch_.file(name); }

    // The line monitor's settings.
    void live_settings() {
        ctrl->set_WaveInSamplesPerSecond(11025);
        ctrl->set_WaveInBitsPerSample(16);
        ctrl->set_WaveInChannels(2);
        ctrl->set_WaveInBufferSize(22000);
    }

    int count(const std::string& text) const {
        int n = 0;
        for (const auto& m : messages) n += m == text;
        return n;
    }

    // First, so that it goes last, after the control has closed its files.
    platform::audio::test::TempDir scratch_{"qv_duowav_"};
    const std::string dir_ = scratch_.path().string();
    platform::ui::FakeEventLoop loop;
    platform::audio::sim::SimAudioSystem card{loop};
    platform::ui::FakeMessageBox box;
    std::vector<std::string> messages;
    std::unique_ptr<CDuoWavCtrl> ctrl;
};

}  // namespace controls::duowav::test

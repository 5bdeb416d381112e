#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "controls/duowav/record_writer.h"
#include "duo_wav_fixture.h"

namespace controls::duowav::test {
namespace {

using platform::audio::sim::ScriptedSource;
using platform::audio::sim::ScriptStep;
using Kind = ScriptStep::Kind;

std::shared_ptr<ScriptedSource> call_script(bool loop = true) {
    // A phone call: the subject talks, the tester answers, a noise floor between.
    return std::make_shared<ScriptedSource>(
        11025,
        std::vector<ScriptStep>{{Kind::NoiseFloor, 1500, 0.01, 0}, {Kind::Speech, 4000, 0.6, 130},
                                {Kind::Silence, 700, 0, 0}},
        std::vector<ScriptStep>{{Kind::Speech, 2500, 0.4, 210}, {Kind::NoiseFloor, 2000, 0.02, 0},
                                {Kind::Tone, 1700, 0.2, 1000}},
        7, loop);
}

std::vector<uint8_t> source_bytes(ScriptedSource& src, size_t frames) {
    std::vector<int16_t> lr(frames * 2);
    src.render(lr.data(), frames);
    std::vector<uint8_t> out(frames * 4);
    std::memcpy(out.data(), lr.data(), out.size());
    return out;
}

// Fixed frames for peak tests: left and right given, repeated.
class FixedSource : public platform::audio::sim::SimSource {
public:
    FixedSource(int16_t l, int16_t r) : l_(l), r_(r) {}
    void render(int16_t* lr, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) lr[2 * i] = l_, lr[2 * i + 1] = r_;
    }
    int16_t l_, r_;
};

// The live road for one minute: each copy fetched first, then messages pumped
// as the line monitor does; then stop, pump, close. The recording holds every
// source sample, and every copy equals its block.
TEST_F(DuoWavTest, OneMinuteRecordingEqualsTheSource) {
    card.set_source(call_script());
    live_settings();
    ctrl->set_WaveInFilename(file("Temp.wav"));
    ctrl->set_WaveInSaveToFile(true);
    std::vector<uint8_t> copies;
    int events = 0;
    ctrl->WaveInBufferReady.connect([&](int32_t bytes) {
        ++events;
        const Variant v = ctrl->WaveInGetBuffer();
        const auto& a = v.as_array();
        EXPECT_EQ(a.lbound(), 0);
        EXPECT_EQ(a.size(), 22000u);
        copies.insert(copies.end(), a.byte_data().begin(), a.byte_data().begin() + bytes);
        loop.do_events();
    });
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    EXPECT_TRUE(ctrl->capturing());
    loop.advance(30000);
    {
        // Half way, as a killed program would leave it: the sizes cover every block so far,
        // and another reader takes the file as it stands.
        const auto head = slurp(file("Temp.wav"));
        ASSERT_GT(head.size(), 46u + 22000u);
        EXPECT_EQ(le32(head, 4), head.size() - 8);
        EXPECT_EQ(le32(head, 42), head.size() - 46);
        SF_INFO info{};
        SNDFILE* sf = sf_open(file("Temp.wav").c_str(), SFM_READ, &info);
        ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
        EXPECT_EQ(info.frames, static_cast<sf_count_t>((head.size() - 46) / 4));
        sf_close(sf);
    }
    loop.advance(30000);
    ctrl->WaveInStop();
    loop.run_pending();
    EXPECT_FALSE(ctrl->capture_device_open());
    ctrl->WaveInClose();  // finds everything closed already

    EXPECT_EQ(events, 120);  // 661500 frames in blocks of 5500
    const auto samples = recorded_samples(file("Temp.wav"));
    auto fresh = call_script();
    const auto expected = source_bytes(*fresh, 661500);
    EXPECT_EQ(samples.size(), expected.size());
    EXPECT_TRUE(samples == expected) << "recording differs from the source";
    EXPECT_TRUE(std::equal(copies.begin(), copies.end(), expected.begin()));
    EXPECT_TRUE(messages.empty());

    const auto b = slurp(file("Temp.wav"));
    EXPECT_EQ(le16(b, 20), 1);
    EXPECT_EQ(le16(b, 22), 2);
    EXPECT_EQ(le32(b, 24), 11025u);
    EXPECT_EQ(le32(b, 28), 44100u);
    EXPECT_EQ(le16(b, 32), 4);
    EXPECT_EQ(le16(b, 34), 16);
    EXPECT_EQ(le16(b, 36), 0);

    // Other readers take it as it is.
    SF_INFO info{};
    SNDFILE* sf = sf_open(file("Temp.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.frames, 661500);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 11025);
    sf_close(sf);
    const std::string cmd = "sox --i -s '" + file("Temp.wav") + "' 2>&1";
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char line[128] = {};
        const bool got = std::fgets(line, sizeof line, p) != nullptr;
        const int rc = ::pclose(p);
        if (rc != 127 * 256) {  // sox present
            ASSERT_TRUE(got);
            EXPECT_EQ(std::string(line), "661500\n");
        }
    }
}

TEST_F(DuoWavTest, WithoutCopiesNoEventsButFileAndPeaks) {
    card.set_source(std::make_shared<FixedSource>(-32768, 16384));
    live_settings();
    ctrl->set_WaveInCopyBuffers(false);
    ctrl->set_WaveInMeasurePeakLeft(true);
    ctrl->set_WaveInMeasurePeakRight(true);
    ctrl->set_WaveInFilename(file("p.wav"));
    ctrl->set_WaveInSaveToFile(true);
    int events = 0;
    ctrl->WaveInBufferReady.connect([&](int32_t) { ++events; });
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(1100);
    ctrl->WaveInStop();
    loop.run_pending();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(ctrl->WaveInPeakLeft(), 1.0);
    EXPECT_EQ(ctrl->WaveInPeakRight(), 0.5);
    EXPECT_EQ(recorded_samples(file("p.wav")).size(), 1100u * 11025 / 1000 * 4);
}

TEST_F(DuoWavTest, PeaksKeepTheirValuesForOtherFormats) {
    card.set_source(std::make_shared<FixedSource>(1000, 1000));
    for (auto [bits, channels] : {std::pair{8, 2}, std::pair{16, 1}}) {
        ctrl->set_WaveInBitsPerSample(bits);
        ctrl->set_WaveInChannels(channels);
        ctrl->set_WaveInBufferSize(2000);
        ctrl->set_WaveInMeasurePeakLeft(true);
        ctrl->set_WaveInPeakLeft(0.25);
        ASSERT_EQ(ctrl->WaveInRecord(), 0);
        loop.advance(500);
        ctrl->WaveInClose();
        EXPECT_EQ(ctrl->WaveInPeakLeft(), 0.25) << bits << "/" << channels;
    }
}

// Frames counting up, so that each byte tells where it came from.
class CountingSource : public platform::audio::sim::SimSource {
public:
    void render(int16_t* lr, size_t frames) override {
        for (size_t i = 0; i < frames; ++i, ++n_) lr[2 * i] = lr[2 * i + 1] = static_cast<int16_t>(n_);
    }
    int32_t n_ = 0;
};

// A short block: the copy holds its new bytes first and older content behind.
TEST_F(DuoWavTest, ShortBlockCopyKeepsOlderBytesBehind) {
    card.set_source(std::make_shared<CountingSource>());
    live_settings();
    ctrl->set_WaveInBufferSize(400);  // 100 frames
    card.faults().short_block_index = 1;
    card.faults().short_block_bytes = 100;  // 25 frames
    std::vector<std::vector<uint8_t>> copies;
    std::vector<int32_t> sizes;
    ctrl->WaveInBufferReady.connect([&](int32_t bytes) {
        sizes.push_back(bytes);
        copies.push_back(ctrl->WaveInGetBuffer().as_array().byte_data());
    });
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(20);
    ctrl->WaveInClose();
    ASSERT_GE(copies.size(), 2u);
    EXPECT_EQ(sizes[0], 400);
    EXPECT_EQ(sizes[1], 100);
    ASSERT_EQ(copies[1].size(), 400u);
    EXPECT_EQ(copies[1][0], 100);   // frame 100, the short block's first
    EXPECT_EQ(copies[1][96], 124);  // its last
    EXPECT_EQ(copies[1][100], 25);  // behind it, the first block's frame 25
    EXPECT_EQ(copies[1][396], 99);
}

// The host stops, pumps and closes from inside the event (as the test end and
// the line monitor do): the outer notification must not touch what the nested
// stop released. Run under AddressSanitizer this catches a use after free.
TEST_F(DuoWavTest, StopAndCloseFromInsideBufferReady) {
    struct Case {
        const char* name;
        std::function<void(CDuoWavCtrl&, platform::ui::FakeEventLoop&)> inside;
    };
    const Case cases[] = {
        {"stop, pump, close", [](CDuoWavCtrl& c, platform::ui::FakeEventLoop& l) {
             c.WaveInStop();
             l.do_events();
             c.WaveInClose();
         }},
        {"close", [](CDuoWavCtrl& c, platform::ui::FakeEventLoop&) { c.WaveInClose(); }},
        {"stop only", [](CDuoWavCtrl& c, platform::ui::FakeEventLoop&) { c.WaveInStop(); }},
    };
    for (const Case& c : cases) {
        card.set_source(call_script());
        live_settings();
        ctrl->set_WaveInFilename(file("nested.wav"));
        ctrl->set_WaveInSaveToFile(true);
        int events = 0;
        auto conn = ctrl->WaveInBufferReady.connect_scoped([&](int32_t) {
            if (++events == 3) c.inside(*ctrl, loop);
        });
        ASSERT_EQ(ctrl->WaveInRecord(), 0) << c.name;
        loop.advance(3000);
        loop.run_pending();
        EXPECT_EQ(events, 3) << c.name;
        EXPECT_FALSE(ctrl->capture_device_open()) << c.name;
        const auto samples = recorded_samples(file("nested.wav"));
        auto fresh = call_script();
        // Three blocks were handed out; the drain may add the partly filled one.
        ASSERT_GE(samples.size(), 3u * 22000) << c.name;
        EXPECT_TRUE(samples == source_bytes(*fresh, samples.size() / 4)) << c.name;
        // Capture can start again.
        ASSERT_EQ(ctrl->WaveInRecord(), 0) << c.name;
        ctrl->WaveInClose();
    }
}

// Every way a capture ends leaves a complete file whose sizes match its data.
TEST_F(DuoWavTest, EveryEndOfCaptureLeavesACompleteFile) {
    live_settings();
    card.set_source(call_script());

    // Saving switched off by muting during the capture, then a stop.
    ctrl->set_WaveInFilename(file("muted.wav"));
    ctrl->set_WaveInSaveToFile(true);
    int events = 0;
    auto conn = ctrl->WaveInBufferReady.connect_scoped([&](int32_t) {
        if (++events == 2) ctrl->set_WaveInSaveToFile(false);
    });
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(2000);
    ctrl->WaveInStop();
    loop.run_pending();
    conn.reset();
    EXPECT_EQ(recorded_samples(file("muted.wav")).size(), 2u * 22000);

    // The control destroyed mid-capture.
    ctrl->set_WaveInFilename(file("destroyed.wav"));
    ctrl->set_WaveInSaveToFile(true);
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(1600);
    ctrl.reset();
    loop.run_pending();
    EXPECT_EQ(recorded_samples(file("destroyed.wav")).size(), 1600u * 11025 / 1000 * 4);

    // A new block size written while capturing closes at once.
    ctrl = std::make_unique<CDuoWavCtrl>();
    ctrl->InitProperties();
    live_settings();
    ctrl->set_WaveInFilename(file("resized.wav"));
    ctrl->set_WaveInSaveToFile(true);
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(700);
    ctrl->set_WaveInBufferSize(11000);
    loop.run_pending();
    EXPECT_FALSE(ctrl->capture_device_open());
    EXPECT_EQ(recorded_samples(file("resized.wav")).size(), 700u * 11025 / 1000 * 4);
}

TEST_F(DuoWavTest, ProgramExitMidCaptureFinishesTheFile) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string path = file("exit.wav");
    EXPECT_EXIT(
        {
            live_settings();
            card.set_source(call_script());
            ctrl->set_WaveInFilename(path);
            ctrl->set_WaveInSaveToFile(true);
            if (ctrl->WaveInRecord() != 0) std::_Exit(3);
            loop.advance(1000);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Only the blocks handed over before the exit: the device still held the rest.
    EXPECT_EQ(recorded_samples(path).size(), 2u * 22000);
}

TEST_F(DuoWavTest, FailedStartIsReportedAndNothingRuns) {
    live_settings();
    ctrl->set_WaveInFilename(file("failed.wav"));
    ctrl->set_WaveInSaveToFile(true);
    card.faults().fail_start_in = true;
    EXPECT_EQ(ctrl->WaveInRecord(), 1);
    EXPECT_FALSE(ctrl->capturing());
    EXPECT_FALSE(ctrl->capture_device_open());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], platform::audio::wave_error_text(platform::audio::wr::Error));
    EXPECT_TRUE(recorded_samples(file("failed.wav")).empty());
    loop.advance(2000);
    // A block refused on the way in fails the start the same way.
    card.faults().fail_start_in = false;
    card.faults().refuse_add_buffer_from = 3;
    EXPECT_EQ(ctrl->WaveInRecord(), 1);
    EXPECT_FALSE(ctrl->capture_device_open());
    card.faults().refuse_add_buffer_from = -1;
    EXPECT_EQ(ctrl->WaveInRecord(), 0);
}

TEST_F(DuoWavTest, OpenFailures) {
    live_settings();
    // The device's own reason, each time; the words about another program holding the device
    // only when one does.
    namespace wr = platform::audio::wr;
    card.faults().refuse_open_in = true;
    for (const platform::audio::WaveResult refusal : {wr::Allocated, wr::NoDriver, wr::Error, wr::Allocated}) {
        SCOPED_TRACE(platform::audio::wave_error_text(refusal));
        messages.clear();
        card.faults().open_in_refusal = refusal;
        EXPECT_EQ(ctrl->WaveInRecord(), 1);
        ASSERT_EQ(messages.size(), refusal == wr::Allocated ? 2u : 1u);
        EXPECT_EQ(messages[0], platform::audio::wave_error_text(refusal));
        if (refusal == wr::Allocated) {
            EXPECT_EQ(messages[1].rfind("The WAVE IN device has been allocated !", 0), 0u);
        }
        EXPECT_FALSE(ctrl->capture_device_open());
    }
    card.faults().refuse_open_in = false;
    messages.clear();
    EXPECT_EQ(ctrl->WaveInRecord(), 0);  // a device that opens now is used
    EXPECT_TRUE(messages.empty());
    ctrl->WaveInClose();

    // A recording that cannot be made: the writer's words, then the file, its folder, the
    // system's reason and what to do, in the box and on the error stream; the device is free
    // for the next try.
    ctrl->set_WaveInSaveToFile(true);
    std::filesystem::create_directory(file("taken.wav"));
    // The advice fits the reason: a folder under the recording's name is no matter of rights.
    struct Unmade {
        std::string path, folder, reason, advice;
    };
    for (const Unmade& c :
         {Unmade{file("no/such/folder/x.wav"), file("no/such/folder"), std::strerror(ENOENT),
                 "Switch recording off, or make the folder again, and start again."},
          Unmade{file("taken.wav"), dir_, std::strerror(EISDIR),
                 "Switch recording off, or move the folder \"taken.wav\" away (the recording needs its name), and start again."}}) {
        SCOPED_TRACE(c.path);
        messages.clear();
        ctrl->set_WaveInFilename(c.path);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ctrl->WaveInRecord(), 1);
        const std::string told = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(messages.size(), 1u);
        const std::string& shown = messages[0];
        EXPECT_EQ(shown.rfind("Cannot create input file!\n", 0), 0u) << shown;
        const std::string name = std::filesystem::path(c.path).filename().string();
        EXPECT_NE(shown.find("\"" + name + "\" cannot be made in the folder \"" + c.folder + "\": " + c.reason + "."),
                  std::string::npos)
            << shown;
        EXPECT_NE(shown.find("\n\n" + c.advice), std::string::npos) << shown;
        EXPECT_NE(told.find(shown), std::string::npos) << told;
        EXPECT_FALSE(ctrl->capture_device_open());
    }
    ctrl->set_WaveInFilename(file("ok.wav"));
    EXPECT_EQ(ctrl->WaveInRecord(), 0);
    ctrl->WaveInClose();

    // No name: the message, then RECORD.WAV in the current folder.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    messages.clear();
    ctrl->set_WaveInFilename("");
    EXPECT_EQ(ctrl->WaveInRecord(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"No wave in file name specified - using RECORD.WAV."});
    EXPECT_EQ(ctrl->WaveInFilename(), "RECORD.WAV");
    ctrl->WaveInClose();
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::exists(file("RECORD.WAV")));
}

// The live road with the capture stalled for six seconds (the program was stopped): the card
// then hands over what it held at once, the eight blocks take four seconds of it, and the
// rest is lost. The loss is counted where it happened and told on the error stream with its
// length, and with what the recording holds it makes up the whole time of the line.
// Another user's recording under the name, in a folder all may write: the advice is about
// that file, as the folder's rights are not what refuses it.
TEST_F(DuoWavTest, ARecordingRefusedByAnotherUsersFileAsksForThatFileNotTheFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user needs a test run as root";
    ::chmod(dir_.c_str(), 0777);
    const std::string theirs = file("Temp.wav");
    std::ofstream(theirs) << "x";
    ::chmod(theirs.c_str(), 0644);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        messages.clear();
        const int32_t rc = controls::duowav::record_writer().create(this, theirs, WaveFormat{});
        const bool told = messages.size() == 1 &&
                          messages[0].find("Permission denied.\n\nSwitch recording off, or have the owner of the file "
                                           "\"Temp.wav\" make it writable for you") != std::string::npos;
        ::_exit(rc == 1 && told ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(DuoWavTest, SoundLostInAStallIsCountedAndToldWithItsLengthAndPlace) {
    card.set_source(call_script());
    live_settings();
    ctrl->set_WaveInFilename(file("stalled.wav"));
    ctrl->set_WaveInSaveToFile(true);
    ctrl->WaveInBufferReady.connect([&](int32_t) { ctrl->WaveInGetBuffer(); });
    card.faults().stall_in_at_ms = 2000;
    card.faults().stall_in_ms = 6000;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(12000);
    ctrl->WaveInStop();
    loop.run_pending();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ctrl->capture_device_open());
    EXPECT_TRUE(messages.empty()) << messages.front();
    const auto& lost = ctrl->WaveInLostSound();
    ASSERT_EQ(lost.size(), 1u);
    // The head block was nearly full when the stall began: up to half a second more than two.
    EXPECT_GE(lost[0].seconds(), 2.0);
    EXPECT_LE(lost[0].seconds(), 2.55);
    EXPECT_GE(lost[0].at_seconds(), 5.45);
    EXPECT_LE(lost[0].at_seconds(), 6.0);
    char line[160];
    std::snprintf(line, sizeof line, "The capture from the simulated line input lost about %.1f s of sound %.1f s into the recording.",
                  lost[0].seconds(), lost[0].at_seconds());
    EXPECT_NE(told.find(line), std::string::npos) << told;
    const double recorded = static_cast<double>(recorded_samples(file("stalled.wav")).size()) / 44100;
    EXPECT_NEAR(recorded + lost[0].seconds(), 12.0, 0.001);
    // The next capture starts with nothing lost.
    card.faults() = {};
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    EXPECT_TRUE(ctrl->WaveInLostSound().empty());
    ctrl->WaveInClose();
}

TEST_F(DuoWavTest, SecondRecordWhileCapturing) {
    live_settings();
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    EXPECT_EQ(ctrl->WaveInRecord(), 1);
    EXPECT_TRUE(messages.empty());
    ctrl->set_WaveOutErrorMessageLevel(1);
    EXPECT_EQ(ctrl->WaveInRecord(), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Already recording."});
    EXPECT_TRUE(ctrl->capturing());
}

// A full disk: exactly the good blocks stay, in a valid file; one event and then
// one message once the device has returned its last block; capture can restart.
TEST_F(DuoWavTest, DiskFullKeepsTheGoodBlocks) {
    card.set_source(call_script());
    live_settings();
    ctrl->set_WaveInFilename(file("full.wav"));
    ctrl->set_WaveInSaveToFile(true);
    card.set_disk_free(46 + 3 * 22000 + 5000);  // the fourth block fits only in part
    int aborted = 0;
    size_t messages_at_event = 0;
    ctrl->WaveInAbortedDiskFull.connect([&] {
        ++aborted;
        messages_at_event = messages.size();
    });
    int events = 0;
    ctrl->WaveInBufferReady.connect([&](int32_t) { ++events; });
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(10000);
    EXPECT_EQ(events, 3);
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(count("Disk Full! Recording aborted."), 1);
    EXPECT_EQ(messages_at_event + 1, messages.size());  // the host heard before the box
    EXPECT_FALSE(ctrl->capture_device_open());
    const auto samples = recorded_samples(file("full.wav"));
    auto fresh = call_script();
    EXPECT_TRUE(samples == source_bytes(*fresh, 3 * 5500));

    card.set_disk_free(-1);
    EXPECT_EQ(ctrl->WaveInRecord(), 0);
    ctrl->WaveInClose();
    EXPECT_EQ(aborted, 1);
}

TEST_F(DuoWavTest, OddDataIsPaddedAndOldFileReplaced) {
    const std::string path = file("odd.wav");
    {
        std::ofstream old(path, std::ios::binary);
        old << std::string(100000, 'x');
    }
    card.set_source(std::make_shared<FixedSource>(0x3000, 0x3000));
    ctrl->set_WaveInBitsPerSample(8);
    ctrl->set_WaveInChannels(1);
    ctrl->set_WaveInBufferSize(1001);
    ctrl->set_WaveInFilename(path);
    ctrl->set_WaveInSaveToFile(true);
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(100);  // one block of 1001 bytes, and 101 bytes in the next
    ctrl->WaveInStop();
    loop.run_pending();
    const auto b = slurp(path);
    EXPECT_EQ(le32(b, 42), 1102u);
    EXPECT_EQ(b.size(), 46u + 1102);
    EXPECT_EQ(recorded_samples(path).size(), 1102u);

    ctrl->set_WaveInBufferSize(1001);
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    loop.advance(91);  // 1003 bytes: odd
    ctrl->WaveInStop();
    loop.run_pending();
    const auto c = slurp(path);
    EXPECT_EQ(le32(c, 42), 1003u);
    EXPECT_EQ(c.size(), 46u + 1003 + 1);
    EXPECT_EQ(c.back(), 0);
    EXPECT_EQ(le32(c, 4), c.size() - 8);
}

TEST_F(DuoWavTest, WriterIsOnePerProcess) {
    CDuoWavCtrl other;
    other.InitProperties();
    live_settings();
    ctrl->set_WaveInFilename(file("a.wav"));
    ctrl->set_WaveInSaveToFile(true);
    ASSERT_EQ(ctrl->WaveInRecord(), 0);
    other.set_WaveInFilename(file("b.wav"));
    other.set_WaveInSaveToFile(true);
    EXPECT_EQ(other.WaveInRecord(), 1);
    EXPECT_EQ(count("Cannot create input file!"), 1);
    loop.advance(600);
    ctrl->WaveInClose();
    EXPECT_EQ(recorded_samples(file("a.wav")).size(), 600u * 11025 / 1000 * 4);
}

}  // namespace
}  // namespace controls::duowav::test

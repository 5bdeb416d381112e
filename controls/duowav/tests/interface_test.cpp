/*
 * Checks the control's outward surface: its defaults, its stored properties, property access and
 * method calls by number, its filename and buffer checks, and its creation by class name. The
 * fixture supplies an initialised control, the simulated card and a message list that fills as
 * boxes are shown, so a test can act on the control and then read events, messages and device
 * state. The typed methods and the numbered calls reach the same control, and several tests write
 * through one and read back through the other. Captured sound arrives only when a test advances
 * the fake event loop.
 */
#include "duo_wav_fixture.h"
#include "platform/basic/error.h"
#include "platform/component/class_registry.h"
#include "platform/component/property_bag.h"

namespace controls::duowav::test {
namespace {

namespace basic = platform::basic;
using platform::component::PropertyBag;

// The fixture has already called InitProperties, so these are the values a new instance starts
// with. Both device handles read 0 because nothing has been opened yet.
TEST_F(DuoWavTest, NewInstanceDefaults) {
    CDuoWavCtrl& c = *ctrl;
    EXPECT_EQ(c.WaveInBufferSize(), 30000);
    EXPECT_EQ(c.WaveOutBufferSize(), 30000);
    EXPECT_EQ(c.WaveInBitsPerSample(), 8);
    EXPECT_EQ(c.WaveOutBitsPerSample(), 8);
    EXPECT_EQ(c.WaveInSamplesPerSecond(), 11025);
    EXPECT_EQ(c.WaveOutSamplesPerSecond(), 11025);
    EXPECT_EQ(c.WaveInChannels(), 1);
    EXPECT_EQ(c.WaveOutChannels(), 1);
    EXPECT_TRUE(c.WaveInCopyBuffers());
    EXPECT_FALSE(c.WaveInSaveToFile());
    EXPECT_EQ(c.WaveOutPlaybackRate(), 1.0);
    EXPECT_EQ(c.WaveOutErrorMessageLevel(), 0);
    EXPECT_EQ(c.WaveInGetDeviceHandle(), 0);
    EXPECT_EQ(c.WaveOutGetDeviceHandle(), 0);
}

TEST_F(DuoWavTest, PersistedSetRoundTripsUnderItsKeys) {
    CDuoWavCtrl& c = *ctrl;
    c.set_WaveInMeasurePeakLeft(true);
    c.set_WaveInCopyBuffers(false);
    c.set_WaveInSaveToFile(true);
    c.set_WaveOutChannels(2);
    c.set_WaveInChannels(2);
    c.set_WaveOutSamplesPerSecond(22050);
    c.set_WaveInSamplesPerSecond(8000);
    c.set_WaveOutBitsPerSample(16);
    c.set_WaveInBitsPerSample(16);
    c.set_WaveInFilename("in.wav");
    c.set_WaveOutBufferSize(1234);
    c.set_WaveInBufferSize(22000);
    c.set_WaveOutErrorMessageLevel(1);
    c.set_WaveOutPlaybackRate(2.5);
    PropertyBag bag;
    c.WriteProperties(bag);
    std::vector<std::string> keys;
    for (const auto& [k, v] : bag.entries()) keys.push_back(k);
    // The comparison covers order as well as spelling. Two keys differ from their property names:
    // WaveInStereo holds the channel count, so stereo is stored as 2 and not as a flag, and
    // WaveOutErrorMessagesLevel has an extra s. A renamed key would leave states stored under the
    // old one loading the default.
    const std::vector<std::string> expected = {
        "_Version", "_ExtentX", "_ExtentY", "WaveInMeasurePeakLeft", "WaveInMeasurePeakRight", "WaveInCopyBuffers",
        "WaveOutPlayFromFile", "WaveInSaveToFile", "WaveOutChannels", "WaveInStereo", "WaveOutSamplesPerSecond",
        "WaveInSamplesPerSecond", "WaveOutBitsPerSample", "WaveInBitsPerSample", "WaveInFilename", "WaveOutFilename",
        "WaveOutBufferSize", "WaveInBufferSize", "WaveOutErrorMessagesLevel", "WaveOutPlaybackRate"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(basic::clng(bag.read("WaveInStereo")), 2);

    // InitProperties is not called here: ReadProperties alone must bring a fresh control to the
    // stored state.
    CDuoWavCtrl loaded;
    loaded.ReadProperties(bag);
    EXPECT_TRUE(loaded.WaveInMeasurePeakLeft());
    EXPECT_FALSE(loaded.WaveInCopyBuffers());
    EXPECT_TRUE(loaded.WaveInSaveToFile());
    EXPECT_EQ(loaded.WaveOutChannels(), 2);
    EXPECT_EQ(loaded.WaveInChannels(), 2);
    EXPECT_EQ(loaded.WaveOutSamplesPerSecond(), 22050);
    EXPECT_EQ(loaded.WaveInSamplesPerSecond(), 8000);
    EXPECT_EQ(loaded.WaveOutBitsPerSample(), 16);
    EXPECT_EQ(loaded.WaveInBitsPerSample(), 16);
    EXPECT_EQ(loaded.WaveInFilename(), "in.wav");
    EXPECT_EQ(loaded.WaveOutBufferSize(), 1234);
    EXPECT_EQ(loaded.WaveInBufferSize(), 22000);
    EXPECT_EQ(loaded.WaveOutErrorMessageLevel(), 1);
    EXPECT_EQ(loaded.WaveOutPlaybackRate(), 2.5);

    // A stored rate out of range is clamped on load; missing keys take the defaults.
    PropertyBag odd;
    odd.write("WaveOutPlaybackRate", Variant(10.0));
    CDuoWavCtrl other;
    other.ReadProperties(odd);
    EXPECT_EQ(other.WaveOutPlaybackRate(), 4.0);
    EXPECT_TRUE(other.WaveInCopyBuffers());
    EXPECT_EQ(other.WaveInBufferSize(), 30000);
}

TEST_F(DuoWavTest, WritesMarkTheStateChangedAndRateIsClamped) {
    std::vector<std::string> changes;
    ctrl->property_changes().connect([&](const std::string& k) { changes.push_back(k); });
    ctrl->PutProperty(6, Variant(int32_t(22000)));
    ctrl->PutProperty(11, Variant(int16_t(2)));
    EXPECT_EQ(ctrl->GetProperty(11).as_long(), 2);
    EXPECT_EQ(ctrl->capture_format().channels, 2);
    // The rate is held between 0.1 and 4.0: 10.0 becomes 4.0, 0.0 becomes 0.1, and 1.5 passes
    // unchanged.
    for (auto [in, out] : {std::pair{10.0, 4.0}, std::pair{0.0, 0.1}, std::pair{1.5, 1.5}}) {
        ctrl->PutProperty(17, Variant(in));
        EXPECT_EQ(ctrl->WaveOutPlaybackRate(), out) << in;
    }
    // Two writes before the loop and three rates in it make five notices, so a clamped write is
    // announced too. Each notice carries the property's name, not the number it was set by.
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0], "WaveInBufferSize");
    EXPECT_THROW(ctrl->GetProperty(99), basic::Error);
}

// A missing file raises error 1 and a file that is not WAVE raises error 2, both without a change
// notice; a good file gives one notice and no error. The name is kept in all three cases, so
// reading it back does not show that the file was accepted.
TEST_F(DuoWavTest, WaveOutFilenameIsChecked) {
    write_wave(file("ok.wav"), WaveFormat::pcm(11025, 8, 1), std::vector<uint8_t>(100, 128));
    {
        // The inner scope closes the stream, so the text is on disk before the control opens the
        // file.
        std::ofstream t(file("text.wav"));
        t << "not a wave file at all, only text\n";
    }
    std::vector<int32_t> errors;
    int changes = 0;
    ctrl->WaveOutFilenameError.connect([&](int32_t code) { errors.push_back(code); });
    ctrl->property_changes().connect([&](const std::string&) { ++changes; });
    struct Case {
        std::string name;
        std::vector<int32_t> errors;
        int changes;
    };
    for (const Case& c : {Case{file("missing.wav"), {1}, 0}, Case{file("text.wav"), {2}, 0},
                          Case{file("ok.wav"), {}, 1}}) {
        errors.clear();
        changes = 0;
        ctrl->set_WaveOutFilename(c.name);
        EXPECT_EQ(errors, c.errors) << c.name;
        EXPECT_EQ(changes, c.changes) << c.name;
        EXPECT_EQ(ctrl->WaveOutFilename(), c.name);
    }
}

TEST_F(DuoWavTest, PlayBufferRefusesWrongArrays) {
    struct Case {
        Variant buffer;
        int32_t number;
    };
    // Byte elements but two dimensions, so only the shape is wrong; the next array has one
    // dimension and the wrong element type.
    basic::VariantArray two(basic::VarType::Byte, {{0, 2}, {0, 2}});
    basic::VariantArray longs(basic::VarType::Long, {{0, 4}});
    const Case cases[] = {{Variant("bytes"), basic::err::DispatchWrongByteArray},
                          {Variant(std::move(longs)), basic::err::DispatchWrongByteArray},
                          {Variant(std::move(two)), basic::err::DispatchWrongByteArray}};
    for (const Case& c : cases) {
        try {
            ctrl->WaveOutPlayBuffer(c.buffer, 4);
            // Reached only if the call returns; without it a buffer wrongly accepted would pass
            // the test unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
    // The refusal comes before any device is opened, so a bad buffer leaves the control idle.
    EXPECT_FALSE(ctrl->playback_device_open());
    EXPECT_FALSE(ctrl->playing());
    try {
        ctrl->Invoke(27, {Variant("x"), Variant(int32_t(4))});
        ADD_FAILURE() << "no exception";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), 1002);
        EXPECT_STREQ(e.what(), "Type Mismatch in Parameter. Pass a byte array.");
    }
}

TEST_F(DuoWavTest, DispatchByMemberId) {
    live_settings();
    EXPECT_EQ(ctrl->Invoke(23).as_long(), 0);  // WaveInRecord
    EXPECT_NE(ctrl->Invoke(43).as_long(), 0);  // WaveInGetDeviceHandle
    // 11025 frames of 4 bytes are 44100 bytes a second, so a 22000-byte buffer fills in about 499
    // ms and 600 ms covers one.
    loop.advance(600);
    const Variant copy = ctrl->Invoke(22);  // WaveInGetBuffer
    EXPECT_EQ(copy.as_array().size(), 22000u);
    ctrl->Invoke(42);  // WaveInClose
    EXPECT_FALSE(ctrl->capture_device_open());
    EXPECT_EQ(ctrl->Invoke(33).as_long(), 0);  // WaveOutGetCurrentByte while idle
    // A surplus argument to a known member and an unknown member number both throw.
    EXPECT_THROW(ctrl->Invoke(23, {Variant(int32_t(1))}), basic::Error);
    EXPECT_THROW(ctrl->Invoke(45), basic::Error);
    // The standard number for an About box; its text reaches messages through the fixture's box
    // callback.
    ctrl->Invoke(-552);
    EXPECT_EQ(messages, std::vector<std::string>{"DuoWav Control, Version 1.0"});
    EXPECT_EQ(box.last().title, "About DuoWav Control");
}

// The registry works in the fixture's scratch folder, which keeps its file apart from other tests.
// Registering the library yields the class name that create_as then needs, and the new control
// must already hold its defaults without the test initialising it.
TEST_F(DuoWavTest, CreatedByClassIdentity) {
    platform::component::ClassRegistry registry(dir_);
    const auto classes = registry.register_library(DUOWAV_LIBRARY_PATH);
    EXPECT_EQ(classes, std::vector<std::string>{"DUOWAV.DuoWavCtrl.1"});
    auto made = registry.create_as<CDuoWavCtrl>("DUOWAV.DuoWavCtrl.1");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->WaveInBufferSize(), 30000);
    EXPECT_TRUE(std::filesystem::exists(registry.file()));
}

}  // namespace
}  // namespace controls::duowav::test

/*
 * Puts a DuoWav control behind the WaveIn interface: calls go straight down to the control, and
 * its three events come up through handlers that raise the event of the same name on this object.
 * The factory builds the control, loads its settings and only then wraps it, so the handlers are
 * connected to a control that is already set up.
 */
#include "live/duowav_capture.h"

#include "controls/duowav/duo_wav_ctrl.h"
#include "platform/component/class_registry.h"
#include "platform/component/property_bag.h"

namespace live {

using platform::basic::Variant;

DuoWavCapture::DuoWavCapture(std::unique_ptr<controls::duowav::CDuoWavCtrl> control) : control_(std::move(control)) {
    control_->WaveInBufferReady.connect([this](int32_t bytes) { WaveInBufferReady(bytes); });
    control_->WaveInAbortedDiskFull.connect([this] { WaveInAbortedDiskFull(); });
    control_->WaveInDeviceLost.connect([this] { WaveInDeviceLost(); });
}

// control_ is destroyed after this body, so an event the control raises while it goes down finds
// no handler. disconnect_all also drops handlers that others put on these events through
// control().
DuoWavCapture::~DuoWavCapture() {
    // Nothing may come back to a host that is going away.
    control_->WaveInBufferReady.disconnect_all();
    control_->WaveInAbortedDiskFull.disconnect_all();
    control_->WaveInDeviceLost.disconnect_all();
}

void DuoWavCapture::set_WaveInFilename(const std::string& name) { control_->set_WaveInFilename(name); }
void DuoWavCapture::set_WaveInSaveToFile(bool save) { control_->set_WaveInSaveToFile(save); }
bool DuoWavCapture::WaveInSaveToFile() const { return control_->WaveInSaveToFile(); }
int32_t DuoWavCapture::WaveInBufferSize() const { return control_->WaveInBufferSize(); }
int32_t DuoWavCapture::WaveInRecord() { return control_->WaveInRecord(); }
void DuoWavCapture::WaveInStop() { control_->WaveInStop(); }
void DuoWavCapture::WaveInClose() { control_->WaveInClose(); }

std::vector<uint8_t> DuoWavCapture::WaveInGetBuffer() {
    Variant copy = control_->WaveInGetBuffer();
    // An answer without an array becomes a full buffer of zeros, so the caller gets silence of the
    // usual length instead of an empty vector.
    if (!copy.is_array()) return std::vector<uint8_t>(static_cast<size_t>(control_->WaveInBufferSize()), 0);
    return std::move(copy.as_array().byte_data());  // the control's new array is ours: no second copy
}

std::vector<platform::audio::LostSound> DuoWavCapture::WaveInLostSound() const { return control_->WaveInLostSound(); }

std::unique_ptr<WaveIn> make_duowav_capture() {
    auto control =
        platform::component::class_registry().create_as<controls::duowav::CDuoWavCtrl>(controls::duowav::kProgId);
    // The line monitor's stored settings of its DuoWav1; the playback side keeps its defaults.
    platform::component::PropertyBag bag;
    bag.write("WaveInMeasurePeakLeft", Variant(false));
    bag.write("WaveInMeasurePeakRight", Variant(false));
    bag.write("WaveInCopyBuffers", Variant(true));
    bag.write("WaveOutPlayFromFile", Variant(false));
    bag.write("WaveInSaveToFile", Variant(false));
    bag.write("WaveOutChannels", Variant(int32_t{1}));
    // The capture format comes from CaptureSettings; the scan in LineMon::buffer_ready counts on
    // two channels of 16 bits, so four bytes to a frame.
    bag.write("WaveInStereo", Variant(int32_t{CaptureSettings::kChannels}));
    bag.write("WaveOutSamplesPerSecond", Variant(int32_t{11025}));
    bag.write("WaveInSamplesPerSecond", Variant(int32_t{CaptureSettings::kSamplesPerSecond}));
    bag.write("WaveOutBitsPerSample", Variant(int32_t{8}));
    bag.write("WaveInBitsPerSample", Variant(int32_t{CaptureSettings::kBitsPerSample}));
    bag.write("WaveInFilename", Variant(""));
    bag.write("WaveOutFilename", Variant(""));
    bag.write("WaveOutBufferSize", Variant(int32_t{30000}));
    bag.write("WaveInBufferSize", Variant(int32_t{CaptureSettings::kBufferSize}));
    bag.write("WaveOutErrorMessagesLevel", Variant(int32_t{0}));
    bag.write("WaveOutPlaybackRate", Variant(1.0));
    // One call loads everything, so a setting has to be in the bag before it.
    control->ReadProperties(bag);
    return std::make_unique<DuoWavCapture>(std::move(control));
}

}  // namespace live

// The full-duplex wave control: a capture side that fills eight device blocks,
// optionally writes them to a RIFF WAVE file and hands the host a copy of each
// by event, and a playback side that plays a wave file or the host's blocks
// with rate, pitch, volume and position control. Device notifications arrive
// through the event loop; the host's handlers may pump messages, so any
// notification may run nested inside another.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/riff_reader.h"
#include "platform/audio/wave_device.h"
#include "platform/basic/variant.h"
#include "platform/component/component.h"
#include "platform/component/event.h"

namespace controls::duowav {

using platform::basic::Variant;
using platform::component::Event;

inline constexpr const char* kProgId = "DUOWAV.DuoWavCtrl.1";
inline constexpr const char* kTypeName = "DuoWav Control";

// The sample rates and channel counts a file must carry to be played.
inline constexpr uint32_t kMinPlayRate = 1000;
inline constexpr uint16_t kMaxPlayChannels = 2;
inline constexpr uint32_t kMaxPlayRate = 192000;
// Bytes of one frame of `f`, computed without overflow for any header.
int32_t playable_frame_size(const platform::audio::WaveFormat& f);

class CDuoWavCtrl : public platform::component::Component,
                    private platform::audio::WaveInClient,
                    private platform::audio::WaveOutClient {
public:
    CDuoWavCtrl();
    ~CDuoWavCtrl() override;

    // ---- properties (get, set with its action) ----
    int32_t WaveOutBufferSize() const { return WaveOutBufferSize_; }
    void set_WaveOutBufferSize(int32_t v);
    const std::string& WaveOutFilename() const { return WaveOutFilename_; }
    void set_WaveOutFilename(const std::string& v);
    int32_t WaveOutBitsPerSample() const { return WaveOutBitsPerSample_; }
    void set_WaveOutBitsPerSample(int32_t v);
    int32_t WaveOutSamplesPerSecond() const { return WaveOutSamplesPerSecond_; }
    void set_WaveOutSamplesPerSecond(int32_t v);
    int32_t WaveOutChannels() const { return WaveOutChannels_; }
    void set_WaveOutChannels(int32_t v);
    int32_t WaveInBufferSize() const { return WaveInBufferSize_; }
    void set_WaveInBufferSize(int32_t v);
    bool WaveInCopyBuffers() const { return WaveInCopyBuffers_; }
    void set_WaveInCopyBuffers(bool v);
    const std::string& WaveInFilename() const { return WaveInFilename_; }
    void set_WaveInFilename(const std::string& v);
    int32_t WaveInBitsPerSample() const { return WaveInBitsPerSample_; }
    void set_WaveInBitsPerSample(int32_t v);
    int32_t WaveInSamplesPerSecond() const { return WaveInSamplesPerSecond_; }
    void set_WaveInSamplesPerSecond(int32_t v);
    int32_t WaveInChannels() const { return WaveInChannels_; }
    void set_WaveInChannels(int32_t v);
    bool WaveInSaveToFile() const { return WaveInSaveToFile_; }
    void set_WaveInSaveToFile(bool v);
    int32_t WaveOutFileLengthMilliseconds() const { return WaveOutFileLengthMilliseconds_; }
    void set_WaveOutFileLengthMilliseconds(int32_t v);
    int32_t WaveOutFileLengthBytes() const { return WaveOutFileLengthBytes_; }
    void set_WaveOutFileLengthBytes(int32_t v);
    int32_t WaveOutErrorMessageLevel() const { return WaveOutErrorMessageLevel_; }
    void set_WaveOutErrorMessageLevel(int32_t v);
    int32_t WaveOutLoop() const { return WaveOutLoop_; }
    void set_WaveOutLoop(int32_t v);
    double WaveOutPlaybackRate() const { return WaveOutPlaybackRate_; }
    void set_WaveOutPlaybackRate(double v);
    bool WaveInMeasurePeakLeft() const { return WaveInMeasurePeakLeft_; }
    void set_WaveInMeasurePeakLeft(bool v);
    bool WaveInMeasurePeakRight() const { return WaveInMeasurePeakRight_; }
    void set_WaveInMeasurePeakRight(bool v);
    double WaveInPeakLeft() const { return WaveInPeakLeft_; }
    void set_WaveInPeakLeft(double v);
    double WaveInPeakRight() const { return WaveInPeakRight_; }
    void set_WaveInPeakRight(double v);

    // ---- methods ----
    Variant WaveInGetBuffer();
    int32_t WaveInRecord();
    void WaveInStop();
    void WaveOutClose();
    void WaveOutPause();
    int32_t WaveOutPlayBuffer(const Variant& Buffer, int32_t BytesToPlay);
    void WaveOutRestart();
    int32_t WaveOutSetVolume(double Left, double Right);
    void WaveOutStop();
    int32_t WaveOutGetCurrentMillisecond();
    int32_t WaveOutGetCurrentSample();
    int32_t WaveOutGetCurrentByte();
    double WaveOutGetVolumeLeft();
    double WaveOutGetVolumeRight();
    int32_t WaveOutSetPitch(double Pitch);
    double WaveOutGetLevel();
    void WaveOutFastForward(const Variant& Bytes, const Variant& Milliseconds = Variant::missing());
    void WaveOutRewind(const Variant& Bytes, const Variant& Milliseconds = Variant::missing());
    int32_t WaveOutPlayFile(const Variant& Bytes = Variant::missing(),
                            const Variant& Milliseconds = Variant::missing());
    int32_t WaveOutGetFileInfo();
    void WaveInClose();
    int32_t WaveInGetDeviceHandle() const;
    int32_t WaveOutGetDeviceHandle() const;
    void AboutBox();

    // ---- events (arguments by value) ----
    Event<> WaveInAbortedDiskFull;
    // The recording device went away during a capture (after its recording was finished).
    Event<> WaveInDeviceLost;
    Event<int32_t> WaveInBufferReady;  // BytesRecorded
    Event<> WaveOutEndOfFile;
    // CurrentByte, TotalBytes, CurrentSecond, TotalSeconds; declared, never raised.
    Event<int32_t, int32_t, int32_t, int32_t> WaveOutFilePositionUpdate;
    // BuffersRemaining, CurrentByte, TotalBytes, CurrentSecond, TotalSeconds, BufferID
    Event<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t> WaveOutEndOfBuffer;
    Event<int32_t> WaveOutFilenameError;  // ErrorCode

    // ---- dispatch by member identifier ----
    Variant GetProperty(int32_t dispid) const;
    void PutProperty(int32_t dispid, const Variant& value);
    Variant Invoke(int32_t dispid, const std::vector<Variant>& args = {});
    // Fixed extent of the control in 0.01 mm.
    static constexpr int32_t kExtent = 750;

    // ---- persisted set ----
    void InitProperties() override;
    void ReadProperties(const platform::component::PropertyBag& bag) override;
    void WriteProperties(platform::component::PropertyBag& bag) const override;

    // The 18-byte format records as they stand.
    const platform::audio::WaveFormat& capture_format() const { return in_format_; }
    const platform::audio::WaveFormat& playback_format() const { return out_format_; }
    bool capturing() const { return capturing_; }
    bool playing() const { return playing_; }
    bool capture_device_open() const { return in_open_; }
    // The sound the capture lost since its last start (no block was free for it, or the
    // device lost it), each stretch in order; every stretch is also told on the error stream
    // and the debug trace as it is found.
    const std::vector<platform::audio::LostSound>& WaveInLostSound() const { return in_lost_; }
    bool playback_device_open() const { return out_open_; }

private:
    struct Block {
        std::vector<uint8_t> data;
        platform::audio::WaveHeader header;
        // Playback: given to the device and its return not yet handled here. The device's
        // own flags cannot say so: its thread clears them before the return reaches the loop.
        bool out = false;
    };
    static constexpr int kBlocks = 8;

    void changed(const char* name) { PropertyChanged(name); }
    // One table of the persisted set serves InitProperties, ReadProperties and WriteProperties.
    struct PersistedProperty;
    static const std::vector<PersistedProperty>& persisted_set();
    void soft_message(const std::string& text) const;

    // capture (wave in)
    int32_t CTWAVEInOpen(const std::string& file_name);
    int32_t CTWAVEInStart();
    int32_t CTWAVEInStop();
    void CTWAVEInClose();
    void OnWimData(platform::audio::WaveHeader& header);
    void on_wim_data(platform::audio::WaveHeader& header) override { OnWimData(header); }
    void OnDeviceLost();
    void on_device_lost() override { OnDeviceLost(); }
    void drain_block(platform::audio::WaveHeader& header);
    void finish_capture();
    // A failed write has ended capture: raises WaveInAbortedDiskFull, then shows its box.
    void report_disk_full();
    void measure_peaks(const platform::audio::WaveHeader& header);
    void release_in_blocks();
    // Takes the device's word of lost sound, keeps it and tells it.
    void take_lost_sound();

    // playback (wave out)
    int32_t CTWAVEOutOpen(const std::string& file_name, int32_t start_byte);
    int32_t CTWAVEOutReadFileOpen(const std::string& file_name, int32_t start_byte);
    int32_t CTWAVEOutReadFileNext(platform::audio::WaveHeader& header);
    void CTWAVEOutReadFileClose();
    int32_t CTWAVEOutStart();
    int32_t CTWAVEOutStop();
    int32_t CTWAVEOutClose();
    int32_t CTWAVEOutPlayFrom(int32_t start_byte);
    void OnWomDone(platform::audio::WaveHeader& header);
    void on_wom_done(platform::audio::WaveHeader& header) override { OnWomDone(header); }
    void finish_file_play();
    void release_out_blocks();
    // Gives a prepared playback block to the device and marks it out.
    platform::audio::WaveResult write_out_block(platform::audio::WaveHeader& header);
    // The playback block of a header the device returned; nullptr for none of ours.
    Block* out_block(const platform::audio::WaveHeader& header);
    void ShowMMSysError(int32_t code) const;
    // Reads a Byte/Integer/Long variant; false after the type message.
    bool variant_value(const Variant& v, bool& given, int32_t& value) const;
    int32_t ms_to_bytes(int32_t ms) const;
    int32_t jump_target(const Variant& Bytes, const Variant& Milliseconds, const char* name, bool& ok);
    bool open_for_setting(bool& opened);
    // Opens a closed playback device for one setting and closes it again after; checks its
    // identity and capabilities first. `apply` answers the setting's result.
    int32_t change_device_setting(const char* open_error, const char* id_error,
                                  const std::function<int32_t(const platform::audio::WaveOutCaps&)>& apply);

    // rate, pitch, volume, position
    static int32_t CTWAVEOutResample(const uint8_t* source, uint8_t* target, int32_t n, int32_t frame, double rate);
    int32_t current_byte(double rate, bool report);
    double level_of(const platform::audio::WaveHeader& h, int64_t offset, double rate) const;

    // properties
    int32_t WaveOutBufferSize_ = 30000;
    std::string WaveOutFilename_;
    int32_t WaveOutBitsPerSample_ = 8;
    int32_t WaveOutSamplesPerSecond_ = 11025;
    int32_t WaveOutChannels_ = 1;
    int32_t WaveInBufferSize_ = 30000;
    bool WaveInCopyBuffers_ = true;
    std::string WaveInFilename_;
    int32_t WaveInBitsPerSample_ = 8;
    int32_t WaveInSamplesPerSecond_ = 11025;
    int32_t WaveInChannels_ = 1;
    bool WaveInSaveToFile_ = false;
    int32_t WaveOutFileLengthMilliseconds_ = 0;
    int32_t WaveOutFileLengthBytes_ = 0;
    int32_t WaveOutErrorMessageLevel_ = 0;
    int32_t WaveOutLoop_ = 0;
    double WaveOutPlaybackRate_ = 1.0;
    bool WaveInMeasurePeakLeft_ = false;
    bool WaveInMeasurePeakRight_ = false;
    double WaveInPeakLeft_ = 0.0;
    double WaveInPeakRight_ = 0.0;
    bool bWaveOutPlayFromFile = false;

    // capture state
    std::unique_ptr<platform::audio::WaveInDevice> in_device_;
    bool in_open_ = false;
    bool capturing_ = false;
    bool disk_full_ = false;
    int32_t nInBuffer = 0;
    std::array<std::unique_ptr<Block>, kBlocks> in_blocks_;
    std::vector<uint8_t> copy_block_;
    platform::audio::WaveFormat in_format_;
    uint64_t in_generation_ = 0;  // moves on at every close: blocks of older ones are gone
    platform::audio::WaveResult in_refused_ = platform::audio::wr::Ok;  // the last open's refusal
    std::vector<platform::audio::LostSound> in_lost_;

    // playback state
    std::unique_ptr<platform::audio::WaveOutDevice> out_device_;
    bool out_open_ = false;
    bool playing_ = false;
    int32_t nOutBuffer = 0;
    std::array<std::unique_ptr<Block>, kBlocks> out_blocks_;
    std::array<platform::audio::WaveHeader*, kBlocks> free_slots_{};
    platform::audio::WaveFormat out_format_;
    platform::audio::RiffReader play_file_;
    int64_t data_size_ = 0;
    int64_t bytes_remaining_ = 0;
    int64_t start_byte_ = 0;
    bool end_of_data_ = false;
    std::optional<int32_t> deferred_restart_;
    int64_t bytes_queued_ = 0;
    double applied_rate_ = 1.0;
    uint64_t out_generation_ = 0;
};

}  // namespace controls::duowav

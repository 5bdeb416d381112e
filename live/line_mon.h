// The line monitor: owns the capture instance DuoWav1, splits the stereo capture into the
// subject (left) and the tester (right), keeps the line levels adapted, watches polarity,
// idle time and line activity, and delivers talk segments by event.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "live/line_levels.h"
#include "live/talk_segmenter.h"
#include "live/wave_in.h"
#include "platform/basic/variant.h"
#include "platform/component/component.h"
#include "platform/component/event.h"
#include "platform/component/property.h"
#include "platform/ui/check_box.h"
#include "platform/ui/control_array.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/text_box.h"

namespace live {

using platform::basic::Variant;

// Codes of LineError.
namespace line_error {
constexpr int32_t DiskFull = 1001;       // "Harddisk is full!"
constexpr int32_t CaptureFailed = 1005;  // the sound capture did not start
// The sound device went away during a capture, which has ended with its recording finished;
// the host ends the test or the monitoring.
constexpr int32_t DeviceLost = 1006;
// The test's first buffer had no swing on a channel (a sound server before the call connects,
// a muted source): the test's levels come from that silence, and the host tells the user.
constexpr int32_t SilentStart = 1007;
}  // namespace line_error

class LineMon : public platform::component::Component, private TalkHost {
public:
    enum class State { Closed, Monitor, Test };

    // Creates DuoWav1 by class identity ("DUOWAV.DuoWavCtrl.1") with its design settings.
    LineMon();
    // Takes the capture instance (tests pass a scripted one).
    explicit LineMon(std::unique_ptr<WaveIn> duowav);
    ~LineMon() override;

    // Properties.
    int32_t BGleft() const { return levels_.BGleft; }
    int32_t BGright() const { return levels_.BGright; }
    int32_t OFFleft() const { return levels_.OFFleft; }
    int32_t OFFright() const { return levels_.OFFright; }
    void set_BGleft(int32_t v);
    void set_BGright(int32_t v);
    void set_OFFleft(int32_t v);
    void set_OFFright(int32_t v);
    platform::component::Property<bool> PreferRight{*this, "PreferRight", false};
    platform::component::Property<bool> AutoDetectBG{*this, "AutoDetectBG", false};
    // "CLOSED", "MONITOR" or "TEST".
    std::string Status() const;
    // Always refused: 382 in design mode, 393 at run time.
    void set_Status(const std::string& value);

    // Commands. Each answers an empty string or an error text.
    Variant STARTmonitor();
    Variant SetIdleZero();
    Variant STARTrec(std::string& RecFileName);
    Variant DoMute(bool& mute);
    Variant STOPmonitor();
    Variant STOPtest();
    Variant CLOSEall();
    Variant STARTnoREC();
    Variant Set8BitsOut(bool& Setnew);

    // Events.
    platform::component::Event<> CallDetected;
    platform::component::Event<int32_t&, std::vector<uint8_t>&, Variant&, int32_t&> BufferReady8;
    platform::component::Event<int32_t&, std::vector<int16_t>&, Variant&, int32_t&> BufferReady;
    platform::component::Event<std::string&, int32_t&> LineError;
    platform::component::Event<int32_t&> LineIdle;
    platform::component::Event<int32_t&> BufferTested;
    platform::component::Event<> SwitchPol;

    void InitProperties() override;
    void ReadProperties(const platform::component::PropertyBag& bag) override;
    void WriteProperties(platform::component::PropertyBag& bag) const override;

    // The panel: the control's face and the controls on it.
    platform::ui::PictureBox Face{"LineMon1"};
    platform::ui::Label& Label1;  // the line's state: "Status:Closed", "Status: TEST (Not Recording)" …
    platform::ui::Label& Label3;  // "Recording To File:", the heading of TXT_FNAME
    platform::ui::TextBox& TXT_FNAME;  // the recording's file name
    platform::ui::ControlArray<platform::ui::Label> Label2{Face, "Label2"};  // column and row headings of Text1
    platform::ui::ControlArray<platform::ui::TextBox> Text1{Face, "Text1"};  // each channel's background level and offset
    platform::ui::Label& Label4;  // the buffer's maxima and minima per channel
    platform::ui::ControlArray<platform::ui::Label> Label5{Face, "Label5"};  // "Testing Left" / "Testing Right": talk seen
    platform::ui::PictureBox& Picture1;  // the wave drawing (Check2)
    platform::ui::Label& Label6;  // the capture buffer size in bytes, shown only
    platform::ui::Label& LBL_BufSent;  // "Buffer Sent!": a segment went to the analysis
    platform::ui::CheckBox& Check1;  // measure background level and offset again at the next buffer
    platform::ui::CheckBox& Check2;  // draw each buffer's wave in Picture1
    platform::ui::CheckBox& Check3;  // the subject is on the right channel (polarity)
    platform::ui::CheckBox& Check4;  // hand segments on as 8-bit samples

    WaveIn& DuoWav1() { return *duowav_; }

    // Inner state, read by the online component's tests and the benchmark.
    State state() const { return state_; }
    int32_t IdleCount() const { return idle_count_; }
    const LineLevels& levels() const { return levels_; }
    const TalkSegmenter& talk() const { return talk_; }
    // A captured buffer is being handled now (its handling pumps messages at its end, so
    // a user command can arrive inside it).
    bool handling_buffer() const { return handling_buffer_ > 0; }

private:
    // Handler of DuoWav1.WaveInBufferReady.
    void buffer_ready(int32_t BytesRecorded);
    // The talk segmenter over frames i..frames-1 of a buffer (frame i at byte first + 4 i of
    // the capture, at + 4 i here) while the test lasts; i is the frame in hand.
    void talk_frames(const uint8_t* at, int64_t first, int64_t& i, int64_t frames, const BufferScan& scan);
    // Handler of DuoWav1.WaveInAbortedDiskFull.
    void disk_full();
    void restart_without_recording();

    Variant start_test(const std::string& file, bool record);
    // A start whose capture did not come up: back to closed, and said so.
    bool capture_started();
    void stop_and_close();
    void set_state(State s, const char* caption);

    void trace(const std::string& text, bool timed) override;
    void show_testing(bool left, bool right) override;
    void send_segment(const std::vector<int16_t>& store, int32_t length, uint8_t side, int32_t peak) override;

    void show_levels(bool left, bool right);
    // The levels of a test were just taken from its first buffer: a channel without swing is said.
    void check_silent_start(const BufferScan& scan);
    void lay_out();

    std::unique_ptr<WaveIn> duowav_;
    State state_ = State::Closed;
    LineLevels levels_;
    TalkSegmenter talk_;
    int32_t idle_count_ = 0;
    int handling_buffer_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace live

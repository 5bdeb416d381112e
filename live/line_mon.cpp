/*
 * Runs the capture device for two uses, watching a line for a call and carrying out a test, and
 * shows the state on its face. A start is accepted only in the Closed state. Each unmuted buffer
 * is then scanned for its extremes, fed in a test to talk_, which hands finished segments back
 * through send_segment, and last used to adapt the levels, so a buffer's talk is judged by
 * thresholds from before it. Host events raised for a buffer run in steps that hold back an error,
 * so a failing handler does not end the capture.
 */
#include "live/line_mon.h"

#include <algorithm>

#include "live/duowav_capture.h"
#include "live/trace.h"
#include "programstate/main_state.h"
#include "programstate/main_window_controls.h"
#include "platform/basic/resume_next.h"
#include "platform/component/property_bag.h"
#include "platform/ui/event_loop.h"

namespace live {

using platform::basic::ResumeNext;
using platform::ui::RGB;

namespace {
constexpr const char* kInUse = "ERR! In use!";

// Queued events can run inside this call, so a caller must expect state_ to have changed when it
// returns. Without an event loop it does nothing.
void pump_messages() {
    if (platform::ui::has_event_loop()) platform::ui::event_loop().do_events();
}
}  // namespace

namespace {
platform::ui::Label& label(platform::ui::Control& face, const char* name, const char* caption) {
    auto& l = face.add<platform::ui::Label>(name);
    l.Caption = caption;
    return l;
}
platform::ui::CheckBox& check(platform::ui::Control& face, const char* name, const char* caption, int16_t value) {
    auto& c = face.add<platform::ui::CheckBox>(name);
    c.Caption = caption;
    c.Value = value;
    return c;
}
bool checked(const platform::ui::CheckBox& c) { return c.Value() == 1; }
}  // namespace

LineMon::LineMon() : LineMon(make_duowav_capture()) {}

// Label6 is placed on Picture1, so the class must declare Picture1 first: members are initialized
// in the order of their declaration, whatever the order here.
LineMon::LineMon(std::unique_ptr<WaveIn> duowav)
    : Label1(label(Face, "Label1", "Status:Closed")),
      Label3(label(Face, "Label3", "Recording To File:")),
      TXT_FNAME(Face.add<platform::ui::TextBox>("TXT_FNAME")),
      Label4(label(Face, "Label4", "Maxs/Mins")),
      Picture1(Face.add<platform::ui::PictureBox>("Picture1")),
      Label6(label(Picture1, "Label6", "Label6")),
      LBL_BufSent(label(Face, "LBL_BufSent", "Buffer Sent!")),
      Check1(check(Face, "Check1", "Auto-Detect BG && Offset", 1)),
      Check2(check(Face, "Check2", "Draw Waves", 0)),
      Check3(check(Face, "Check3", "Prefer Right!", 0)),
      Check4(check(Face, "Check4", "Export 8 Bits samples", 1)),
      duowav_(std::move(duowav)) {
    TXT_FNAME.Text.store("");
    const char* headings[] = {"< Left >", "<Right >", "BG Level:", "BG Level:", "Offset:", "Offset:"};
    for (int16_t i = 0; i < 6; ++i) Label2.add(i).Caption = headings[i];
    for (int16_t i = 0; i < 4; ++i) Text1.add(i).Text = "-";
    auto& left = Label5.add(0);
    left.Caption = "Testing Left";
    left.Visible = false;
    auto& right = Label5.add(1);
    right.Caption = "Testing Right";
    right.Visible = false;
    LBL_BufSent.Visible = false;
    Picture1.BackColor = RGB(255, 255, 255);
    // The complement turns 0 into -1 and -1 into 0, and buffer_ready swaps the channels on -1. Its
    // automatic swap changes only the box and leaves the flag to this handler.
    Check3.Click.connect([] {
        auto& rev = programstate::state().SysSet.RevPolarity;
        rev = static_cast<int16_t>(~rev);
    });
    duowav_->WaveInBufferReady.connect([this](int32_t bytes) { buffer_ready(bytes); });
    duowav_->WaveInAbortedDiskFull.connect([this] { disk_full(); });
    duowav_->WaveInDeviceLost.connect([this] {
        // The capture is gone: the host ends the test or the monitoring.
        if (state_ == State::Closed) return;
        ResumeNext rn;
        std::string msg = "Sound capture was lost!";
        int32_t code = line_error::DeviceLost;
        rn.step([&] { LineError(msg, code); });
    });
    lay_out();
}

void LineMon::lay_out() {
    Face.Move(0, 0, 4800, 3960);
    Label1.Move(120, 60, 4560, 255);
    Label3.Move(120, 360, 1500, 255);
    TXT_FNAME.Move(1680, 330, 3000, 285);
    // Two columns, left and right channel: heading, then BG level and offset.
    for (int16_t side = 0; side < 2; ++side) {
        // The columns start at 120 and 2460. In each pair the even index is left and the odd one
        // right, so Label2 2 and 3 head the BG levels in Text1 0 and 1, and Label2 4 and 5 the
        // offsets in Text1 2 and 3.
        const float x = 120 + 2340.0f * side;
        Label2[side].Move(x + 960, 720, 1000, 255);
        Label2[static_cast<int16_t>(2 + side)].Move(x, 1020, 900, 255);
        Label2[static_cast<int16_t>(4 + side)].Move(x, 1320, 900, 255);
        Text1[side].Move(x + 960, 990, 1200, 285);
        Text1[static_cast<int16_t>(2 + side)].Move(x + 960, 1290, 1200, 285);
    }
    Label4.Move(120, 1620, 4560, 255);
    Label5[0].Move(120, 1920, 1500, 255);
    Label5[1].Move(1680, 1920, 1500, 255);
    LBL_BufSent.Move(3360, 1920, 1320, 255);
    Picture1.Move(120, 2220, 4560, 840);
    Label6.Move(3480, 60, 1000, 255);
    Check1.Move(120, 3120, 2280, 255);
    Check2.Move(2460, 3120, 2220, 255);
    Check3.Move(120, 3420, 2280, 255);
    Check4.Move(2460, 3420, 2220, 255);
}

LineMon::~LineMon() = default;

// A level set from outside lasts until a detection or a lowering replaces it. The stored range is
// not touched, so lowering still compares with the swing of the last measurement.
void LineMon::set_BGleft(int32_t v) {
    levels_.BGleft = v;
    PropertyChanged("BGleft");
}
void LineMon::set_BGright(int32_t v) {
    levels_.BGright = v;
    PropertyChanged("BGright");
}
void LineMon::set_OFFleft(int32_t v) {
    levels_.OFFleft = v;
    PropertyChanged("OFFleft");
}
void LineMon::set_OFFright(int32_t v) {
    levels_.OFFright = v;
    PropertyChanged("OFFright");
}

std::string LineMon::Status() const {
    switch (state_) {
    case State::Monitor: return "MONITOR";
    case State::Test: return "TEST";
    case State::Closed: break;
    }
    return "CLOSED";
}

void LineMon::set_Status(const std::string&) { check_settable(platform::component::Access::ReadOnly); }

void LineMon::set_state(State s, const char* caption) {
    state_ = s;
    Label1.Caption = caption;
}

// Gives true only when WaveInRecord answers 0. A nonzero answer and an exception both lead back to
// Closed, but only the first raises LineError, as the exception reaches the caller by itself.
bool LineMon::capture_started() {
    // Without this the monitor would sit in a state that no buffer and no idle report ever ends.
    ResumeNext rn;
    auto back_to_closed = [&] {
        // In a step of its own, so that a failing close cannot keep the state from becoming
        // Closed.
        rn.step([&] { duowav_->WaveInClose(); });
        set_state(State::Closed, "Status: CLOSED");
        TXT_FNAME.Text = "";
    };
    try {
        if (duowav_->WaveInRecord() == 0) return true;
    } catch (...) {
        back_to_closed();  // the error itself goes to the caller
        throw;
    }
    // The state is Closed before LineError goes out, so a host that starts again from its handler
    // is not refused as in use.
    back_to_closed();
    std::string msg = "Sound capture could not be started!";
    int32_t code = line_error::CaptureFailed;
    rn.step([&] { LineError(msg, code); });
    return false;
}

// Like the other start and stop calls it reports by text: empty for success, otherwise a message
// beginning with ERR!.
Variant LineMon::STARTmonitor() {
    if (state_ != State::Closed) return Variant(kInUse);
    talk_.clear_store();
    // Set before the device starts, so a buffer that comes at once is already handled as
    // monitoring.
    set_state(State::Monitor, "Status: MONITOR");
    duowav_->set_WaveInFilename("");
    duowav_->set_WaveInSaveToFile(false);
    if (!capture_started()) return Variant("ERR! Capture failed!");
    // Makes the next buffer set both channels' levels. Without Check1 this start asks for no
    // detection and goes on with the levels in hand.
    if (checked(Check1)) levels_.DetectPending = true;
    return Variant("");
}

Variant LineMon::start_test(const std::string& file, bool record) {
    if (state_ != State::Closed) return Variant(kInUse);
    talk_.clear_store();
    set_state(State::Test, record ? "Status: TEST (Recording)" : "Status: TEST (Not Recording)");
    if (checked(Check1)) levels_.DetectPending = true;
    duowav_->set_WaveInFilename(file);
    // Name and flag are both in place before the device starts, so the recording can begin with
    // the first buffer.
    duowav_->set_WaveInSaveToFile(record);
    if (!capture_started()) return Variant("ERR! Capture failed!");
    // A name in this box marks a test that records: DoMute refuses when it is empty, and disk_full
    // empties it when the recording ends.
    TXT_FNAME.Text = file;
    talk_.reset_for_test();
    idle_count_ = 0;
    return Variant("");
}

Variant LineMon::STARTrec(std::string& RecFileName) { return start_test(RecFileName, true); }

Variant LineMon::STARTnoREC() { return start_test("", false); }

Variant LineMon::SetIdleZero() {
    idle_count_ = 0;
    return Variant();
}

Variant LineMon::DoMute(bool& mute) {
    if (state_ != State::Test) return Variant("ERR! Not testing!");
    if (TXT_FNAME.Text().empty()) return Variant("ERR! Not Recording!");
    // Muting only stops the writing to the file; capture, segments and idle reports go on.
    duowav_->set_WaveInSaveToFile(!mute);
    return Variant("");
}

// The callers set Closed only afterwards, so buffers handed back during the pump are still handled
// as part of the monitoring or test. An error here passes to the caller and leaves the state as it
// was.
void LineMon::stop_and_close() {
    duowav_->WaveInStop();
    // The device hands back its buffers; the last one finishes the file and closes it.
    pump_messages();
    duowav_->WaveInClose();
}

Variant LineMon::STOPmonitor() {
    if (state_ != State::Monitor) return Variant("ERR! Not Monitoring");
    stop_and_close();
    set_state(State::Closed, "Status: CLOSED");
    return Variant("");
}

Variant LineMon::STOPtest() {
    if (state_ != State::Test) return Variant("ERR! Not Testing");
    stop_and_close();
    set_state(State::Closed, "Status: CLOSED");
    return Variant("");
}

// Every step stands alone, so a device that fails to stop is still closed. STOPmonitor does its
// work only in the Monitor state; in others its error text is dropped, and the last line brings a
// test to Closed too.
Variant LineMon::CLOSEall() {
    ResumeNext rn;
    rn.step([&] { duowav_->WaveInStop(); });
    rn.step([&] { pump_messages(); });
    rn.step([&] { duowav_->WaveInClose(); });
    rn.step([&] { STOPmonitor(); });
    set_state(State::Closed, "Status: CLOSED");
    return Variant();
}

Variant LineMon::Set8BitsOut(bool& Setnew) {
    Check4.Value = static_cast<int16_t>(Setnew ? 1 : 0);
    return Variant();
}

void LineMon::trace(const std::string& text, bool timed) { trace_line(text, timed); }

void LineMon::show_testing(bool left, bool right) {
    Label5[0].Visible = left;
    Label5[1].Visible = right;
}

// Refreshes only the channels asked for. The range stands in brackets behind the offset, as in
// 120(3400).
void LineMon::show_levels(bool left, bool right) {
    if (left) {
        Text1[0].Text = std::to_string(levels_.BGleft);
        Text1[2].Text = std::to_string(levels_.OFFleft) + "(" + std::to_string(levels_.RangeLeft) + ")";
    }
    if (right) {
        Text1[1].Text = std::to_string(levels_.BGright);
        Text1[3].Text = std::to_string(levels_.OFFright) + "(" + std::to_string(levels_.RangeRight) + ")";
    }
}

void LineMon::buffer_ready(int32_t BytesRecorded) {
    // A count rather than a flag, because the pump at the end can bring in the next buffer while
    // this call is still open. Done takes the count back on every way out, exceptions included.
    ++handling_buffer_;
    struct Done {
        int& n;
        ~Done() { --n; }
    } done{handling_buffer_};
    auto& main = programstate::state();
    trace_line("Buffer recieved ");
    const std::vector<uint8_t> buf = duowav_->WaveInGetBuffer();
    // Muted buffers return before the idle count grows, so muted time does not lead to an idle
    // report.
    if (main.InputMuted == -1) {
        trace_line("Buffer IGNORED (Mute!) ");
        return;
    }
    ResumeNext rn;
    if (main.LockDecision == -1) {
        rn.step([&] {
            auto& window = programstate::FR_K4Vmain();
            // Changes between red and white once per buffer, so the message blinks while the
            // decision is locked.
            const bool red = window.LBL_MSGx_ForeColor(0) == RGB(255, 0, 0);
            window.set_LBL_MSGx_ForeColor(0, red ? RGB(255, 255, 255) : RGB(255, 0, 0));
        });
    }
    rn.step([&] { Label6.Caption = std::to_string(duowav_->WaveInBufferSize()); });
    // Counts the buffers since the last segment; send_segment, SetIdleZero and the start of a test
    // put it back to 0.
    ++idle_count_;
    LBL_BufSent.Visible = false;

    // A frame is a left and a right sample of two bytes each. Starting two bytes in pairs each
    // right sample with the next frame's left one, which swaps the channels without moving data.
    const size_t start = main.SysSet.RevPolarity == -1 ? 2 : 0;
    BufferScan scan = levels_.begin_buffer();
    talk_.begin_buffer();
    // Limited by the bytes really held as well as by the count reported. With 20 bytes last is 15,
    // which gives four frames from either start, at 0..12 or 2..14, and the furthest byte read is
    // 17. Fewer than 5 bytes make last negative and give no frames.
    const int64_t last = std::min<int64_t>(BytesRecorded, static_cast<int64_t>(buf.size())) - 5;
    const int64_t first = static_cast<int64_t>(start);
    const int64_t frames = last < first ? 0 : (last - first) / 4 + 1;  // frames at first, first + 4, ... <= last
    const uint8_t* at = buf.data() + start;
    scan.take_frames(at, frames);
    int64_t i = 0;
    // talk_frames moves i on by reference, so after an error the loop resumes behind the frame
    // that failed. The state is tested again because a host handler may have ended the test.
    while (i < frames && state_ == State::Test) {
        // A failing delivery skips the rest of its frame only.
        if (!rn.step([&] { talk_frames(at, first, i, frames, scan); })) ++i;
    }
    // The hold ends in every state once the frames pass its bytes.
    if (frames > 0) talk_.check_hold(static_cast<int32_t>(first + 4 * (frames - 1)));
    if (state_ == State::Monitor) scan.count_rises(at, frames);

    // Comes after the buffer's segments have gone out, and is left out if one of their handlers
    // ended the test.
    if (state_ == State::Test) {
        int32_t bytes = BytesRecorded;
        rn.step([&] { BufferTested(bytes); });
    }
    rn.step([&] {
        Label4.Caption = std::to_string(scan.coarse_max_left - scan.coarse_off_left) + "/" +
                         std::to_string(scan.coarse_min_left - scan.coarse_off_left) + "  " +
                         std::to_string(scan.coarse_max_right - scan.coarse_off_right) + "/" +
                         std::to_string(scan.coarse_min_right - scan.coarse_off_right);
    });

    // Only the monitored line before a test votes: a swap in the middle of a test would mix
    // the tester's talk into the subject's calibration and scores. A test keeps the
    // polarity it started with (Check3 still swaps by hand).
    if (state_ == State::Monitor && levels_.vote(scan)) {
        // Only the box is switched here; its Click handler turns RevPolarity, which SaveSysSet is
        // then to keep.
        rn.step([&] { Check3.Value = static_cast<int16_t>(checked(Check3) ? 0 : 1); });
        // A failed save is skipped here (the window has told the user), but the trace keeps it.
        if (!rn.step([&] { programstate::FR_K4Vmain().SaveSysSet(); }))
            trace_line("SaveSysSet failed: " + rn.last_error_text() + " ");
        // Each automatic swap adds one more star to the window's caption.
        rn.step([&] {
            auto& window = programstate::FR_K4Vmain();
            window.set_Caption(window.Caption() + "*");
        });
        // This buffer was read with the old sides, so its figures must not set any level. The vote
        // has left detection pending, and the next buffer is measured with the new sides.
        return;
    }

    if (levels_.DetectPending) {
        const int32_t old_left = levels_.RangeLeft, old_right = levels_.RangeRight;
        levels_.detect_full(scan);
        if (state_ == State::Test) check_silent_start(scan);
        // The texts show the ranges from before this detection.
        const int32_t new_left = levels_.RangeLeft, new_right = levels_.RangeRight;
        // show_levels reads the ranges from levels_, so the old ones are put in for the call and
        // the new ones put back after it. The step holds back an error that would otherwise skip
        // the restoring.
        levels_.RangeLeft = old_left, levels_.RangeRight = old_right;
        rn.step([&] { show_levels(true, true); });
        levels_.RangeLeft = new_left, levels_.RangeRight = new_right;
    }
    // Right after a detection the swings equal the new ranges, so the same buffer lowers nothing
    // and no text is written twice.
    if (checked(Check1)) {
        bool left = false, right = false;
        levels_.lower(scan, left, right);
        rn.step([&] { show_levels(left, right); });
    }

    if (state_ == State::Monitor) {
        // The first frame is a rise by itself, so a call takes at least two further climbs to a
        // new coarse peak within one buffer, on either channel.
        if (scan.rise_left > 2 || scan.rise_right > 2) rn.step([&] { CallDetected(); });
        return;
    }
    // Reports at 50, 100, 150 and so on. A segment sent during this buffer leaves the count at 0,
    // which 50 also divides; the second test keeps that from counting as idle.
    if (idle_count_ % 50 == 0 && idle_count_ > 1) {
        int32_t idle = idle_count_;
        rn.step([&] { LineIdle(idle); });
    }
    rn.step([&] { pump_messages(); });
}

void LineMon::check_silent_start(const BufferScan& scan) {
    // The levels can only fall from here, so a line of exact zeros at the start leaves every
    // later sound above them: the subject is then never found. The rule stays (it shapes the
    // analysis); the user is told to start again once the call is on the line.
    const bool left = scan.left_swing() == 0, right = scan.right_swing() == 0;
    // One silent channel is enough for the warning. The test itself goes on, and it is left to the
    // user to start it again.
    if (!left && !right) return;
    const char* which = left && right ? "both channels" : left ? "the subject's channel" : "the tester's channel";
    trace_line(std::string("Line silent when the test started (no swing on ") + which +
               "): its levels come from that start. Start the test again once the call is on the line. ");
    ResumeNext rn;
    std::string msg = "Line silent at start!";
    int32_t code = line_error::SilentStart;
    rn.step([&] { LineError(msg, code); });
}

// Takes turns between two ways: talk_ passes over a run of plain frames at once, and the frame
// where that run stops goes through the state machine alone. It ends with the frames or as soon as
// a host call ends the test.
void LineMon::talk_frames(const uint8_t* at, int64_t first, int64_t& i, int64_t frames, const BufferScan& scan) {
    // Coarse offsets and thresholds are read once per call, so a handler that changes a threshold
    // does not affect the frames still to come in it. OFFleft and OFFright are read anew for each
    // run and frame.
    const int32_t off_l = scan.coarse_off_left, off_r = scan.coarse_off_right;
    const int32_t bg_l = levels_.BGleft, bg_r = levels_.BGright;
    const auto frame = [at](int64_t j, int32_t& l, int32_t& r) {
        l = sample_at(at + 4 * j);
        r = sample_at(at + 4 * j + 2);
    };
    for (; i < frames && state_ == State::Test; ++i) {
        // Frames that only grow the segment or pass in silence go in one run; the frame
        // that does more goes through the state machine with its host calls.
        i = talk_.take_plain_frames(frame, i, frames, first, off_l, off_r, levels_.OFFleft, levels_.OFFright, bg_l,
                                    bg_r);
        if (i >= frames) break;
        // The hold is measured in bytes of the buffer, so the frame number becomes an offset
        // again: frame 10 from start 2 lies at byte 42. It is brought up to date before the state
        // machine sees the frame.
        talk_.check_hold(static_cast<int32_t>(first + 4 * i));
        const int16_t L = sample_at(at + 4 * i);
        const int16_t R = sample_at(at + 4 * i + 2);
        // The state machine gets coarse values less their offset: a left sample of 1000 with
        // offset 1 comes in as 3 - 1 = 2. The fine correction is passed as functions, so it is
        // worked out only when called for.
        talk_.frame_with(
            BufferScan::coarse_left(L) - off_l, BufferScan::coarse_right(R) - off_r,
            [&] { return LineLevels::correct(L, levels_.OFFleft); },
            [&] { return LineLevels::correct(R, levels_.OFFright); }, bg_l, bg_r, *this);
    }
}

// Draws a finished segment if asked and hands it to the host, as 8-bit or 16-bit samples depending
// on Check4. Here n is the last index, not the length.
void LineMon::send_segment(const std::vector<int16_t>& store, int32_t n, uint8_t side, int32_t peak) {
    ResumeNext rn;
    Picture1.Cls();
    std::vector<uint8_t> data;  // elements 0..n, all 0 until converted
    idle_count_ = 0;
    // A segment without a peak restarts the idle count and clears the picture, but returns before
    // the event and the clearing of the store.
    if (peak == 0) return;
    const bool draw = checked(Check2), export8 = checked(Check4);
    if (draw || export8) {
        Picture1.ForeColor = side == 0 ? RGB(0, 255, 0) : RGB(255, 0, 0);
        // One unit across per sample, so the segment fills the picture whatever its length.
        Picture1.ScaleWidth = static_cast<float>(n);
        Picture1.ScaleHeight = 256;  // the drawing's values 0..256 fill the picture, 128 across its middle
        trace_line(">>> BufReady Loop PP ->Start ");
        if (draw) {
            for (int32_t i = 1; i <= n; ++i) {
                // Element 0 is not used for the drawing: the first line starts from the middle at
                // 128. A sample of 16384 is drawn at 128 + 64 = 192.
                const float before = i == 1 ? 0.0f : static_cast<float>(store[static_cast<size_t>(i - 1)]);
                Picture1.Line(static_cast<float>(i - 1), 128 + before / 256, static_cast<float>(i),
                                  128 + static_cast<float>(store[static_cast<size_t>(i)]) / 256);
            }
        }
        if (export8) data = to_8bit(store, n, peak);
        trace_line(">>> BufReady Loop PP ->End ");
    }
    int32_t size = n;
    Variant side_flag(side);
    int32_t max_volume = peak;
    if (export8) {
        // Keeps the array at n + 1 elements for the host even when the conversion gives none.
        if (data.empty()) data.assign(static_cast<size_t>(n) + 1, 0);
        rn.step([&] { BufferReady8(size, data, side_flag, max_volume); });
    } else {
        // Copies elements 0..n, so a size of 800 goes out with 801 samples.
        std::vector<int16_t> samples(store.begin(), store.begin() + n + 1);
        rn.step([&] { BufferReady(size, samples, side_flag, max_volume); });
    }
    LBL_BufSent.Visible = true;
    // The store is emptied only after the host has had the segment, and also when its handler
    // failed.
    talk_.clear_store();
}

void LineMon::disk_full() {
    ResumeNext rn;
    std::string msg = "Harddisk is full!";
    int32_t code = line_error::DiskFull;
    rn.step([&] { LineError(msg, code); });
    // Comes after LineError, so saving ends up off even if the host's handler turned it on.
    rn.step([&] { duowav_->set_WaveInSaveToFile(false); });
    // The capture control has ended capture; the test goes on without a recording rather
    // than waiting in a state that nothing ends.
    TXT_FNAME.Text = "";
    // Only a running test is started again; monitoring and a closed line get the message alone.
    if (state_ != State::Test) return;
    if (!platform::ui::has_event_loop()) {
        restart_without_recording();
        return;
    }
    // The posted call may run after this object is gone. The weak pointer then gives nothing, and
    // the bare this is not touched.
    std::weak_ptr<int> alive = alive_;
    platform::ui::event_loop().post([this, alive] {
        if (alive.lock()) restart_without_recording();
    });
}

void LineMon::restart_without_recording() {
    // Tested again because the host may have ended the test between the posting and this call.
    if (state_ != State::Test) return;
    Label1.Caption = "Status: TEST (Not Recording)";
    duowav_->set_WaveInFilename("");
    duowav_->set_WaveInSaveToFile(false);
    // The answer can be ignored: on failure capture_started has already closed the line and told
    // the host. talk_ and the idle count are not reset, as the same test goes on.
    capture_started();
}

void LineMon::InitProperties() {
    levels_.BGleft = levels_.BGright = levels_.OFFleft = levels_.OFFright = 0;
    PreferRight.store(false);
    AutoDetectBG.store(false);
}

void LineMon::ReadProperties(const platform::component::PropertyBag& bag) {
    using platform::basic::cbool;
    using platform::basic::clng;
    // The ranges are not among the stored values. In a new monitor they are 0, so loaded levels
    // stay until a detection sets them or the host does.
    levels_.BGleft = clng(bag.read("BGleft", Variant(int32_t{0})));
    levels_.BGright = clng(bag.read("BGright", Variant(int32_t{0})));
    levels_.OFFleft = clng(bag.read("OFFleft", Variant(int32_t{0})));
    levels_.OFFright = clng(bag.read("OFFright", Variant(int32_t{0})));
    PreferRight.store(cbool(bag.read("PreferRight", Variant(false))));
    AutoDetectBG.store(cbool(bag.read("AutoDetectBG", Variant(false))));
    // A stored "Status" is kept in the bag only: no capture runs after a load, so the
    // monitor starts closed whatever it says.
}

// The default given with each write has to match the fallback in ReadProperties, or a value left
// out of the bag at its default would read back as another.
void LineMon::WriteProperties(platform::component::PropertyBag& bag) const {
    bag.write("BGleft", Variant(levels_.BGleft), Variant(int32_t{0}));
    bag.write("BGright", Variant(levels_.BGright), Variant(int32_t{0}));
    bag.write("OFFleft", Variant(levels_.OFFleft), Variant(int32_t{0}));
    bag.write("OFFright", Variant(levels_.OFFright), Variant(int32_t{0}));
    bag.write("PreferRight", Variant(PreferRight.get()), Variant(false));
    bag.write("AutoDetectBG", Variant(AutoDetectBG.get()), Variant(false));
    bag.write("Status", Variant(Status()), Variant("CLOSED"));
}

}  // namespace live

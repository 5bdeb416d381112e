// Playback of a PCM WAVE file over the installed sound system's wave-out device: open,
// play from..to in milliseconds (from = to only moves the position), stop (the position
// stays), close, position and length in milliseconds, a status tick at a set interval, and
// "play started" / "play stopped" notices (the latter also at the end of the range), and a
// gain on what it plays (the file is not touched). The file is streamed through a few small
// blocks, so a long recording costs little memory. A stop keeps the device open for a moment,
// so that the play that follows at once (a seek) goes on in the same stream: a sound server
// given a new stream may first play up to two seconds of nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/riff_reader.h"
#include "platform/audio/wave_device.h"
#include "platform/ui/event.h"
#include "platform/ui/event_loop.h"

namespace platform::audio {

class FilePlayer : private WaveOutClient {
public:
    // To the end of the file, as `to` of play().
    static constexpr int32_t kToEnd = -1;

    explicit FilePlayer(ui::EventLoop& loop);
    ~FilePlayer() override;
    FilePlayer(const FilePlayer&) = delete;
    FilePlayer& operator=(const FilePlayer&) = delete;

    // Opens the file (closing the one before) at position 0; false with the reason in error().
    bool open(const std::string& path);
    // Stops and forgets the file.
    void close();
    bool is_open() const { return reader_.is_open(); }
    const std::string& file_name() const { return path_; }

    // Plays from from_ms up to to_ms (kToEnd: the end). A play from a position to the same
    // position only moves there. False with the reason in error() when the device refuses.
    bool play(int32_t from_ms, int32_t to_ms = kToEnd);
    // Plays from the current position (to the byte) to the end.
    bool play();
    // Stops where playback is; the position stays there.
    void stop();
    bool playing() const { return playing_; }

    int32_t position_ms() const;
    int32_t length_ms() const;

    // A factor on the samples it plays from now on, 0 (silence) to 1 (as the file holds them);
    // blocks already queued keep theirs.
    void set_gain(double gain);
    double gain() const { return gain_; }
    // Whether the player's gain is the volume the user hears (no mixer line sets it): 8-bit
    // sound is then played as 16-bit samples from the next play on, so that the scaled sound
    // keeps its shape. Off unless set.
    void set_scales_itself(bool on) { scales_ = on; }

    // StatusTick every interval_ms; 0 stops it.
    void set_status_interval(int32_t interval_ms);
    int32_t status_interval() const { return interval_; }

    const std::string& error() const { return error_; }

    ui::Event<> StatusTick;
    ui::Event<> PlayStarted;
    ui::Event<> PlayStopped;
    // After the PlayStopped of a play whose device went away; error() says so.
    ui::Event<> DeviceLost;

private:
    static constexpr int kBlocks = 4;
    // How long a stopped player keeps its device open for the next play (a seek's comes at
    // once); what the device still held plays until it closes.
    static constexpr int32_t kKeepOpenMs = 100;

    bool start(uint64_t from, uint64_t to);
    void on_wom_done(WaveHeader& header) override;
    bool fill(WaveHeader& header);  // false when nothing is left to play
    uint64_t bytes_at(int32_t ms) const;
    int32_t ms_at(uint64_t bytes) const;
    uint64_t played_bytes() const;
    void halt();  // stops the device without a notice; it stays open for a moment
    void close_device();

    ui::EventLoop& loop_;
    RiffReader reader_;
    std::string path_;
    std::string error_;
    WaveFormat format_;
    WaveFormat out_format_;  // what the device plays: the file's, or 8-bit sound widened to 16
    uint64_t data_offset_ = 0;
    uint64_t data_size_ = 0;

    std::unique_ptr<WaveOutDevice> device_;
    std::array<std::vector<uint8_t>, kBlocks> blocks_;
    std::vector<uint8_t> read_buffer_;  // the file's bytes of a block that is widened
    std::array<WaveHeader, kBlocks> headers_{};
    bool playing_ = false;
    int held_ = 0;
    uint64_t position_ = 0;   // where a stopped player stands, bytes of data
    uint64_t start_ = 0;      // where the running play began
    uint64_t next_read_ = 0;  // the next byte to queue
    uint64_t end_ = 0;        // where the running play ends
    double gain_ = 1.0;
    bool scales_ = false;  // 8-bit sound is played as 16-bit samples

    int32_t interval_ = 0;
    ui::TimerId timer_ = 0;
    ui::TimerId keep_open_timer_ = 0;
};

}  // namespace platform::audio

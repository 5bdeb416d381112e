// Playback: a wave file from a byte position with up to eight blocks queued and
// refilled as the device returns them, or the host's blocks one by one.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "controls/duowav/duo_wav_ctrl.h"
#include "controls/duowav/duo_wav_messages.h"
#include "platform/audio/audio_system.h"
#include "platform/basic/error.h"
#include "platform/ui/handler_guard.h"

namespace controls::duowav {

namespace audio = platform::audio;
namespace basic = platform::basic;
using audio::WaveHeader;
namespace wr = audio::wr;

namespace {
int32_t frame_size(const audio::WaveFormat& f) { return playable_frame_size(f); }

// A length or position the control reports in 32 bits: held at the largest it can give.
int32_t clamp_to_int32(double v) {
    // Written as a negated test so that a NaN also gives 0; "v <= 0" would let one through to the
    // cast.
    if (!(v > 0)) return 0;
    // The limit is tested before the cast, because converting a double outside the range of
    // int32_t is undefined.
    return v >= 2147483647.0 ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(std::trunc(v));
}

// Bytes over bytes per second: 16-bit stereo at 44100 Hz runs at 16 * 2 * 44100 * 0.125 = 176400
// bytes per second, so 88200 bytes give 500 ms. The sum is done in doubles, as bytes * 1000 can
// pass 32 bits.
int32_t length_ms(int64_t bytes, const audio::WaveFormat& f) {
    const double per_second = static_cast<double>(f.bits_per_sample) * f.channels * f.samples_per_sec * 0.125;
    // A format with a zero field has no duration, and dividing by it must be avoided.
    if (per_second <= 0) return 0;
    return clamp_to_int32(static_cast<double>(bytes) * 1000.0 / per_second);
}

// The formats the control plays: PCM of 8, 16, 24 or 32 bits, one or two
// channels, at a rate a sound card takes. Empty when the format passes, else the
// text to show.
std::string unplayable(const audio::WaveFormat& f) {
    if (f.format_tag != audio::kFormatPcm) return "UnSupported non-PCM Wave Format!";
    const uint16_t b = f.bits_per_sample;
    // What passes here has a frame of at least one byte, which the frame rounding later on relies
    // on.
    if ((b != 8 && b != 16 && b != 24 && b != 32) || f.channels < 1 || f.channels > kMaxPlayChannels ||
        f.samples_per_sec < kMinPlayRate || f.samples_per_sec > kMaxPlayRate)
        return "UnSupported Wave Format! The file must hold 8, 16, 24 or 32 bits per sample, one or two "
               "channels and " + std::to_string(kMinPlayRate) + " to " + std::to_string(kMaxPlayRate) +
               " samples per second.";
    return {};
}

// The bytes of a data chunk the control plays: at most what the file holds after the
// chunk's start (its header may claim more), and at most what 32-bit positions reach.
int64_t held_bytes(const audio::RiffChunk& data, const audio::RiffReader& file) {
    // Signed on purpose: a data chunk that begins past the end of the file gives a negative count,
    // which is then held at 0. With data at offset 44 in a file of 544 bytes, a header claiming
    // 1000000 still yields 500.
    const int64_t in_file = static_cast<int64_t>(file.file_size()) - static_cast<int64_t>(data.data_offset);
    return std::max<int64_t>(
        0, std::min<int64_t>({static_cast<int64_t>(data.size), in_file, std::numeric_limits<int32_t>::max()}));
}
}  // namespace

// Bytes of one sample across the channels: two channels of 16 bits give 4. The division drops
// fractions, so a format under 8 bits in total gives 0; callers that divide by the result raise it
// to 1 first.
int32_t playable_frame_size(const audio::WaveFormat& f) {
    // In 64 bits: both fields come from a file and their product need not fit an int.
    const int64_t bytes = static_cast<int64_t>(f.channels) * f.bits_per_sample / 8;
    return static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
}

int32_t CDuoWavCtrl::WaveOutGetDeviceHandle() const { return out_device_ ? out_device_->handle() : 0; }

void CDuoWavCtrl::ShowMMSysError(int32_t code) const {
    static const char* const texts[] = {
        "unspecified error",
        "device ID out of range",
        "driver failed enable",
        "device already allocated",
        "device handle is invalid ",
        " no device driver present",
        "memory allocation error",
        " function isn't supported",
        " error value out of range",
        "invalid flag passed",
        " invalid parameter passed",
        "handle being used simultaneously on another thread (eg callback)",
        "specified alias not found ",
        " bad registry database ",
        " registry key not found",
        "registry read error",
        " registry write error",
        "registry delete error",
        "registry value not found",
        "driver does not call DriverCallback",
    };
    // Codes count from 1 and the table from 0, so code 4 picks texts[3], "device already
    // allocated". Zero and anything above 20 fall to the general text.
    show_message(code >= 1 && code <= 20 ? texts[code - 1] : "error not listed in mmsystem.h");
}

// The free list holds raw pointers into the blocks, so both are cleared together. The device must
// have given the blocks back before this runs, since their memory goes with them.
void CDuoWavCtrl::release_out_blocks() {
    for (auto& b : out_blocks_) b.reset();
    free_slots_.fill(nullptr);
}

// Finds the block by the address of its header, the one thing the device hands back. Null means
// the header belongs to no block held now.
CDuoWavCtrl::Block* CDuoWavCtrl::out_block(const WaveHeader& h) {
    for (auto& b : out_blocks_)
        if (b && &b->header == &h) return b.get();
    return nullptr;
}

// The one place that marks a block as out, and only after the device has taken it. The mark is
// cleared when the block comes back, in OnWomDone or CTWAVEOutClose; until then its bytes must not
// be rewritten.
audio::WaveResult CDuoWavCtrl::write_out_block(WaveHeader& h) {
    const audio::WaveResult r = out_device_->write(h);
    if (r == wr::Ok)
        if (Block* b = out_block(h)) b->out = true;
    return r;
}

// Builds the blocks, settles the format, then opens the device, and undoes the earlier steps if a
// later one fails. Returns 0 when open, 1 when something failed before the device was tried, and 2
// when the device refused; CTWAVEOutPlayFrom adds its own advice for 2.
int32_t CDuoWavCtrl::CTWAVEOutOpen(const std::string& file_name, int32_t start_byte) {
    if (out_open_) {
        show_message("Attempt to call open while open.");
        return 1;
    }
    if (WaveOutBufferSize_ <= 0) {
        show_message("Error calling global alloc houtbuf in wave out open.");
        show_message(audio::wave_error_text(wr::InvalidParam));
        return 1;
    }
    // All blocks or none: if one allocation fails, those already made are released and the control
    // stays closed.
    try {
        for (int i = 0; i < kBlocks; ++i) {
            auto& b = out_blocks_[i];
            b = std::make_unique<Block>();
            b->data.assign(static_cast<size_t>(WaveOutBufferSize_), 0);
            b->header = WaveHeader{};
            // The header points into the block's own vector, so that vector must not be resized
            // while the header is in use.
            b->header.data = b->data.data();
            b->header.buffer_length = static_cast<uint32_t>(WaveOutBufferSize_);
            // Each block starts out listed as free. Host blocks leave the list when queued; a file
            // play never touches it, which is why the out mark exists beside it.
            free_slots_[i] = &b->header;
        }
    } catch (const std::bad_alloc&) {
        release_out_blocks();
        show_message("Error calling global alloc houtbuf in wave out open.");
        show_message(audio::wave_error_text(wr::NoMemory));
        return 1;
    }
    if (bWaveOutPlayFromFile) {
        if (CTWAVEOutReadFileOpen(file_name, start_byte) != 0) {
            show_message("Error getting wave out parameters.");
            release_out_blocks();
            return 1;
        }
        // The file's format replaces the host's settings, so the properties and ms_to_bytes
        // describe what is really playing.
        WaveOutSamplesPerSecond_ = static_cast<int32_t>(out_format_.samples_per_sec);
        WaveOutBitsPerSample_ = out_format_.bits_per_sample;
        WaveOutChannels_ = out_format_.channels;
        WaveOutFileLengthBytes_ = static_cast<int32_t>(data_size_);  // at most 2^31 - 1: see the file open
        WaveOutFileLengthMilliseconds_ = length_ms(data_size_, out_format_);
    } else {
        // With no file the format comes from the host's properties. For 16-bit stereo at 44100 Hz
        // the block align is trunc(2.0) * 2 = 4 and the byte rate 176400.
        out_format_.format_tag = audio::kFormatPcm;
        out_format_.channels = static_cast<uint16_t>(WaveOutChannels_);
        out_format_.samples_per_sec = static_cast<uint32_t>(WaveOutSamplesPerSecond_);
        out_format_.bits_per_sample = static_cast<uint16_t>(WaveOutBitsPerSample_);
        out_format_.block_align = static_cast<uint16_t>(
            static_cast<int32_t>(std::trunc(WaveOutBitsPerSample_ * 0.125)) * WaveOutChannels_);
        out_format_.avg_bytes_per_sec = out_format_.block_align * out_format_.samples_per_sec;
    }
    audio::AudioSystem* system = audio::audio_system();
    // Having no audio system is handled as a missing driver, so it takes the same failure path as
    // a device that will not open.
    out_device_ = system ? system->make_wave_out() : nullptr;
    const audio::WaveResult r = out_device_ ? out_device_->open(out_format_, this) : wr::NoDriver;
    if (r != wr::Ok) {
        // The text is fetched while the device object still exists; it is destroyed a few lines
        // below.
        const std::string text = out_device_ ? out_device_->error_text(r) : audio::wave_error_text(r);
        show_message("Error calling waveOutOpen in CTWAVEOutOpen.\n" + text);
        if (bWaveOutPlayFromFile) CTWAVEOutReadFileClose();
        out_device_.reset();
        release_out_blocks();
        return 2;
    }
    out_open_ = true;
    return 0;
}

// Walks the file from the RIFF header to the format and then the data chunk, and leaves the reader
// at the first byte to play. Returns 0, or 1 with the file closed and the reason shown. The format
// and position fields it sets are what CTWAVEOutReadFileNext works from.
int32_t CDuoWavCtrl::CTWAVEOutReadFileOpen(const std::string& file_name, int32_t start_byte) {
    CTWAVEOutReadFileClose();
    if (!play_file_.open(file_name)) {
        show_message("Cannot find file!");
        return 1;
    }
    // Closes before the box goes up: the box pumps messages, and whatever runs meanwhile must not
    // find a half-parsed file open.
    auto fail = [this](const char* text) {
        CTWAVEOutReadFileClose();
        show_message(text);
        return 1;
    };
    audio::RiffChunk riff, fmt, data;
    if (!play_file_.descend(riff)) return fail("Cannot read file!");
    if (std::string(riff.id) != "RIFF" || std::string(riff.form) != "WAVE") return fail("Bad Wave Format!");
    uint8_t raw[18] = {};
    if (!play_file_.find_chunk("fmt ", riff, fmt) || play_file_.read(raw, 18) != 18) return fail("Bad Riff Format!");
    out_format_ = audio::WaveFormat::from_bytes(raw);
    if (fmt.size < 18) out_format_.extra_size = 0;  // the two bytes read past a 16-byte chunk are not ours
    if (const std::string bad = unplayable(out_format_); !bad.empty()) return fail(bad.c_str());
    if (!play_file_.ascend(fmt)) return fail("Cannot read file!");
    if (!play_file_.find_chunk("data", riff, data)) return fail("Bad Format in Wave file!");
    const int64_t held = held_bytes(data, play_file_);
    if (held == 0) return fail("No wave data!");
    // A start equal to the held size is refused as well, as no byte would be left to play: with
    // 1000 bytes the last valid start is 999.
    if (start_byte >= 0 && start_byte >= held) return fail("Attempt to start past end of file.");
    int64_t start = start_byte;
    const int32_t ch = out_format_.channels, bits = out_format_.bits_per_sample;
    if ((ch == 1 && bits == 16) || (ch > 1 && bits == 8))
        start -= start % 2;
    else if (ch > 1)
        start -= start % 4;
    // Start positions count from the first data byte, not from the top of the file: with data at
    // offset 44, position 1000 is read from offset 1044.
    if (start < 0 || !play_file_.seek(data.data_offset + static_cast<uint64_t>(start))) {
        show_message("Error calling mmioSeek in CTWAVEOutReadFile.");
        CTWAVEOutReadFileClose();
        return 1;
    }
    // The size of this file first: what remains is counted from it, not from
    // the size of the file played before (none on the first play).
    start_byte_ = start;
    data_size_ = held;
    bytes_remaining_ = data_size_ - start_byte_;
    return 0;
}

// Fills one block with the next stretch of the file and sets its length and position; preparing
// and queueing are left to the caller. Returns 0 when filled, 1 after a failed read (file closed,
// message shown) and 3 when nothing is left. Callers treat 3 as a normal end, not as an error.
int32_t CDuoWavCtrl::CTWAVEOutReadFileNext(WaveHeader& h) {
    // A file closed after a failed read has nothing more to give.
    if (bytes_remaining_ <= 0 || !play_file_.is_open()) return 3;
    const int32_t size = WaveOutBufferSize_;
    // The whole block is cleared first, so a short last block carries no sound from its previous
    // use.
    std::memset(h.data, 0, static_cast<size_t>(size));
    int64_t source = 0;
    int32_t length = 0;
    if (WaveOutPlaybackRate_ == 1.0) {
        // With blocks of 4096 and 10000 bytes left, three calls read 4096, 4096 and 1808, and the
        // fourth returns 3.
        source = std::min<int64_t>(bytes_remaining_, size);
        if (play_file_.read(h.data, static_cast<size_t>(source)) != static_cast<size_t>(source)) {
            CTWAVEOutReadFileClose();
            show_message("Failed to read data chunk! Closing file.");
            return 1;
        }
        length = static_cast<int32_t>(source);
    } else {
        const int32_t f = std::max(1, frame_size(out_format_));
        // The source read scales with the rate so that the resampled result comes to about one
        // block: for 4096 bytes, rate 2.0 reads 8192 and rate 0.5 reads 2048, or whatever remains
        // if that is less.
        source = std::min<int64_t>(static_cast<int64_t>(std::trunc(size * WaveOutPlaybackRate_)), bytes_remaining_);
        // Only whole frames are taken, otherwise the next read would begin inside a frame and mix
        // up the channels or the bytes of a sample. With frames of 4, 8190 becomes 8188.
        source -= source % f;
        if (source <= 0) {
            // Less than a frame is left: it cannot be played, and must not be asked for again.
            bytes_remaining_ = 0;
            return 3;
        }
        std::vector<uint8_t> temp(static_cast<size_t>(source));
        if (play_file_.read(temp.data(), temp.size()) != temp.size()) {
            CTWAVEOutReadFileClose();
            show_message("Failed to read data chunk! Closing file.");
            return 1;
        }
        length = CTWAVEOutResample(temp.data(), h.data, static_cast<int32_t>(source), frame_size(out_format_),
                                   WaveOutPlaybackRate_);
        length = std::min(length, size);
        if (length <= 0) {
            // Fewer frames than the rate steps over: nothing is left to play.
            bytes_remaining_ = 0;
            return 3;
        }
    }
    h.buffer_length = static_cast<uint32_t>(length);
    // Tags the block with the position of its first byte in the data, which the host later gets as
    // the buffer's id. It has to be taken before the remaining count drops: 10000 bytes in blocks
    // of 4096 are tagged 0, 4096 and 8192.
    h.user = static_cast<intptr_t>(data_size_ - bytes_remaining_);
    // Counts bytes read from the file, not bytes produced, so positions stay file positions at any
    // playback rate.
    bytes_remaining_ -= source;
    return 0;
}

// May be called with no file open. The size and position fields are left alone; reads after it
// return 3, because CTWAVEOutReadFileNext checks for an open file.
void CDuoWavCtrl::CTWAVEOutReadFileClose() {
    if (play_file_.is_open()) play_file_.close();
}

// Queues the first blocks, up to kBlocks, after which OnWomDone keeps them going round. Needs a
// successful CTWAVEOutOpen, since it uses the blocks without a null check. On failure, blocks
// queued so far stay with the device, and the caller has to close to get them back.
int32_t CDuoWavCtrl::CTWAVEOutStart() {
    for (auto& b : out_blocks_) {
        WaveHeader& h = b->header;
        const int32_t r = CTWAVEOutReadFileNext(h);
        if (r == 3) {
            // A short file ends here with fewer blocks queued. The flag tells OnWomDone to let
            // those run out instead of refilling them. It counts as success even when nothing was
            // queued, so the caller must look at nOutBuffer.
            end_of_data_ = true;
            return 0;
        }
        if (r != 0) return 1;
        end_of_data_ = false;
        // The device accepts only prepared blocks, and each one is unprepared on its return, so
        // this step comes before each write.
        audio::WaveResult d = out_device_->prepare(h);
        if (d != wr::Ok) {
            show_message("Error calling waveOutPrepareHeader in CTWAVEOutStart.");
            show_message(out_device_->error_text(d));
            CTWAVEOutReadFileClose();
            return 1;
        }
        d = write_out_block(h);
        if (d != wr::Ok) {
            show_message("Error calling waveOutWrite in CTWAVEOutStart.");
            show_message(out_device_->error_text(d));
            CTWAVEOutReadFileClose();
            return 1;
        }
        ++nOutBuffer;
        playing_ = true;
    }
    return 0;
}

// Makes the device give up its queue but leaves it open, and normally the file too. The returned
// blocks are counted down later, as their notices reach OnWomDone, so nOutBuffer can still be
// above 0 after this returns.
int32_t CDuoWavCtrl::CTWAVEOutStop() {
    if (!out_open_) {
        soft_message("Stop called while not open.");
        return 1;
    }
    if (!playing_) {
        soft_message("Called stop while not playing.");
        return 1;
    }
    const audio::WaveResult r = out_device_->reset();
    // Cleared so that the notices still to come find playback stopped and OnWomDone does not
    // refill their blocks.
    playing_ = false;
    if (r != wr::Ok) {
        show_message(out_device_->error_text(r));
        CTWAVEOutReadFileClose();
    }
    // Comes after the reset, because a block still in the device's queue cannot be unprepared.
    for (auto& b : out_blocks_)
        if (b) out_device_->unprepare(b->header);
    return 0;
}

// Stops, takes back every block, closes the device and only then frees the memory. Being closed
// already counts as success. If the device will not close, the device object and the blocks are
// kept and the control still counts as open.
int32_t CDuoWavCtrl::CTWAVEOutClose() {
    if (playing_) CTWAVEOutStop();
    if (!out_open_) return 0;
    CTWAVEOutReadFileClose();
    // Blocks still queued or returned unannounced come back now, so none is
    // released while the device holds it and no late notice reaches it.
    out_device_->reset();
    // These blocks' notices will not reach OnWomDone any more, so its bookkeeping is done here.
    for (WaveHeader* h : out_device_->take_returned()) {
        --nOutBuffer;
        if (Block* b = out_block(*h)) b->out = false;
        out_device_->unprepare(*h);
    }
    const audio::WaveResult r = out_device_->close();
    if (r != wr::Ok) {
        show_message("Error calling waveOutClose in CTWAVEOutClose.");
        show_message(out_device_->error_text(r));
        return 1;
    }
    out_device_.reset();
    out_open_ = false;
    nOutBuffer = 0;
    // A pending jump does not survive a close. OnWomDone therefore copies the position out before
    // it calls CTWAVEOutPlayFrom.
    deferred_restart_.reset();
    release_out_blocks();
    // Lets OnWomDone see, after a host handler has run, that the blocks it was working on are
    // gone.
    ++out_generation_;
    return 0;
}

// Starts the file at a byte position, or puts it off while blocks are still out. Returns 0 when
// playing and -1 otherwise, which includes a start that was only put off.
int32_t CDuoWavCtrl::CTWAVEOutPlayFrom(int32_t start_byte) {
    if (nOutBuffer > 0) {
        // Only the latest request is kept. After a stop with eight blocks queued, their eight
        // notices bring the count to 0, and OnWomDone makes this call again on the last one.
        deferred_restart_ = start_byte;
        return -1;
    }
    // Set only once no block is out, so returning host blocks are still handled as the host's
    // until then, and before the open, which picks its source by this flag.
    bWaveOutPlayFromFile = true;
    if (capturing_ && WaveOutFilename_ == WaveInFilename_) {
        show_message("The filename is being used for recording. Please use another filename.");
        return -1;
    }
    // CTWAVEOutOpen refuses while open, and the blocks and format of the earlier play must go
    // anyway.
    if (out_open_) CTWAVEOutClose();
    const int32_t r = CTWAVEOutOpen(WaveOutFilename_, start_byte);
    if (r == 2) {
        show_message(
            "The WAVE OUT device has been allocated ! Please check that you have installed the full duplex sound "
            "driver and also ensure that there are no other active application using the WAVE OUT device.");
        return -1;
    }
    if (r == 1) return -1;
    // Can be checked only after the open, because the file's rate is not known until its header
    // has been read.
    if (capturing_ && in_format_.samples_per_sec != out_format_.samples_per_sec) {
        CTWAVEOutClose();
        show_message(
            "If you are recording a wave file currently, please ensure that the  playback sampling rate is the same "
            "as the wave recording sampling rate.");
        return -1;
    }
    if (CTWAVEOutStart() == 0) {
        // Less than one frame left at a rate other than 1.0 primes nothing, and
        // with nothing queued no notice would ever end the play.
        if (nOutBuffer == 0) {
            CTWAVEOutClose();
            return -1;
        }
        playing_ = true;
        applied_rate_ = WaveOutPlaybackRate_;
        return 0;
    }
    CTWAVEOutClose();
    return -1;
}

// Ends a file play once its last block is back. The device is closed before the event, so the
// handler can start another play; if it does, the control is open again and the loop leaves that
// play alone. The loop setting is read after the event, so the handler can still change it.
void CDuoWavCtrl::finish_file_play() {
    CTWAVEOutReadFileClose();
    CTWAVEOutClose();
    playing_ = false;
    platform::ui::run_guarded("DuoWav.WaveOutEndOfFile", [&] { WaveOutEndOfFile(); });
    if (WaveOutLoop_ > 0 && !out_open_) CTWAVEOutPlayFrom(0);
}

// Runs for each block the device has finished with. A host block goes back to the free list and
// the host is told; a file block is refilled and queued again until the data ends. Handlers may
// stop, restart or close the control from inside the event, so state is checked again after each
// one.
void CDuoWavCtrl::OnWomDone(WaveHeader& h) {
    const uint64_t generation = out_generation_;
    Block* const block = out_block(h);
    if (block) block->out = false;
    if (!bWaveOutPlayFromFile) {
        --nOutBuffer;
        if (nOutBuffer <= 0) {
            nOutBuffer = std::max(0, nOutBuffer);
            // Cleared before the event, so a handler for the last buffer sees playback as ended
            // and may start a file.
            playing_ = false;
        }
        // A file play's block never left its entry: it comes back to it, not to a second one
        // (the list would then hold it twice and have no room for the host's own blocks).
        if (std::find(free_slots_.begin(), free_slots_.end(), &h) == free_slots_.end()) {
            auto slot = std::find(free_slots_.begin(), free_slots_.end(), nullptr);
            if (slot == free_slots_.end()) {
                show_message("Error in OnWom_Done - unexpectedly out of buffers.");
                return;
            }
            *slot = &h;
        }
        out_device_->unprepare(h);
        start_byte_ = 0;
        // Read before the event: the handler may queue new bytes in this same block, which
        // rewrites the tag, or close the control, which frees it.
        const int32_t id = static_cast<int32_t>(h.user);
        const int32_t remaining = nOutBuffer, byte = WaveOutGetCurrentByte(), ms = WaveOutGetCurrentMillisecond();
        platform::ui::run_guarded("DuoWav.WaveOutEndOfBuffer",
                                  [&] { WaveOutEndOfBuffer(remaining, byte, 0, ms, 0, id); });
        // A jump asked for while the host's blocks played starts the file once they are back.
        if (generation == out_generation_ && deferred_restart_ && nOutBuffer == 0) {
            // Taken and cleared first, so the pending request is gone before the new play sets up
            // its own state.
            const int32_t at = *deferred_restart_;
            deferred_restart_.reset();
            CTWAVEOutPlayFrom(at);
        }
        return;
    }

    --nOutBuffer;
    if (nOutBuffer < 0) {
        show_message("Error nOutBuffer<0 in OnWomDone.");
        nOutBuffer = 0;
    }
    out_device_->unprepare(h);
    // With a jump pending, blocks are only collected: no event, no refill, and the last one back
    // starts the play at the new position.
    if (deferred_restart_) {
        if (nOutBuffer == 0) {
            const int32_t at = *deferred_restart_;
            deferred_restart_.reset();
            CTWAVEOutPlayFrom(at);
        }
        return;
    }
    // After a stop the blocks just come home; the host gets no event for them.
    if (!playing_) return;
    const int32_t remaining = nOutBuffer;
    const int32_t byte = WaveOutGetCurrentByte();
    const int32_t ms = WaveOutGetCurrentMillisecond();
    const int32_t total_ms = length_ms(data_size_, out_format_);
    const int32_t id = static_cast<int32_t>(h.user);
    const int32_t total = static_cast<int32_t>(data_size_);
    platform::ui::run_guarded("DuoWav.WaveOutEndOfBuffer",
                              [&] { WaveOutEndOfBuffer(remaining, byte, total, ms, total_ms, id); });
    if (generation != out_generation_) return;  // closed from the handler: the block is gone
    if (block && block->out) return;  // the host queued its own bytes in it from the handler
    // Blocks still out are played to their end first. If three are out when the data ends, the
    // notices that leave 2 and 1 return here, and the one that leaves 0 finishes the play.
    if (end_of_data_ || !playing_) {
        if (nOutBuffer > 0) return;
        finish_file_play();
        return;
    }
    // From here on a block that does not go back leaves the queue; when it was
    // the last one out, nothing else would ever end the play.
    auto leave = [this] {
        // While other blocks are out, the last of them will finish the play instead.
        if (nOutBuffer == 0) finish_file_play();
    };
    const int32_t r = CTWAVEOutReadFileNext(h);
    if (r == 3) {
        end_of_data_ = true;
        leave();
        return;
    }
    // The failed read has closed the file, so for the blocks still out the next read returns 3 and
    // the play ends as it does at the end of the data.
    if (r != 0) {
        leave();
        return;
    }
    audio::WaveResult d = out_device_->prepare(h);
    if (d != wr::Ok) {
        show_message("waveOutPrepareHeader Error - closing file");
        switch (d) {
        case wr::InvalidHandle: show_message("Specified device handle is invalid."); break;
        case wr::NoDriver: show_message("No device driver is present."); break;
        case wr::NoMemory: show_message("Unable to allocate or lock memory."); break;
        case wr::Unprepared: show_message("The data block pointed to by the pwh parameter hasn't been prepared."); break;
        default: show_message("Unknown reason."); break;
        }
        CTWAVEOutReadFileClose();
        leave();
        return;
    }
    d = write_out_block(h);
    if (d != wr::Ok) {
        show_message("Cannot write to wave out device! Closing file.");
        ShowMMSysError(d);
        CTWAVEOutReadFileClose();
        leave();
        return;
    }
    // Makes up for the decrement at the top, so the count stays level while the file is being fed.
    ++nOutBuffer;
}

// Returns false only for a type it does not take, after showing the message. An omitted argument,
// which Automation passes as an Error variant, returns true with given false and value untouched,
// so callers must test both.
bool CDuoWavCtrl::variant_value(const Variant& v, bool& given, int32_t& value) const {
    given = false;
    switch (v.type()) {
    case basic::VarType::Byte: value = v.as_byte(); given = true; return true;
    case basic::VarType::Integer: value = v.as_integer(); given = true; return true;
    case basic::VarType::Long: value = v.as_long(); given = true; return true;
    case basic::VarType::Error: return true;  // omitted
    default: show_message("Error 734: Unhandled Variant type passed."); return false;
    }
}

// The inverse of length_ms, using the format properties: 500 ms of 8-bit mono at 8000 Hz give 4000
// bytes. Callers refresh the properties from the file first, or the result would follow the
// previous format. It is not rounded to a frame.
int32_t CDuoWavCtrl::ms_to_bytes(int32_t ms) const {
    // In doubles and held to 32 bits: a position past 2^31 bytes is past the end of any file played.
    const double b = static_cast<double>(ms) * WaveOutBitsPerSample_ * WaveOutSamplesPerSecond_ * WaveOutChannels_ *
                     0.125 * 0.001;
    // Negative results are kept rather than held at 0, so jump_target can refuse them.
    if (b < 0) return b <= -2147483648.0 ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(std::trunc(b));
    return clamp_to_int32(b);
}

// Milliseconds win over Bytes, which is not even looked at when both are given; with neither, play
// starts at 0. Returns 1 when refused here, otherwise the result of CTWAVEOutPlayFrom.
int32_t CDuoWavCtrl::WaveOutPlayFile(const Variant& Bytes, const Variant& Milliseconds) {
    if (playing_) {
        soft_message("Already playing.");
        return 1;
    }
    bool has_bytes = false, has_ms = false;
    int32_t bytes = 0, ms = 0;
    if (!variant_value(Milliseconds, has_ms, ms)) return 1;
    int32_t start = 0;
    if (has_ms) {
        // Loads the file's rate, width and channels for the conversion below. Its result is not
        // needed, because the open that follows reports a bad file itself.
        WaveOutGetFileInfo();
        start = ms_to_bytes(ms);
    } else {
        if (!variant_value(Bytes, has_bytes, bytes)) return 1;
        if (has_bytes) start = bytes;
    }
    return CTWAVEOutPlayFrom(start);
}

// Turns the arguments of a jump into a distance in bytes, with Milliseconds again going first. The
// distance is never negative when ok is true; the direction is up to the caller, and name only
// serves the messages.
int32_t CDuoWavCtrl::jump_target(const Variant& Bytes, const Variant& Milliseconds, const char* name, bool& ok) {
    ok = false;
    bool has_bytes = false, has_ms = false;
    int32_t bytes = 0, ms = 0, amount = 0;
    if (!variant_value(Milliseconds, has_ms, ms)) return 0;
    if (has_ms) {
        WaveOutGetFileInfo();
        amount = ms_to_bytes(ms);
    } else {
        if (!variant_value(Bytes, has_bytes, bytes)) return 0;
        if (has_bytes)
            amount = bytes;
        else
            show_message(std::string("Must have at least one argument for ") + name + ".");
    }
    if (amount < 0) {
        show_message(std::string("Negative value passed to ") + name + ".");
        return 0;
    }
    ok = true;
    return amount;
}

void CDuoWavCtrl::WaveOutFastForward(const Variant& Bytes, const Variant& Milliseconds) {
    bool ok = false;
    const int32_t amount = jump_target(Bytes, Milliseconds, "WaveOutFastForward", ok);
    if (!ok) return;
    // Added in 64 bits, as two large 32-bit values could overflow.
    const int64_t target = static_cast<int64_t>(WaveOutGetCurrentByte()) + amount;
    // A jump past the end is ignored before anything is stopped, so the current play simply goes
    // on.
    if (target > data_size_) return;
    // The stop has to come first: it calls the queued blocks back. Those not yet counted in make
    // CTWAVEOutPlayFrom put the start off until the last one returns.
    CTWAVEOutStop();
    CTWAVEOutPlayFrom(static_cast<int32_t>(target));
}

void CDuoWavCtrl::WaveOutRewind(const Variant& Bytes, const Variant& Milliseconds) {
    bool ok = false;
    const int32_t amount = jump_target(Bytes, Milliseconds, "WaveOutRewind", ok);
    if (!ok) return;
    int64_t target = static_cast<int64_t>(WaveOutGetCurrentByte()) - amount;
    // Going back further than the start plays from the start: at byte 50000, a rewind of 80000
    // gives 0.
    if (target < 0) target = 0;
    if (target > data_size_) return;
    CTWAVEOutStop();
    CTWAVEOutPlayFrom(static_cast<int32_t>(target));
}

// Queues one block of the host's bytes, opening the device on first use. A wrong argument type
// raises an error; other failures return -1. One call takes at most WaveOutBufferSize_ bytes, so a
// host with more data has to split it over several calls.
int32_t CDuoWavCtrl::WaveOutPlayBuffer(const Variant& Buffer, int32_t BytesToPlay) {
    // From here on OnWomDone handles returning blocks as the host's, including those an earlier
    // file play still has out.
    bWaveOutPlayFromFile = false;
    if (!Buffer.is_array() || Buffer.element_type() != basic::VarType::Byte)
        basic::raise(basic::err::DispatchWrongByteArray, "Type Mismatch in Parameter. Pass a byte array.");
    const basic::VariantArray& array = Buffer.as_array();
    if (array.dimensions() != 1)
        basic::raise(basic::err::DispatchWrongByteArray, "Type Mismatch in Parameter. Pass a one-dimensional array");
    int32_t lower = 0, upper = 0;
    try {
        lower = array.lbound(1);
    } catch (const basic::Error&) {
        basic::raise(basic::err::DispatchWrongByteArrayKind, "Error checking lower bound of passed byte array.");
    }
    try {
        upper = array.ubound(1);
    } catch (const basic::Error&) {
        basic::raise(basic::err::DispatchWrongByteArrayKind, "Error checking upper bound of passed byte array.");
    }
    if (BytesToPlay < 0) return -1;  // nothing sensible to play
    // The bounds are inclusive, so 0 to 999 makes 1000 bytes; 64 bits hold the difference of any
    // two bounds.
    const int64_t count = static_cast<int64_t>(upper) - lower + 1;
    if (!out_open_) {
        if (CTWAVEOutOpen({}, 0) != 0) return -1;
        // Counting starts afresh with each open, so the first buffer's id is 0.
        nOutBuffer = 0;
        bytes_queued_ = 0;
        start_byte_ = 0;
    }
    int64_t bytes = std::min<int64_t>({BytesToPlay, count, WaveOutBufferSize_});
    if (nOutBuffer >= kBlocks) {
        show_message("Error: Attempt to send buffer to wave out device when there were " +
                     std::to_string(nOutBuffer) + " buffers in queue.");
        return -1;
    }
    out_format_.bits_per_sample = static_cast<uint16_t>(WaveOutBitsPerSample_);
    out_format_.channels = static_cast<uint16_t>(WaveOutChannels_);
    out_format_.samples_per_sec = static_cast<uint32_t>(WaveOutSamplesPerSecond_);
    // At least 1, so that the rounding below cannot divide by zero when a property is 0.
    const int32_t f = std::max(1, WaveOutChannels_ * WaveOutBitsPerSample_ / 8);
    bytes -= bytes % f;
    // A file play leaves its blocks in the list while they are out: such a block must not be
    // rewritten under the device, nor while its return is on its way to the loop.
    auto slot = std::find_if(free_slots_.begin(), free_slots_.end(), [this](WaveHeader* s) {
        const Block* b = s ? out_block(*s) : nullptr;
        return b != nullptr && !b->out;
    });
    if (slot == free_slots_.end()) {
        show_message("Error: Unexpectedly out of wave out buffers.");
        return -1;
    }
    WaveHeader& h = **slot;
    const uint8_t* source = array.byte_data().data();
    int32_t length = 0;
    std::memset(h.data, 0, static_cast<size_t>(WaveOutBufferSize_));
    if (WaveOutPlaybackRate_ == 1.0) {
        std::memcpy(h.data, source, static_cast<size_t>(bytes));
        length = static_cast<int32_t>(bytes);
    } else {
        // The byte count is already held to one block, so this shortens it only at rates below
        // 1.0: at 0.5, a block of 4096 takes 2048 source bytes, which stretch to fill it.
        int64_t take = std::min<int64_t>(bytes, static_cast<int64_t>(std::trunc(WaveOutBufferSize_ * WaveOutPlaybackRate_)));
        take -= take % f;
        length = std::min(CTWAVEOutResample(source, h.data, static_cast<int32_t>(take), f, WaveOutPlaybackRate_),
                          WaveOutBufferSize_);
    }
    h.buffer_length = static_cast<uint32_t>(length);
    audio::WaveResult d = out_device_->prepare(h);
    if (d != wr::Ok) {
        show_message("Error calling waveOutPrepareHeader in WaveOutPlayBuffer.");
        show_message(out_device_->error_text(d));
        return -1;
    }
    // The id is the number of bytes queued before this buffer; OnWomDone passes it back to the
    // host.
    h.user = static_cast<intptr_t>(bytes_queued_);
    d = write_out_block(h);
    if (d != wr::Ok) {
        // The block stays in its free entry, so it must be left unprepared for the next call to
        // use.
        out_device_->unprepare(h);
        show_message("Error calling waveOutWrite in WaveOutPlayBuffer.");
        show_message(out_device_->error_text(d));
        return -1;
    }
    ++nOutBuffer;
    // Counts bytes after resampling, unlike a file play, whose positions count source bytes.
    bytes_queued_ += length;
    // The entry is emptied only now that the device has the block; each failure above leaves it
    // listed for another try.
    playing_ = true;
    *slot = nullptr;
    return 0;
}

void CDuoWavCtrl::WaveOutStop() { CTWAVEOutStop(); }

void CDuoWavCtrl::WaveOutClose() {
    CTWAVEOutStop();
    playing_ = false;
    CTWAVEOutClose();
}

// Does nothing without a device. The playing flag stays set, so a paused play can still be
// stopped.
void CDuoWavCtrl::WaveOutPause() {
    if (out_device_) out_device_->pause();
}

void CDuoWavCtrl::WaveOutRestart() {
    if (out_device_) out_device_->restart();
}

// Reads the header through a reader of its own, so a file being played keeps its position. It
// shows no messages and returns -1 on failure. On success the format and length properties
// describe the named file.
int32_t CDuoWavCtrl::WaveOutGetFileInfo() {
    audio::RiffReader r;
    if (!r.open(WaveOutFilename_)) return -1;
    audio::RiffChunk riff, fmt, data;
    uint8_t raw[18] = {};
    if (!r.descend(riff) || std::string(riff.id) != "RIFF" || std::string(riff.form) != "WAVE") return -1;
    if (!r.find_chunk("fmt ", riff, fmt) || r.read(raw, 18) != 18) return -1;
    const audio::WaveFormat f = audio::WaveFormat::from_bytes(raw);
    // A format the control cannot play sets nothing: the play that follows refuses it with its text.
    if (!unplayable(f).empty()) return -1;
    // Set before the data chunk is looked for: a file without one returns -1 with the new format
    // in place and the old lengths kept.
    WaveOutSamplesPerSecond_ = static_cast<int32_t>(f.samples_per_sec);
    WaveOutBitsPerSample_ = f.bits_per_sample;
    WaveOutChannels_ = f.channels;
    if (!r.ascend(fmt) || !r.find_chunk("data", riff, data)) return -1;
    const int64_t held = held_bytes(data, r);
    WaveOutFileLengthBytes_ = static_cast<int32_t>(held);
    WaveOutFileLengthMilliseconds_ = length_ms(held, f);
    return 0;
}

}  // namespace controls::duowav

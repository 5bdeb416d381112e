/*
 * Turns a WAVE file into 8-bit mono PCM at the player's rate. Blocks of float frames are read with
 * libsndfile, averaged to one channel and handed to a sink that resamples them if needed, makes
 * bytes of them and writes them to a ReplacingFile. The data length is known only at the end, so a
 * provisional header goes out first and is overwritten after the last sample. The target is
 * replaced by the final commit; an error before it leaves the earlier file as it was.
 */
#include "platform/convert/wave_convert.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/convert/replacing_file.h"
#include "platform/convert/wave_info.h"

namespace platform::convert {

namespace basic = platform::basic;

namespace {

// Also the basis for the size of the sink's output buffer, so reader and sink must go on sharing
// it.
constexpr size_t kBlockFrames = 8192;
constexpr uint32_t kHeaderBytes = 44;

// Writes the low byte first whatever the machine's own order, as WAVE requires; put32 does the
// same.
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

std::array<uint8_t, kHeaderBytes> player_header(uint32_t data_bytes) {
    std::array<uint8_t, kHeaderBytes> h{};
    std::copy_n("RIFF", 4, h.begin());
    // The RIFF size counts everything after its first 8 bytes, the pad byte included. For 5 data
    // bytes it is 36 + 5 + 1 = 42, and the file is 50 bytes long.
    put32(&h[4], 36 + data_bytes + (data_bytes & 1));
    std::copy_n("WAVEfmt ", 8, h.begin() + 8);
    put32(&h[16], 16);
    put16(&h[20], 1);  // PCM
    put16(&h[22], 1);  // mono
    put32(&h[24], kPlayerRate);
    put32(&h[28], kPlayerRate);  // bytes a second
    put16(&h[32], 1);            // block align
    put16(&h[34], 8);            // bits
    std::copy_n("data", 4, h.begin() + 36);
    // The data size leaves out the pad byte, unlike the RIFF size above.
    put32(&h[40], data_bytes);
    return h;
}

// Maps -1..1 to 0..255 with silence at 128: 0.25 gives 160 and -1 gives 0. Full scale 1.0 would
// give 256 and wrap to 0 in a byte, hence the clamp.
uint8_t to_unsigned8(float x) {
    const long v = std::lrint(static_cast<double>(x) * 128.0) + 128;
    return static_cast<uint8_t>(std::clamp<long>(v, 0, 255));
}

// Turns mono float blocks into 8-bit bytes at the player's rate and writes them.
class PlayerRateSink {
public:
    PlayerRateSink(ReplacingFile& out, int rate) : out_(out) {
        // Without a resampler, put() passes the samples straight on, so sound already at this rate
        // is not filtered.
        if (rate == kPlayerRate) return;
        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        resampler_.reset(soxr_create(rate, kPlayerRate, 1, &error, &io, &quality, nullptr));
        if (error || !resampler_) basic::raise(basic::err::InternalError, std::string("Resampler: ") + (error ? error : "failed"));
        // What one block gives at the player's rate, and some for the resampler's rounding.
        resampled_.resize(kBlockFrames * kPlayerRate / static_cast<size_t>(rate) + 64);
    }

    // Feeds one block, or with no frames drains the resampler. soxr may take only part of the
    // input or fill the output buffer, so the loop goes on from where it stopped.
    void put(const float* mono, size_t frames) {
        if (!resampler_) return emit(mono, frames);
        size_t done_in = 0;
        while (done_in < frames || frames == 0) {
            size_t used = 0, made = 0;
            // A null input tells soxr that the sound has ended and that it should give out what it
            // still holds.
            const float* in = mono ? mono + done_in : nullptr;
            if (soxr_error_t e = soxr_process(resampler_.get(), in, frames - done_in, &used, resampled_.data(),
                                              resampled_.size(), &made))
                basic::raise(basic::err::InternalError, std::string("Resampler: ") + e);
            emit(resampled_.data(), made);
            done_in += used;
            if (made == 0 && (frames == 0 || used == 0)) break;  // flushed, or nothing moves
        }
    }
    // Call once after the last block and before bytes() is read; otherwise the tail held in the
    // resampler is missing from the file and from the count.
    void finish() {
        if (resampler_) put(nullptr, 0);
    }
    uint64_t bytes() const { return bytes_; }

private:
    void emit(const float* x, size_t n) {
        bytes_out_.resize(n);
        for (size_t i = 0; i < n; ++i) bytes_out_[i] = to_unsigned8(x[i]);
        out_.write(bytes_out_.data(), n);
        // Counts sound bytes only, neither header nor pad, which is what the data chunk's size
        // needs.
        bytes_ += n;
    }

    struct SoxrDelete {
        void operator()(soxr_t s) const { soxr_delete(s); }
    };
    // Not owned: the file must outlive the sink.
    ReplacingFile& out_;
    std::unique_ptr<std::remove_pointer_t<soxr_t>, SoxrDelete> resampler_;
    std::vector<float> resampled_;
    std::vector<uint8_t> bytes_out_;
    uint64_t bytes_ = 0;
};

}  // namespace

void convert_to_player_format(const std::filesystem::path& source, const std::filesystem::path& target) {
    // Comes before the target is touched, so a refused source leaves no partial file.
    const WaveInfo info = read_wave_info(source);  // refuses what is not WAVE sound
    SF_INFO sf{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> in(sf_open(source.c_str(), SFM_READ, &sf), sf_close);
    if (!in) basic::raise(kBadSoundFile, sf_strerror(nullptr));
    if (sf.channels < 1 || sf.samplerate < 1) basic::raise(kBadSoundFile, "No sound in the file");
    // The rates a wave device plays; a file outside them is damaged or nothing this player can use.
    if (sf.samplerate < kLowestRate || sf.samplerate > kHighestRate)
        basic::raise(kBadSoundFile, "A rate of " + std::to_string(sf.samplerate) + " Hz cannot be played (" +
                                        std::to_string(kLowestRate) + " to " + std::to_string(kHighestRate) + " Hz)");
    (void)info;

    ReplacingFile out(target);
    const auto provisional = player_header(0);
    // Holds the place of the 44 header bytes so that the samples land right behind them.
    out.write(provisional.data(), provisional.size());
    PlayerRateSink sink(out, sf.samplerate);

    const size_t channels = static_cast<size_t>(sf.channels);
    std::vector<float> frames(kBlockFrames * channels);
    std::vector<float> mono(kBlockFrames);
    while (true) {
        const sf_count_t got = sf_readf_float(in.get(), frames.data(), static_cast<sf_count_t>(kBlockFrames));
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got; ++f) {
            double sum = 0;
            for (size_t c = 0; c < channels; ++c) sum += frames[static_cast<size_t>(f) * channels + c];
            // The mean rather than the sum keeps the result within range: 0.5 and 0 give 0.25.
            mono[static_cast<size_t>(f)] = static_cast<float>(sum / static_cast<double>(channels));
        }
        sink.put(mono.data(), static_cast<size_t>(got));
    }
    // A decoding error ends the loop just as the end of the file does. Raising here drops the
    // uncommitted output, so a cut-off recording does not replace the target.
    if (sf_error(in.get()) != SF_ERR_NO_ERROR) basic::raise(kBadSoundFile, sf_strerror(in.get()));
    sink.finish();

    const uint64_t data = sink.bytes();
    // WAVE sizes have 32 bits; the margin for the header also keeps the RIFF size from
    // overflowing.
    if (data > 0xFFFFFFFFull - kHeaderBytes) basic::raise(basic::err::Overflow, "Recording too long to convert");
    if (data & 1) {
        // The chunk's pad byte; silence, because the player reads the file's bytes raw.
        const uint8_t pad = 128;
        out.write(&pad, 1);
    }
    const auto header = player_header(static_cast<uint32_t>(data));
    // The final header has the same 44 bytes as the provisional one, so it overwrites that and no
    // sample.
    out.seek(0);
    out.write(header.data(), header.size());
    out.commit();
}

}  // namespace platform::convert

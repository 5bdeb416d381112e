/*
 * Runs the simulated sound card and the null one on a fake event loop, so seconds of sound pass
 * without waiting. Blocks are prepared and queued on an open device, the clock is advanced, and
 * recorder clients log what comes back through the loop. Captured bytes are compared with those of
 * a second, identical source rendered directly. A reset hands back the blocks still held, but the
 * clients hear of them only when the loop runs again, and close is refused while the device holds
 * blocks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/audio/null/null_audio.h"
#include "platform/audio/riff_writer.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/ui/fake_event_loop.h"
#include "temp_dir.h"

namespace platform::audio {
namespace {

using sim::ScriptStep;
using Kind = ScriptStep::Kind;

// Each call builds a new source from the same steps. The tests compare a capture with a fresh one,
// so rendering from the start must give the same samples every time.
std::shared_ptr<sim::ScriptedSource> script() {
    return std::make_shared<sim::ScriptedSource>(
        11025, std::vector<ScriptStep>{{Kind::NoiseFloor, 300, 0.01, 0}, {Kind::Speech, 2000, 0.5, 150}},
        std::vector<ScriptStep>{{Kind::Tone, 700, 0.3, 440}, {Kind::Silence, 500, 0, 0}});
}

// Rendering moves the source on, so pass a fresh one to get the line from its beginning. A frame
// is two 16-bit samples, 4 bytes, copied in the host's byte order.
std::vector<uint8_t> render_bytes(sim::SimSource& src, size_t frames) {
    std::vector<int16_t> lr(frames * 2);
    src.render(lr.data(), frames);
    std::vector<uint8_t> out(frames * 4);
    std::memcpy(out.data(), lr.data(), out.size());
    return out;
}

// The header points into the block's own vector, so a copied Block would still point at the
// original's bytes. Tests that keep many hold them by unique_ptr, which also keeps header
// addresses stable while the list grows.
struct Block {
    std::vector<uint8_t> data;
    WaveHeader header;
    explicit Block(uint32_t size) : data(size) {
        header.data = data.data();
        header.buffer_length = size;
    }
};

// Records each returned block; optionally gives it straight back.
struct InRecorder : WaveInClient {
    WaveInDevice* device = nullptr;
    bool requeue = false;
    std::vector<WaveHeader*> order;
    std::vector<uint32_t> sizes;
    std::vector<uint8_t> bytes;
    void on_wim_data(WaveHeader& h) override {
        order.push_back(&h);
        sizes.push_back(h.bytes_recorded);
        bytes.insert(bytes.end(), h.data, h.data + h.bytes_recorded);
        // The bytes are copied out above first, because once queued again the block belongs to the
        // device, which may refill it. Set device before turning this on.
        if (requeue) {
            device->prepare(h);
            device->add_buffer(h);
        }
    }
};

struct OutRecorder : WaveOutClient {
    std::vector<WaveHeader*> order;
    void on_wom_done(WaveHeader& h) override { order.push_back(&h); }
};

// The card is built on the loop, so the loop is declared first and outlives it.
class SimAudio : public ::testing::Test {
protected:
    ui::FakeEventLoop loop;
    sim::SimAudioSystem card{loop};
    const WaveFormat stereo16 = WaveFormat::pcm(11025, 16, 2);
};

TEST_F(SimAudio, CaptureDeliversTheSourceInOrder) {
    card.set_source(script());
    auto in = card.make_wave_in();
    InRecorder rec;
    rec.device = in.get();
    rec.requeue = true;
    ASSERT_EQ(in->open(stereo16, &rec), wr::Ok);
    std::vector<std::unique_ptr<Block>> blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.push_back(std::make_unique<Block>(4402));  // not a whole number of frames
        ASSERT_EQ(in->prepare(blocks.back()->header), wr::Ok);
        ASSERT_EQ(in->add_buffer(blocks.back()->header), wr::Ok);
    }
    ASSERT_EQ(in->start(), wr::Ok);
    loop.advance(2000);
    // 2 s are 22050 frames; blocks hold 1100 frames, so 20 full blocks are back.
    ASSERT_EQ(rec.order.size(), 20u);
    EXPECT_EQ(rec.order[0], &blocks[0]->header);
    // Four blocks go round in turn, so the sixth return, index 5, is block 5 % 4 = 1.
    EXPECT_EQ(rec.order[5], &blocks[1]->header);
    EXPECT_EQ(rec.sizes, std::vector<uint32_t>(20, 4400));
    auto fresh = script();
    // 20 blocks of 1100 frames make 22000; equal bytes mean that nothing was dropped, repeated or
    // reordered between blocks.
    EXPECT_EQ(rec.bytes, render_bytes(*fresh, 22000));

    // Turned off before the reset, or each returned block would be queued again and close would be
    // refused.
    rec.requeue = false;
    ASSERT_EQ(in->reset(), wr::Ok);
    loop.run_pending();
    ASSERT_EQ(rec.order.size(), 24u);
    // 22050 - 22000 = 50 frames had reached the head block, and 50 * 4 = 200 bytes. The blocks
    // behind it come back empty.
    EXPECT_EQ(rec.sizes[20], 200u);  // the partly filled head comes back first
    EXPECT_EQ(rec.sizes[21], 0u);
    EXPECT_EQ(in->close(), wr::Ok);
}

TEST_F(SimAudio, CloseRefusedWhileBlocksHeldAndPendingAnnouncementsCancelled) {
    auto in = card.make_wave_in();
    InRecorder rec;
    ASSERT_EQ(in->open(stereo16, &rec), wr::Ok);
    Block a(400), b(400);
    for (Block* x : {&a, &b}) {
        in->prepare(x->header);
        ASSERT_EQ(in->add_buffer(x->header), wr::Ok);
    }
    EXPECT_EQ(in->unprepare(a.header), wr::StillPlaying);
    EXPECT_EQ(in->close(), wr::StillPlaying);
    ASSERT_EQ(in->reset(), wr::Ok);
    // Takes the returned blocks directly instead of waiting for the loop. The device then holds
    // none, so close succeeds, and running the loop afterwards must not call the client about
    // them.
    const auto taken = in->take_returned();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], &a.header);
    EXPECT_EQ(taken[1], &b.header);
    EXPECT_EQ(in->close(), wr::Ok);
    loop.run_pending();
    EXPECT_TRUE(rec.order.empty());
    // Adding an unprepared block is refused.
    ASSERT_EQ(in->open(stereo16, &rec), wr::Ok);
    // Clearing the flags removes the mark that prepare left on the header.
    a.header.flags = 0;
    EXPECT_EQ(in->add_buffer(a.header), wr::Unprepared);
}

TEST_F(SimAudio, InjectedCaptureFaults) {
    auto in = card.make_wave_in();
    InRecorder rec;
    rec.device = in.get();
    card.faults().refuse_open_in = true;
    EXPECT_EQ(in->open(stereo16, &rec), wr::Allocated);
    card.faults().refuse_open_in = false;
    EXPECT_EQ(in->open(WaveFormat::pcm(11025, 12, 2), &rec), wr::BadFormat);
    ASSERT_EQ(in->open(stereo16, &rec), wr::Ok);

    card.faults().fail_start_in = true;
    // A failed start leaves the device open, so the start further down works without opening it
    // again.
    EXPECT_EQ(in->start(), wr::Error);
    card.faults().fail_start_in = false;

    // Counted from zero: adds 0 and 1 are accepted and the third is refused.
    card.faults().refuse_add_buffer_from = 2;
    card.faults().short_block_index = 0;
    card.faults().short_block_bytes = 102;
    Block a(400), b(400), c(400);
    for (Block* x : {&a, &b}) {
        in->prepare(x->header);
        ASSERT_EQ(in->add_buffer(x->header), wr::Ok);
    }
    in->prepare(c.header);
    EXPECT_EQ(in->add_buffer(c.header), wr::NoMemory);
    ASSERT_EQ(in->start(), wr::Ok);
    loop.advance(100);
    ASSERT_EQ(rec.order.size(), 2u);
    // The injected 102 bytes are cut down to 25 whole frames of 4 bytes.
    EXPECT_EQ(a.header.bytes_recorded, 100u);  // whole frames only
    EXPECT_EQ(b.header.bytes_recorded, 400u);
}

// Whether `got` is the line `line` with each lost stretch cut out where it was lost.
::testing::AssertionResult is_line_with_gaps(const std::vector<uint8_t>& got, const std::vector<uint8_t>& line,
                                             const std::vector<LostSound>& lost) {
    std::vector<uint8_t> expected;
    uint64_t from = 0, skipped = 0;
    for (const LostSound& gap : lost) {
        // A gap's at_frame counts captured frames, so the frames lost earlier are added to find
        // its place in the line. With a first gap at frame 2200 of 8800 frames, copying stops at
        // byte 8800 and resumes at (2200 + 8800) * 4 = 44000.
        const uint64_t to = (gap.at_frame + skipped) * 4;
        // The second test also rejects gaps that are out of order, since the list must run forward
        // through the capture.
        if (to > line.size() || to < from) return ::testing::AssertionFailure() << "a gap lies outside the line";
        expected.insert(expected.end(), line.begin() + static_cast<long>(from), line.begin() + static_cast<long>(to));
        skipped += gap.frames;
        from = (gap.at_frame + skipped) * 4;
    }
    // What follows the last gap must still fit in the line. The first comparison comes first
    // because the unsigned subtraction after it would wrap. The line itself may be longer than the
    // capture.
    if (got.size() < expected.size() || got.size() - expected.size() + from > line.size())
        return ::testing::AssertionFailure() << "the capture is longer than the line less its gaps";
    expected.insert(expected.end(), line.begin() + static_cast<long>(from),
                    line.begin() + static_cast<long>(from + got.size() - expected.size()));
    if (got != expected) return ::testing::AssertionFailure() << "the capture is not the line less its gaps";
    return ::testing::AssertionSuccess();
}

// Frames that find no free block are lost, and counted as one stretch however many reads it
// spans: told once frames reach a block again (or at a stop), where it belongs in the capture.
TEST_F(SimAudio, FramesNoBlockCouldTakeAreCountedWhereTheyWereLost) {
    card.set_source(script());
    auto in = card.make_wave_in();
    InRecorder rec;
    rec.device = in.get();
    ASSERT_EQ(in->open(stereo16, &rec), wr::Ok);
    // Each block holds 1100 frames, so the two are full after about 0.2 s.
    Block a(4400), b(4400);
    for (Block* x : {&a, &b}) {
        in->prepare(x->header);
        ASSERT_EQ(in->add_buffer(x->header), wr::Ok);
    }
    ASSERT_EQ(in->start(), wr::Ok);
    loop.advance(1000);  // about 11025 frames: 2200 go to the blocks, the rest find none
    ASSERT_EQ(rec.order.size(), 2u);
    EXPECT_TRUE(in->take_lost().empty()) << "told while the stretch goes on";
    // From here blocks are queued again as they return, so frames reach a block and the open
    // stretch can end.
    rec.requeue = true;
    for (Block* x : {&a, &b}) {
        in->prepare(x->header);
        ASSERT_EQ(in->add_buffer(x->header), wr::Ok);
    }
    loop.advance(500);
    std::vector<LostSound> lost = in->take_lost();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].at_frame, 2200u);
    EXPECT_EQ(lost[0].rate, 11025u);
    EXPECT_NEAR(lost[0].seconds(), 1.0 - 0.2, 0.02);
    EXPECT_TRUE(in->take_lost().empty()) << "told twice";
    // A stretch still going on at a stop is told by the stop.
    rec.requeue = false;
    // With requeueing off, the queued blocks fill within about 0.2 s, and the rest of this second
    // is lost up to the reset.
    loop.advance(1000);
    ASSERT_EQ(in->reset(), wr::Ok);
    loop.run_pending();
    const std::vector<LostSound> at_stop = in->take_lost();
    ASSERT_EQ(at_stop.size(), 1u);
    lost.push_back(at_stop[0]);
    auto fresh = script();
    // The clock ran for 1 + 0.5 + 1 = 2.5 s, so that many seconds of line are rendered. The gaps
    // were appended in the order they happened, as the check needs.
    EXPECT_TRUE(is_line_with_gaps(rec.bytes, render_bytes(*fresh, 2 * 11025 + 11025 / 2), lost));
    EXPECT_EQ(in->close(), wr::Ok);
}

// A stall: the card delivers nothing for a while, then at once what it held of it. Eight
// blocks of half a second take four seconds of it; what the card could not hold, and what no
// block could take, is counted, each where it was lost, and together they are what the
// capture lacks.
TEST_F(SimAudio, AStallLosesWhatNeitherTheCardNorTheBlocksHoldAndCountsIt) {
    struct Case {
        // A holds_ms of -1 puts no limit on what the card keeps during the stall.
        int64_t stall_ms, holds_ms;
        double device_lost_s, blocks_lost_s;
    };
    // In the last case the card keeps 5 of 10 s and so loses 5; the blocks take about 4 of those
    // 5, and 1 is lost for want of a block.
    for (const Case c : {Case{3000, -1, 0, 0}, Case{6000, -1, 0, 2.0}, Case{6000, 3000, 3.0, 0},
                         Case{10000, 5000, 5.0, 1.0}}) {
        SCOPED_TRACE(std::to_string(c.stall_ms) + " ms held " + std::to_string(c.holds_ms));
        card.set_source(script());
        // Relative to now, because the loop's clock runs on from one case to the next.
        card.faults().stall_in_at_ms = loop.now_ms() + 1000;
        card.faults().stall_in_ms = c.stall_ms;
        card.faults().stall_holds_ms = c.holds_ms;
        auto in = card.make_wave_in();
        InRecorder rec;
        rec.device = in.get();
        rec.requeue = true;
        ASSERT_EQ(in->open(stereo16, &rec), wr::Ok);
        std::vector<std::unique_ptr<Block>> blocks;
        for (int i = 0; i < 8; ++i) {
            // 22000 bytes are 5500 frames, just under half a second.
            blocks.push_back(std::make_unique<Block>(22000));
            in->prepare(blocks.back()->header);
            ASSERT_EQ(in->add_buffer(blocks.back()->header), wr::Ok);
        }
        const int64_t t0 = loop.now_ms();
        ASSERT_EQ(in->start(), wr::Ok);
        loop.advance(1000 + c.stall_ms + 3000);
        rec.requeue = false;
        ASSERT_EQ(in->reset(), wr::Ok);
        loop.run_pending();
        const std::vector<LostSound> lost = in->take_lost();
        double device = 0, blocks_lost = 0, total = 0;
        for (const LostSound& l : lost) total += l.seconds();
        // When the card's hold is limited, the first stretch is taken as the card's loss and the
        // remainder as the blocks'. Without a limit, all loss is the blocks'.
        if (c.holds_ms >= 0 && !lost.empty()) device = lost.front().seconds();
        blocks_lost = total - device;
        EXPECT_NEAR(device, c.device_lost_s, 0.02);
        EXPECT_NEAR(blocks_lost, c.blocks_lost_s, 0.52);  // the head block was partly full
        const double line_s = static_cast<double>(loop.now_ms() - t0) / 1000;
        // At 44100 bytes a second, the captured time plus the lost time must equal the time that
        // passed, so no frame goes missing uncounted.
        EXPECT_NEAR(static_cast<double>(rec.bytes.size()) / 44100 + total, line_s, 0.001);
        auto fresh = script();
        // One extra second is rendered, so rounding cannot leave the line shorter than the
        // capture.
        EXPECT_TRUE(is_line_with_gaps(rec.bytes, render_bytes(*fresh, static_cast<size_t>(line_s * 11025) + 11025), lost));
        EXPECT_EQ(in->close(), wr::Ok);
    }
    card.faults() = {};
}

TEST_F(SimAudio, PlaybackPacedWithPositionInEachUnit) {
    auto out = card.make_wave_out();
    OutRecorder rec;
    const WaveFormat mono8 = WaveFormat::pcm(4410, 8, 1);
    ASSERT_EQ(out->open(mono8, &rec), wr::Ok);
    // At 4410 Hz and one byte a frame, 441 bytes last exactly 100 ms.
    Block a(441), b(441);
    // A ramp in one block and a constant in the other, so bytes played from the wrong block would
    // differ.
    for (int i = 0; i < 441; ++i) a.data[i] = static_cast<uint8_t>(i), b.data[i] = 7;
    for (Block* x : {&a, &b}) {
        ASSERT_EQ(out->prepare(x->header), wr::Ok);
        ASSERT_EQ(out->write(x->header), wr::Ok);
    }
    loop.advance(100);
    ASSERT_EQ(rec.order.size(), 1u);
    EXPECT_EQ(rec.order[0], &a.header);
    EXPECT_EQ(card.playback().played, a.data);

    loop.advance(50);
    WaveTime t;
    struct Case {
        WaveTime::Unit unit;
        uint32_t value;
    };
    // 150 ms at 4410 Hz is 661.5 frames, so 661 are counted. Bytes equal samples in 8-bit mono,
    // and the time comes from the whole frames: 661 * 1000 / 4410 = 149, not 150.
    for (Case c : {Case{WaveTime::Unit::Bytes, 661}, Case{WaveTime::Unit::Samples, 661},
                   Case{WaveTime::Unit::Ms, 149}}) {
        card.playback().position_unit = c.unit;
        ASSERT_EQ(out->position(t), wr::Ok);
        // The card picks the unit it answers in, so a caller must read t.unit before using the
        // value.
        EXPECT_EQ(t.unit, c.unit);
        EXPECT_EQ(t.value, c.value);
    }

    // The second block had only 50 ms left, so its absence after 500 ms shows that the pause holds
    // it.
    out->pause();
    loop.advance(500);
    EXPECT_EQ(rec.order.size(), 1u);
    out->restart();
    // Reset hands back the partly played block as done and sets the position to zero.
    ASSERT_EQ(out->reset(), wr::Ok);
    loop.run_pending();
    ASSERT_EQ(rec.order.size(), 2u);
    card.playback().position_unit = WaveTime::Unit::Bytes;
    out->position(t);
    EXPECT_EQ(t.value, 0u);
    EXPECT_EQ(out->close(), wr::Ok);
}

TEST_F(SimAudio, PlaybackVolumePitchAndFaults) {
    auto out = card.make_wave_out();
    OutRecorder rec;
    uint32_t v = 0;
    // The volume cannot be set before the device is open.
    EXPECT_EQ(out->set_volume(1), wr::InvalidHandle);
    ASSERT_EQ(out->open(stereo16, &rec), wr::Ok);
    // The two 16-bit halves differ, so swapping them or losing one would show on reading back.
    EXPECT_EQ(out->set_volume(0x8000FFFF), wr::Ok);
    EXPECT_EQ(out->get_volume(v), wr::Ok);
    EXPECT_EQ(v, 0x8000FFFFu);
    card.playback().caps.pitch = false;
    EXPECT_EQ(out->set_pitch(0x18000), wr::NotSupported);
    card.faults().fail_prepare_out = true;
    Block a(400);
    EXPECT_EQ(out->prepare(a.header), wr::NoMemory);
    card.faults().fail_prepare_out = false;
    card.faults().refuse_write_from = 0;
    ASSERT_EQ(out->prepare(a.header), wr::Ok);
    EXPECT_EQ(out->write(a.header), wr::NoMemory);
    // Closing works because the refused block was not left queued in the device.
    EXPECT_EQ(out->close(), wr::Ok);
    card.faults().refuse_open_out = true;
    EXPECT_EQ(out->open(stereo16, &rec), wr::Allocated);
}

TEST(WaveFileSource, LoopsOrFallsSilent) {
    test::TempDir dir;
    const std::string path = dir.file("m.wav");
    {
        // The scope ends the writer before a source opens the file.
        RiffWriter w(RecordFile::create(path));
        w.create_chunk("RIFF", 0, "WAVE");
        w.create_chunk("fmt ", 18);
        const auto f = WaveFormat::pcm(11025, 16, 1).to_bytes();
        w.write(f.data(), f.size());
        w.ascend();
        w.create_chunk("data", 0);
        const int16_t s[3] = {100, -200, 300};
        w.write(s, sizeof s);
        w.ascend();
        w.ascend();
    }
    for (bool loop : {true, false}) {
        sim::WaveFileSource src(path, loop);
        ASSERT_TRUE(src.ok());
        int16_t lr[10];
        src.render(lr, 5);
        // The file holds three frames and five are asked for: looping continues with 100, -200,
        // and otherwise zeros follow. Each mono sample goes to both output channels.
        const int16_t third = loop ? 100 : 0;
        const int16_t expect[10] = {100, 100, -200, -200, 300, 300, third, third, loop ? int16_t(-200) : int16_t(0),
                                    loop ? int16_t(-200) : int16_t(0)};
        EXPECT_EQ(std::vector<int16_t>(lr, lr + 10), std::vector<int16_t>(expect, expect + 10)) << loop;
    }
    EXPECT_FALSE(sim::WaveFileSource(dir.file("none.wav"), false).ok());
}

// Playback needs only a run of the loop, with no time passing. Capture returns nothing however far
// the clock moves, so a client gets its block back only through reset.
TEST(NullAudio, PlaybackFinishesAtOnceCaptureOnlyOnReset) {
    ui::FakeEventLoop loop;
    null::NullAudioSystem card(loop);
    auto out = card.make_wave_out();
    OutRecorder orec;
    ASSERT_EQ(out->open(WaveFormat::pcm(11025, 8, 1), &orec), wr::Ok);
    Block a(100);
    out->prepare(a.header);
    ASSERT_EQ(out->write(a.header), wr::Ok);
    loop.run_pending();
    EXPECT_EQ(orec.order.size(), 1u);

    auto in = card.make_wave_in();
    InRecorder irec;
    ASSERT_EQ(in->open(WaveFormat::pcm(11025, 8, 1), &irec), wr::Ok);
    Block b(100);
    in->prepare(b.header);
    in->add_buffer(b.header);
    in->start();
    loop.advance(5000);
    EXPECT_TRUE(irec.order.empty());
    in->reset();
    loop.run_pending();
    EXPECT_EQ(irec.order.size(), 1u);
}

}  // namespace
}  // namespace platform::audio

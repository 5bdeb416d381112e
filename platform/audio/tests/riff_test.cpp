/*
 * Writes small files into a temporary folder and reads them back to check what landed on disk.
 * Chunk sizes are compared at fixed offsets in the raw bytes, so a mistake shared by RiffWriter
 * and RiffReader would still show; the reader then walks one of the same files. Chunks nest, so
 * the tests ascend once per open chunk, innermost first, before they close the writer. The
 * RecordFile tests cover running out of space and a path that cannot be created.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/record_file.h"
#include "platform/audio/riff_reader.h"
#include "platform/audio/riff_writer.h"
#include "platform/audio/wave_format.h"
#include "temp_dir.h"

namespace platform::audio {
namespace {

// A file that cannot be opened gives an empty vector, which the size checks at the call sites then
// catch.
std::vector<uint8_t> slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Does no bounds check, so assert the size first. The top byte is cast before its shift because a
// promoted int could not hold a value of 0x80 or more there.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(WaveFormat, EighteenBytesRoundTrip) {
    const WaveFormat f = WaveFormat::pcm(11025, 16, 2);
    // 16-bit stereo takes 2 * 2 = 4 bytes a frame, and 11025 * 4 = 44100 bytes a second.
    EXPECT_EQ(f.block_align, 4);
    EXPECT_EQ(f.avg_bytes_per_sec, 44100u);
    const auto bytes = f.to_bytes();
    EXPECT_EQ(WaveFormat::from_bytes(bytes.data()), f);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[2], 2);
}

// Opens a WAVE file's chunks up to its data chunk: 8000 Hz, 8-bit mono.
void begin_wave_8k_mono(RiffWriter& w) {
    ASSERT_TRUE(w.create_chunk("RIFF", 0, "WAVE"));
    ASSERT_TRUE(w.create_chunk("fmt ", 18));
    const auto fmt = WaveFormat::pcm(8000, 8, 1).to_bytes();
    ASSERT_TRUE(w.write(fmt.data(), fmt.size()));
    ASSERT_TRUE(w.ascend());
    // The 18 declared here matches none of the 5, 10 or 15 bytes the tests write, so a correct
    // size on disk must come from the writer's own patching.
    ASSERT_TRUE(w.create_chunk("data", 18));
}

// Nested chunks get their real sizes on ascent; an odd chunk is padded and
// the pad counts in the parent only. The reader finds the chunks again.
TEST(Riff, WriterSizesAndPadReadBack) {
    test::TempDir dir;
    const std::string path = dir.file("odd.wav");
    {
        RiffWriter w(RecordFile::create(path));
        begin_wave_8k_mono(w);
        const uint8_t samples[5] = {1, 2, 3, 4, 5};
        ASSERT_TRUE(w.write(samples, 5));
        ASSERT_TRUE(w.ascend());
        ASSERT_TRUE(w.ascend());
        ASSERT_TRUE(w.close());
    }
    const auto b = slurp(path);
    // 46 is 12 bytes of RIFF header and form, 8 + 18 for fmt and 8 for the data header; five
    // samples and one pad byte follow.
    ASSERT_EQ(b.size(), 46u + 5 + 1);
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(le32(b, 16), 18u);
    EXPECT_EQ(le32(b, 42), 5u);
    EXPECT_EQ(b[51], 0);

    RiffReader r;
    ASSERT_TRUE(r.open(path));
    RiffChunk riff, fmt, data;
    ASSERT_TRUE(r.descend(riff));
    EXPECT_STREQ(riff.id, "RIFF");
    EXPECT_STREQ(riff.form, "WAVE");
    ASSERT_TRUE(r.find_chunk("fmt ", riff, fmt));
    uint8_t raw[18];
    ASSERT_EQ(r.read(raw, 18), 18u);
    EXPECT_EQ(WaveFormat::from_bytes(raw), WaveFormat::pcm(8000, 8, 1));
    ASSERT_TRUE(r.ascend(fmt));
    ASSERT_TRUE(r.find_chunk("data", riff, data));
    EXPECT_EQ(data.size, 5u);
    EXPECT_EQ(data.data_offset, 46u);
    RiffChunk missing;
    EXPECT_FALSE(r.find_chunk("LIST", riff, missing));
}

// The sizes so far, written while the chunks stay open, are what a reader of the file as it
// stands needs; writing goes on after them, and the ascent still pads and closes as usual.
TEST(Riff, SizesSoFarKeepAnOpenFileReadable) {
    test::TempDir dir;
    const std::string path = dir.file("open.wav");
    RiffWriter w(RecordFile::create(path));
    begin_wave_8k_mono(w);
    const uint8_t samples[5] = {1, 2, 3, 4, 5};
    for (uint32_t written = 5; written <= 10; written += 5) {
        ASSERT_TRUE(w.write(samples, 5));
        ASSERT_TRUE(w.write_sizes_so_far());
        // Read through a second stream while the writer is still open, so the patched sizes must
        // already have reached the file.
        const auto b = slurp(path);
        ASSERT_EQ(b.size(), 46u + written);
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(le32(b, 16), 18u);
        EXPECT_EQ(le32(b, 42), written);
        // Patching the headers must put the write position back at the end, or the next samples
        // would overwrite them.
        EXPECT_EQ(w.position(), b.size());
    }
    ASSERT_TRUE(w.write(samples, 5));
    ASSERT_TRUE(w.ascend());
    ASSERT_TRUE(w.ascend());
    ASSERT_TRUE(w.close());
    const auto b = slurp(path);
    ASSERT_EQ(b.size(), 46u + 15 + 1);
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(le32(b, 42), 15u);
}

TEST(Riff, RestoreDropsWhatFollows) {
    test::TempDir dir;
    const std::string path = dir.file("r.wav");
    RiffWriter w(RecordFile::create(path));
    ASSERT_TRUE(w.create_chunk("data", 0));
    const uint8_t a[4] = {1, 2, 3, 4};
    ASSERT_TRUE(w.write(a, 4));
    // The position is a file offset, here 8 header bytes + 4 = 12, which is also the final length
    // once the 3 later bytes are dropped.
    const uint64_t good = w.position();
    ASSERT_TRUE(w.write(a, 3));
    ASSERT_TRUE(w.restore(good));
    ASSERT_TRUE(w.ascend());
    ASSERT_TRUE(w.close());
    const auto b = slurp(path);
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(le32(b, 4), 4u);
}

TEST(RecordFile, DiskBudgetWritesWhatFitsThenFails) {
    test::TempDir dir;
    auto disk = std::make_shared<DiskBudget>();
    disk->free_bytes = 10;
    auto f = RecordFile::create(dir.file("full.bin"), disk);
    ASSERT_TRUE(f);
    const uint8_t bytes[8] = {};
    EXPECT_TRUE(f->write(bytes, 8));
    // Only 2 of the 10 bytes are left, so two are written before the call fails and the file ends
    // at 10.
    EXPECT_FALSE(f->write(bytes, 8));
    EXPECT_EQ(f->size(), 10u);
    EXPECT_EQ(disk->free_bytes, 0);
    // Rewriting inside the file needs no space; shrinking gives it back.
    ASSERT_TRUE(f->seek(0));
    EXPECT_TRUE(f->write(bytes, 4));
    ASSERT_TRUE(f->truncate(8));
    EXPECT_EQ(disk->free_bytes, 2);
}

// Missing parent folders are not created; the caller gets a null pointer to test.
TEST(RecordFile, CannotCreateInMissingFolder) {
    test::TempDir dir;
    EXPECT_EQ(RecordFile::create(dir.file("no/such/x.wav")), nullptr);
    EXPECT_EQ(RecordFile::create(""), nullptr);
}

}  // namespace
}  // namespace platform::audio

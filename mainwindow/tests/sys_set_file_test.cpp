/*
 * Checks the settings record TVX.INI in both directions: what sys_set_bytes encodes, and what
 * read_sys_set makes of files written byte by byte into a temporary directory. Numbers are two
 * bytes, low byte first, and each reserved string takes a two-byte length followed by its text, so
 * VornOn sits at byte 20 only while those strings are empty. A read reports Missing, Damaged or
 * Read, and the record is compared by encoding it again.
 */
#include "mainwindow/sys_set_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/tests/temp_dir.h"
#include "platform/records/file_replace.h"

namespace mainwindow {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(SysSetFileTest, TheDefaultRecordIs24ZeroBytesAndVornOnSetsBytes20And21) {
    EXPECT_EQ(sys_set_bytes({}), Bytes(24, 0));
    programstate::SysSetRecord r;
    r.VornOn = -1;
    Bytes expected(24, 0);
    expected[20] = expected[21] = 0xFF;
    EXPECT_EQ(sys_set_bytes(r), expected);
}

TEST(SysSetFileTest, AStoredFlagOtherThanZeroReadsAsTrueAndIsWrittenBackAsMinusOne) {
    platform::audio::test::TempDir dir("qv_tvxini_flags_");
    struct Case {
        uint8_t lo, hi;
        int16_t read;
    };
    // The whole 16-bit value decides: 0x00, 0x80 is -32768, whose low byte alone would look false,
    // and 0xFF, 0x7F is 32767.
    for (const Case c : {Case{0x00, 0x00, 0}, Case{0xFF, 0xFF, -1}, Case{0x01, 0x00, -1}, Case{0xFE, 0xFF, -1},
                         Case{0xFF, 0x7F, -1}, Case{0x00, 0x80, -1}}) {
        SCOPED_TRACE(testing::Message() << "stored " << int(c.hi) << ":" << int(c.lo));
        Bytes b(24, 0);
        b[0] = 1;  // TestMode and ActorSet are numbers, not flags: kept as they stand
        b[8] = 5;
        b[4] = b[20] = c.lo;
        b[5] = b[21] = c.hi;
        platform::records::replace_file(dir.path() / "TVX.INI", b);
        const SysSetRead r = read_sys_set(dir.path());
        ASSERT_EQ(r.outcome, SysSetRead::Outcome::Read) << r.problem;
        EXPECT_EQ(r.record.RevPolarity, c.read);
        EXPECT_EQ(r.record.VornOn, c.read);
        EXPECT_EQ(r.record.TestMode, 1);
        EXPECT_EQ(r.record.ActorSet, 5);
        const uint8_t flag = c.read ? 0xFF : 0x00;
        // Only the two flags are normalised, so a stored 1 in RevPolarity comes back as 0xFF, 0xFF
        // while bytes 0 and 8 stay the same.
        Bytes written = b;
        written[4] = written[5] = written[20] = written[21] = flag;
        EXPECT_EQ(sys_set_bytes(r.record), written);
    }
}

TEST(SysSetFileTest, ReadsHonourStringLengthsAndTakeOnlyAWholeRecord) {
    platform::audio::test::TempDir dir("qv_tvxini_");
    auto write = [&](const Bytes& b) { platform::records::replace_file(dir.path() / "TVX.INI", b); };

    EXPECT_EQ(read_sys_set(dir.path()).outcome, SysSetRead::Outcome::Missing);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "TVX.INI"));

    // Reserved strings holding text: VornOn lies further on; the next save writes them empty.
    Bytes b = {1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 3, 0, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    // The three letters of "abc" push VornOn from byte 20 to 23 and make the file 27 bytes long;
    // saving drops them, which gives 24 again.
    write(b);
    SysSetRead r = read_sys_set(dir.path());
    ASSERT_EQ(r.outcome, SysSetRead::Outcome::Read) << r.problem;
    EXPECT_EQ(r.record.TestMode, 1);
    EXPECT_EQ(r.record.RevPolarity, -1);
    EXPECT_EQ(r.record.ActorSet, 1);
    EXPECT_EQ(r.record.Reserved2[0], "abc");
    EXPECT_EQ(r.record.VornOn, -1);
    write_sys_set(dir.path(), r.record);
    EXPECT_EQ(platform::records::read_whole_file(dir.path() / "TVX.INI").size(), 24u);

    // Short files and a string length past the end give the zero record.
    for (const Bytes& bad : {Bytes{1, 2, 3}, Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x7F, 'x'}}) {
        // The second file claims a string of 0x7FFF, 32767 bytes, with one byte left. In the
        // first, bytes 1 and 2 would make TestMode 513, and none of that may remain in the record.
        write(bad);
        r = read_sys_set(dir.path());
        EXPECT_EQ(r.outcome, SysSetRead::Outcome::Damaged);
        EXPECT_FALSE(r.problem.empty());
        EXPECT_EQ(sys_set_bytes(r.record), Bytes(24, 0));
    }

    // A longer old file: the record is read from the start and its tail ignored.
    Bytes longer(40, 0);
    longer[0] = 1;
    write(longer);
    EXPECT_EQ(read_sys_set(dir.path()).record.TestMode, 1);
}

}  // namespace
}  // namespace mainwindow

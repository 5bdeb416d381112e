/*
 * Checks the byte layout of the localisation file and how saving and loading behave when something
 * goes wrong. A file is three blocks in a row: 11 header strings, 1001 text records and 21
 * documents, where a string is a two-byte length, low byte first, followed by its bytes. Saving
 * either replaces the file whole or returns a message and leaves the old one. Loading returns a
 * message too, and reports through LocFileReach how many entries it read whole. The tests build
 * their own Ez2Mod tables and work in a temporary folder made afresh for each test.
 */
#include "localisation/loc_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/records/file_replace.h"

namespace localisation {
namespace {

namespace fs = std::filesystem;

class LocFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("loc_file_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Gives fresh, empty tables on each call, separate from the shared ones of ez2_mod(), so tests
    // can compare two sets side by side.
    static std::unique_ptr<Ez2Mod> tables() { return std::make_unique<Ez2Mod>(); }
    static std::vector<uint8_t> read(const fs::path& p) { return platform::records::read_whole_file(p); }
    static void write(const fs::path& p, const std::vector<uint8_t>& bytes) { platform::records::replace_file(p, bytes); }

    // A table with something in every kind of field.
    static std::unique_ptr<Ez2Mod> sample() {
        auto t = tables();
        t->LocHeader[0] = "Header";
        t->LocHeader[10] = "Last";
        LocRecord& r = t->LocTable[33];
        r.OrigText = "Start Test!";
        r.ShownText = "Démarrer";
        r.FontName = "Arial";
        r.FontSizeText = "825";
        // Flags are stored as -1 for true and 0 for false, in two bytes each.
        r.FontBold = -1;
        r.FontItalic = 0;
        r.ControlPath = "FR_K4Vmain.Label11(4)";
        r.PropertyName = "Caption";
        t->LocTable[1000].ShownText = "last text";
        t->RtfTable[20] = {"Doc", "reserved", "{\\rtf1 hello}"};
        return t;
    }

    fs::path dir_;
};

TEST_F(LocFileTest, EmptyTablesMakeTheSmallestFileAndReadBackEmpty) {
    auto t = tables();
    const fs::path p = dir_ / "TVP_LOCAL.loc";
    ASSERT_EQ(save_loc_file(p, *t), "");
    // With no text at all the file is lengths and flags only: 11 * 2 for the header, 1001 * 16 for
    // the records and 21 * 6 for the documents, 16164 bytes together.
    EXPECT_EQ(fs::file_size(p), kEmptyLocFileBytes);

    // The target starts filled, so the load has to overwrite old entries with empty ones and not
    // merely skip them.
    auto back = sample();
    EXPECT_EQ(load_loc_file(p, *back), "");
    EXPECT_EQ(back->LocHeader, t->LocHeader);
    EXPECT_EQ(back->LocTable, t->LocTable);
    EXPECT_EQ(back->RtfTable, t->RtfTable);
}

TEST_F(LocFileTest, RecordFieldsLieInTheirOrderAndWidths) {
    auto t = tables();
    t->LocHeader[0] = "H";
    LocRecord& r = t->LocTable[0];
    r = {"o", "s", "f", "9", -1, 0, "p", "q"};
    t->RtfTable[0] = {"n", "r", "x"};
    const auto bytes = encode_loc_file(*t);

    const std::vector<uint8_t> header = {1, 0, 'H', 0, 0};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    const std::vector<uint8_t> record = {1, 0, 'o', 1, 0, 's', 1, 0, 'f', 1, 0, '9', 0xFF, 0xFF, 0, 0,
                                         1, 0, 'p', 1, 0, 'q'};
    // Record 0 starts at byte 23: 11 header lengths of two bytes plus the single letter "H".
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + 23));
    const std::vector<uint8_t> doc = {1, 0, 'n', 1, 0, 'r', 1, 0, 'x'};
    // An empty record takes 16 bytes, six string lengths and two flags of two bytes each, and 1000
    // of them follow record 0.
    const size_t block3 = 23 + record.size() + 1000 * 16;
    EXPECT_TRUE(std::equal(doc.begin(), doc.end(), bytes.begin() + block3));
    EXPECT_EQ(bytes.size(), block3 + doc.size() + 20 * 6);
}

TEST_F(LocFileTest, ASavedTableLoadsBackWholeAndResavesByteForByte) {
    auto t = sample();
    const fs::path p = dir_ / "a.loc";
    ASSERT_EQ(save_loc_file(p, *t), "");
    const auto first = read(p);
    // The sample's strings hold 98 bytes in the ANSI code page, where "é" is one byte.
    EXPECT_EQ(first.size(), kEmptyLocFileBytes + 98);

    auto back = tables();
    ASSERT_EQ(load_loc_file(p, *back), "");
    EXPECT_EQ(back->LocHeader, t->LocHeader);
    EXPECT_EQ(back->LocTable, t->LocTable);
    EXPECT_EQ(back->RtfTable, t->RtfTable);

    const fs::path p2 = dir_ / "b.loc";
    ASSERT_EQ(save_loc_file(p2, *back), "");
    EXPECT_EQ(read(p2), first);
}

TEST_F(LocFileTest, BytesAfterTheThirdBlockAreIgnored) {
    auto t = sample();
    const fs::path p = dir_ / "a.loc";
    auto bytes = encode_loc_file(*t);
    // The extra bytes claim a string of 7 bytes but hold 3, so a loader that read on past the
    // third block would report damage.
    bytes.insert(bytes.end(), {7, 0, 'g', 'a', 'r'});
    write(p, bytes);
    auto back = tables();
    EXPECT_EQ(load_loc_file(p, *back), "");
    EXPECT_EQ(back->RtfTable, t->RtfTable);
}

TEST_F(LocFileTest, SavingShortTextsOverALongerFileLeavesNoOldTail) {
    const fs::path p = dir_ / "a.loc";
    auto big = sample();
    big->LocTable[500].ShownText = std::string(3000, 'x');
    ASSERT_EQ(save_loc_file(p, *big), "");
    auto small = tables();
    small->LocTable[1].ShownText = "one";
    ASSERT_EQ(save_loc_file(p, *small), "");
    // Only the three bytes of "one" come on top of the empty size; a leftover of the 3000-byte
    // text would make the file longer.
    EXPECT_EQ(fs::file_size(p), kEmptyLocFileBytes + 3);
    auto back = sample();
    ASSERT_EQ(load_loc_file(p, *back), "");
    EXPECT_EQ(back->LocTable, small->LocTable);
    EXPECT_EQ(back->RtfTable, small->RtfTable);
}

TEST_F(LocFileTest, ATextTooLongForItsLengthIsRefusedAndTheOldFileStays) {
    const fs::path p = dir_ / "a.loc";
    auto t = sample();
    ASSERT_EQ(save_loc_file(p, *t), "");
    const auto before = read(p);

    // A two-byte length can express at most 65535, so 65536 is the first size to be refused and
    // 65535, tried below, is the last to pass. The message names the entry, so the user can find
    // the text.
    t->LocTable[700].ShownText = std::string(65536, 'x');
    const std::string failure = save_loc_file(p, *t);
    EXPECT_NE(failure.find("Text 700"), std::string::npos) << failure;
    EXPECT_EQ(read(p), before);

    t->LocTable[700].ShownText = std::string(65535, 'x');
    EXPECT_EQ(save_loc_file(p, *t), "");
    auto back = tables();
    ASSERT_EQ(load_loc_file(p, *back), "");
    EXPECT_EQ(back->LocTable[700].ShownText.size(), 65535u);
}

TEST_F(LocFileTest, ATextTheCodePageCannotHoldIsRefusedAndTheOldFileStays) {
    const fs::path p = dir_ / "a.loc";
    auto t = sample();
    ASSERT_EQ(save_loc_file(p, *t), "");
    const auto before = read(p);
    // The escaped bytes are UTF-8 letters that have no place in code page 1252. The save must fail
    // rather than write substitutes.
    t->LocTable[700].ShownText = "Love \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    const std::string failure = save_loc_file(p, *t);
    EXPECT_NE(failure.find("Text 700"), std::string::npos) << failure;
    EXPECT_NE(failure.find("code page 1252 cannot hold"), std::string::npos) << failure;
    EXPECT_EQ(read(p), before);
}

// The tables are emptied even though no file was opened, so texts of an earlier load cannot
// linger. Only the header survives.
TEST_F(LocFileTest, AMissingFileReportsAndEmptiesTheTablesButKeepsTheHeader) {
    auto t = sample();
    const std::string failure = load_loc_file(dir_ / "none.loc", *t);
    EXPECT_NE(failure.find("File not found"), std::string::npos) << failure;
    EXPECT_EQ(t->LocHeader[0], "Header");
    EXPECT_EQ(t->LocTable, tables()->LocTable);
    EXPECT_EQ(t->RtfTable, tables()->RtfTable);
}

// Cuts a saved sample file at several places; each cut must be reported, keep every entry
// read whole before it, leave the entry it falls in, and all after, empty, and say how far
// the reading got (the built-in texts fill from there).
TEST_F(LocFileTest, AShortOrDamagedFileIsReportedAndNoEntryIsHalfRead) {
    auto t = sample();
    const auto whole = encode_loc_file(*t);
    // Two bytes for each of the 11 lengths, plus 6 for "Header" and 4 for "Last", give 32. Records
    // 0 to 32 are empty, so record 33 starts at 32 + 33 * 16 = 560.
    const size_t header_bytes = 2 * 11 + 6 + 4;
    const size_t text33 = header_bytes + 33 * 16;  // start of record 33

    struct Case {
        const char* name;
        size_t keep;
        bool header_read;
        bool text33_read;
        bool text1000_read;
        LocFileReach reach;
    };
    // The six strings of record 33 hold 11 + 8 + 5 + 3 + 21 + 7 = 55 bytes on top of the 16 of an
    // empty record.
    const size_t text33_bytes = 16 + 55;
    // The last document takes 30 bytes, 6 for lengths and 24 for text, so cutting 20 bytes off the
    // end falls inside it and leaves documents 0 to 19 whole.
    const Case cases[] = {
        {"empty file", 0, false, false, false, {true, false, 0, 0}},
        {"inside the header", 5, false, false, false, {true, false, 0, 0}},
        {"inside text 33", text33 + 10, true, false, false, {true, true, 33, 0}},
        {"inside text 34", text33 + text33_bytes + 5, true, true, false, {true, true, 34, 0}},
        {"inside block 3", whole.size() - 20, true, true, true, {true, true, kLocTextCount, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = dir_ / "cut.loc";
        write(p, std::vector<uint8_t>(whole.begin(), whole.begin() + c.keep));
        auto back = tables();
        // This entry tells whether the header was replaced. A header cut at byte 5, in the middle
        // of its first string, must leave the old one untouched as a whole.
        back->LocHeader[3] = "earlier";
        // The failure names the file by its whole path, for the box that tells it.
        LocFileReach reach;
        const std::string failure = load_loc_file(p, *back, &reach);
        EXPECT_TRUE(failure.starts_with(p.string() + " is short or damaged")) << failure;
        EXPECT_EQ(reach.opened, c.reach.opened);
        EXPECT_EQ(reach.header, c.reach.header);
        EXPECT_EQ(reach.texts, c.reach.texts);
        EXPECT_EQ(reach.documents, c.reach.documents);
        EXPECT_EQ(back->LocHeader[0], c.header_read ? "Header" : "");
        EXPECT_EQ(back->LocHeader[3], c.header_read ? "" : "earlier");
        EXPECT_EQ(back->LocTable[33], c.text33_read ? t->LocTable[33] : LocRecord{});
        EXPECT_EQ(back->LocTable[1000], c.text1000_read ? t->LocTable[1000] : LocRecord{});
        EXPECT_EQ(back->RtfTable[20], RtfRecord{});
    }

    // A length that claims more bytes than remain.
    auto damaged = whole;
    // The first string of record 33 now claims 65535 bytes, far more than the rest of the file
    // holds.
    damaged[text33] = 0xFF;
    damaged[text33 + 1] = 0xFF;
    const fs::path p = dir_ / "damaged.loc";
    write(p, damaged);
    auto back = tables();
    LocFileReach reach;
    EXPECT_NE(load_loc_file(p, *back, &reach), "");
    EXPECT_EQ(back->LocTable[33], LocRecord{});
    EXPECT_EQ(back->LocTable[1000], LocRecord{});
    // The count of texts read whole is also the index of the first one that was not.
    EXPECT_EQ(reach.texts, 33);

    // A whole file reaches every entry; a missing one is not opened at all.
    write(p, whole);
    EXPECT_EQ(load_loc_file(p, *back, &reach), "");
    EXPECT_TRUE(reach.opened && reach.header);
    EXPECT_EQ(reach.texts, kLocTextCount);
    EXPECT_EQ(reach.documents, kRtfCount);
    // The same reach variable still holds the results of the full load, so the load must reset it
    // even when it cannot open the file.
    EXPECT_NE(load_loc_file(dir_ / "none.loc", *back, &reach), "");
    EXPECT_FALSE(reach.opened || reach.header);
    EXPECT_EQ(reach.texts, 0);
}

}  // namespace
}  // namespace localisation

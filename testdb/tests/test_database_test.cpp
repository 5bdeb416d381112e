/*
 * Checks the record codec, the loading and writing of the database file, and the deletion of wave
 * files. The codec tests work on bytes in memory, comparing sizes and round trips. The file tests
 * run in a temporary folder with a fixed clock, so the names of damaged copies can be foretold;
 * they often put prepared bytes in place with replace_file and then load them into a fresh table.
 * The recording tests build one file for each kind of path and compare outcome, reason and what
 * remains on disk.
 */
#include "testdb/test_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "testdb/recording_file.h"
#include "testdb/tests/test_records.h"
#include "platform/audio/tests/temp_dir.h"
#include "platform/basic/date_time.h"
#include "platform/basic/error.h"
#include "platform/records/file_replace.h"

namespace testdb {
namespace {

namespace fs = std::filesystem;
using platform::records::DynamicArray;
using platform::records::read_whole_file;
using platform::records::RecordReader;
using platform::records::RecordWriter;
using test::saved_test;

// Measures by encoding, so the tests that cut files find record boundaries without repeating the
// format's arithmetic.
size_t record_size(const TestRecord& r) {
    RecordWriter w;
    write_test_record(w, r);
    return w.size();
}

// A default record takes 26 bytes: five empty strings of 2, two single bytes, IssueRows 4, an
// array without dimensions 2, GraphsSaved 2, GraphPoints 4 and another such array 2. 1001 slots of
// 26 bytes make 26026, slot 0 included.
TEST(TestRecordTest, AnEmptyDatabaseIs26026BytesAndReadsBackFree) {
    TestDatabase db;
    const std::vector<uint8_t> bytes = db.encode();
    EXPECT_EQ(bytes.size(), 26026u);
    RecordReader in(bytes, "SubDB.ALD");
    for (int s = 0; s < TestDatabase::kSlots; ++s) EXPECT_EQ(read_test_record(in), TestRecord{});
    EXPECT_TRUE(in.at_end());
}

// The graph values are 2001 points x 7 graphs x 2 bytes = 28014, whatever number of points and
// graphs the test really used.
TEST(TestRecordTest, ASavedTestCarries28014BytesOfGraphValuesAndRoundTrips) {
    const TestRecord with = saved_test("Ann", "Case A", testrecord::kRisk, 150, 3);
    TestRecord without = with;
    without.GraphData = DynamicArray<int16_t>();  // no dimensions: 2 bytes
    // The 2-D header is 2 + 2 x 8 bytes.
    EXPECT_EQ(record_size(with) - record_size(without), 28014u + 16u);
    RecordWriter w;
    write_test_record(w, with);
    RecordReader in(w.take());
    EXPECT_EQ(read_test_record(in), with);
    // The first index runs fastest: point 1 of graph 1 is element 2001 + 1.
    EXPECT_EQ(with.GraphData.elements()[2001 + 1], with.GraphData(1, 1));
}

// The graphs flag is a 16-bit number, not a Boolean: only -1 means the graphs are there,
// and whatever a file holds is written back as it stood.
TEST(TestRecordTest, TheGraphsFlagKeepsTheNumberItWasStoredWith) {
    // The values include both ends of the 16-bit range; 1 and 2 would turn into -1 if the flag
    // went through a Boolean.
    for (const int16_t flag : {int16_t(1), int16_t(2), int16_t(-2), int16_t(32767), int16_t(-32768)}) {
        SCOPED_TRACE(flag);
        TestRecord r = saved_test("Ann", "Case A", testrecord::kRisk, 20, 2);
        r.GraphsSaved = flag;
        RecordWriter w;
        write_test_record(w, r);
        const std::vector<uint8_t> bytes = w.take();
        RecordReader in(bytes, "SubDB.ALD");
        const TestRecord back = read_test_record(in);
        EXPECT_EQ(back.GraphsSaved, flag);
        RecordWriter again;
        write_test_record(again, back);
        // Comparing the bytes of a second encoding shows that loading and writing again changes
        // nothing else in the record either.
        EXPECT_EQ(again.take(), bytes);
    }
}

TEST(TestRecordTest, ATooLongFieldIsNamedWithItsSize) {
    TestRecord r = saved_test("Ann", "A", testrecord::kRisk, 0, 3);
    EXPECT_FALSE(first_overlong_field(r));
    // 70000 bytes is more than a 16-bit length can count. The text is plain ASCII, so its ANSI
    // size equals its length.
    r.NotesRTF = std::string(70000, 'x');
    auto over = first_overlong_field(r);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->field, "NotesRTF");
    EXPECT_EQ(over->bytes, 70000u);
    // NotesRTF comes before the cells in the walk, so it must be emptied or it would be reported
    // again.
    r.NotesRTF.clear();
    // 65536 is the first length that 16 bits cannot hold.
    r.IssueCells(2, 5) = std::string(65536, 'y');
    over = first_overlong_field(r);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->field, "IssueCells(2, 5)");
}

TEST(TestRecordTest, CountsFromADamagedEntryAreKeptToWhatItsArraysHold) {
    TestRecord r = saved_test("Ann", "A", testrecord::kRisk, 150, 3);
    EXPECT_EQ(replayable_points(r), 150);
    EXPECT_EQ(restorable_issue_rows(r), 3);
    // Counts far beyond the arrays, as a damaged file could hold them.
    r.GraphPoints = 5'000'000;
    r.IssueRows = 5'000'000;
    EXPECT_EQ(replayable_points(r), 2000);
    EXPECT_EQ(restorable_issue_rows(r), 4);  // rows 0..3 are held
    // Negative counts stop at the lower limits, which differ: no points, but one row.
    r.GraphPoints = -4;
    r.IssueRows = -4;
    EXPECT_EQ(replayable_points(r), 0);
    EXPECT_EQ(restorable_issue_rows(r), 1);
    // A believable count, so that the 0 below can only come from the missing second dimension.
    r.GraphPoints = 10;
    r.GraphData = DynamicArray<int16_t>::bounds({{0, 0}});  // one dimension: nothing to replay
    EXPECT_EQ(replayable_points(r), 0);
}

class TestDatabaseFileTest : public ::testing::Test {
protected:
    // The fixed time gives a copy made in these tests the stamp 20261218-143005.
    void SetUp() override { platform::basic::set_now_for_tests({2026, 12, 18, 14, 30, 5}); }
    // Gives the clock back so the fixed time does not reach other tests.
    void TearDown() override { platform::basic::set_clock_for_tests({}); }
    fs::path file() const { return dir_.path() / kTestDatabaseFileName; }
    // A database of five tests written to the file.
    std::vector<uint8_t> five_tests() {
        TestDatabase db;
        // The subjects S1 to S5 are equally long, so the five records have one size and a test can
        // reckon where each begins. Slot 0 stays empty and takes the first 26 bytes.
        for (int s = 1; s <= 5; ++s) db[s] = saved_test("S" + std::to_string(s), "A", testrecord::kRisk, 10, 2);
        db.write(file());
        return read_whole_file(file());
    }
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_.path())) out.push_back(e.path().filename());
        // The order in which a folder is listed is not defined, so it is sorted before being
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    }
    platform::audio::test::TempDir dir_{"qv_testdb_"};
};

TEST_F(TestDatabaseFileTest, AMissingFileGivesAnEmptyTableAndTheFirstWriteCreatesIt) {
    TestDatabase db;
    const auto out = db.load(file());
    EXPECT_FALSE(out.found);
    EXPECT_FALSE(out.damage);
    EXPECT_EQ(db.first_free_slot(), 1);
    db[1] = saved_test("Ann", "A");
    db.write(file());
    // A second table, so what is compared has come through the file.
    TestDatabase again;
    EXPECT_FALSE(again.load(file()).damage);
    EXPECT_EQ(again[1], db[1]);
    EXPECT_EQ(again.first_free_slot(), 2);
}

TEST_F(TestDatabaseFileTest, ACutFileKeepsTheWholeSlotsSaysWhereAndIsCopiedAsideBeforeAnyRewrite) {
    const std::vector<uint8_t> whole = five_tests();
    // Cut in the middle of slot 3's graph values.
    const size_t slot_bytes = record_size(saved_test("S1", "A", testrecord::kRisk, 10, 2));
    // Skips the 26 bytes of slot 0 and the whole slots 1 and 2, then keeps half of slot 3.
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(26 + 2 * slot_bytes + slot_bytes / 2));
    platform::records::replace_file(file(), cut);

    TestDatabase db;
    const auto out = db.load(file());
    ASSERT_TRUE(out.damage);
    EXPECT_EQ(out.damage->slot, 3);
    EXPECT_NE(out.damage->reason.find("SubDB.ALD"), std::string::npos) << out.damage->reason;
    EXPECT_EQ(db[2].Subject, "S2");
    EXPECT_TRUE(db[3].is_free());  // not half-read
    // The slot that was cut is the lowest free one, so a new test would go there.
    EXPECT_EQ(db.first_free_slot(), 3);
    EXPECT_EQ(out.damage->copy, dir_.path() / "SubDB.ALD.damaged-20261218-143005");
    EXPECT_EQ(read_whole_file(out.damage->copy), cut);

    // Started again on the same damaged file: its earlier copy serves, no second one.
    platform::basic::set_now_for_tests({2026, 12, 18, 15, 0, 0});
    TestDatabase again;
    const auto out2 = again.load(file());
    EXPECT_EQ(out2.damage->copy, out.damage->copy);
    EXPECT_EQ(files(), (std::vector<fs::path>{"SubDB.ALD", "SubDB.ALD.damaged-20261218-143005"}));

    db[3] = saved_test("New", "B");
    // The copy was already made by the load, so this write replaces the database without making
    // another.
    db.write(file());
    EXPECT_EQ(read_whole_file(out.damage->copy), cut);
    EXPECT_EQ(files(), (std::vector<fs::path>{"SubDB.ALD", "SubDB.ALD.damaged-20261218-143005"}));
}

TEST_F(TestDatabaseFileTest, AFileEndingWhereARecordEndsIsShortNotDamaged) {
    const std::vector<uint8_t> whole = five_tests();
    const size_t slot_bytes = record_size(saved_test("S1", "A", testrecord::kRisk, 10, 2));
    // Slot 0 and slots 1 to 3, nothing of slot 4.
    const std::vector<uint8_t> short_file(whole.begin(), whole.begin() + std::ptrdiff_t(26 + 3 * slot_bytes));
    platform::records::replace_file(file(), short_file);

    TestDatabase db;
    const auto out = db.load(file());
    EXPECT_TRUE(out.found);
    EXPECT_FALSE(out.damage);
    EXPECT_EQ(db[3].Subject, "S3");
    EXPECT_TRUE(db[4].is_free());
    EXPECT_EQ(db.first_free_slot(), 4);
    db[4] = saved_test("New", "B");
    db.write(file());
    EXPECT_EQ(files(), (std::vector<fs::path>{"SubDB.ALD"}));  // nothing copied aside

    // Only slot 0: every slot free.
    platform::records::replace_file(file(), std::vector<uint8_t>(whole.begin(), whole.begin() + 26));
    TestDatabase only_slot0;
    EXPECT_FALSE(only_slot0.load(file()).damage);
    EXPECT_EQ(only_slot0.first_free_slot(), 1);

    // One byte into the next record is still a record cut in the middle.
    const auto one_byte_on = whole.begin() + std::ptrdiff_t(26 + 3 * slot_bytes + 1);
    platform::records::replace_file(file(), std::vector<uint8_t>(whole.begin(), one_byte_on));
    TestDatabase cut;
    const auto cut_out = cut.load(file());
    ASSERT_TRUE(cut_out.damage);
    EXPECT_EQ(cut_out.damage->slot, 4);
    EXPECT_EQ(cut[3].Subject, "S3");
}

// The tables are encoded as they stand, since writing does not check shapes; only reading refuses
// them.
TEST_F(TestDatabaseFileTest, ShapesTheDatabaseNeverWritesAreDamage) {
    struct Case {
        const char* name;
        TestRecord slot2;
    };
    TestRecord three_dims = saved_test("S2", "A");
    three_dims.IssueCells = DynamicArray<std::string>::bounds({{0, 1}, {0, 7}, {0, 1}});
    TestRecord nine_columns = saved_test("S2", "A");
    nine_columns.IssueCells = DynamicArray<std::string>::bounds({{0, 1}, {0, 8}});
    TestRecord long_graph = saved_test("S2", "A");
    // 2002 points x 7 graphs are 14014 values, over the limit of 14007.
    long_graph.GraphData = DynamicArray<int16_t>::bounds({{0, 2001}, {0, 6}});
    TestRecord wide_graph = saved_test("S2", "A");
    // Only 808 values, so the element limit alone would let this one pass; the graph count refuses
    // it.
    wide_graph.GraphData = DynamicArray<int16_t>::bounds({{0, 100}, {0, 7}});
    for (const Case& c : {Case{"three dims", three_dims}, Case{"nine columns", nine_columns},
                          Case{"2002 points", long_graph}, Case{"eight graphs", wide_graph}}) {
        TestDatabase db;
        db[1] = saved_test("S1", "A");
        db[2] = c.slot2;
        db[3] = saved_test("S3", "A");
        platform::records::replace_file(file(), db.encode());
        TestDatabase read;
        const auto out = read.load(file());
        ASSERT_TRUE(out.damage) << c.name;
        EXPECT_EQ(out.damage->slot, 2) << c.name;
        EXPECT_EQ(read[1].Subject, "S1") << c.name;
        // Slot 3 was encoded properly, but reading stops at the first bad record because the start
        // of the next one is unknown.
        EXPECT_TRUE(read[3].is_free()) << c.name;
        // Each load leaves a copy beside the file; removing it lets the next case start with the
        // database alone.
        for (const auto& f : files())
            if (f != "SubDB.ALD") fs::remove(dir_.path() / f);
    }
}

// Loading stops after 1001 records and does not look at what follows.
TEST_F(TestDatabaseFileTest, BytesAfterTheLastRecordAreNoDamage) {
    std::vector<uint8_t> bytes = five_tests();
    bytes.insert(bytes.end(), {1, 2, 3});
    platform::records::replace_file(file(), bytes);
    TestDatabase db;
    EXPECT_FALSE(db.load(file()).damage);
    EXPECT_EQ(db[5].Subject, "S5");
}

TEST_F(TestDatabaseFileTest, ARecordThatCannotBeEncodedLeavesTheOldFileUntouchedAndNoTemporaryFile) {
    const std::vector<uint8_t> before = five_tests();
    TestDatabase db;
    db.load(file());
    // Slots before 600 encode well, so the failure comes late in the encoding, yet still before
    // the file is touched.
    db[600] = saved_test("Late", "A");
    db[600].Profile = std::string(70000, 'p');  // fails when slot 600 is encoded
    EXPECT_THROW(db.write(file()), platform::basic::Error);
    EXPECT_EQ(read_whole_file(file()), before);
    EXPECT_EQ(files(), (std::vector<fs::path>{"SubDB.ALD"}));  // no temporary file left
}

TEST_F(TestDatabaseFileTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // The path exists but cannot be read as a file, which must be told apart from a missing file.
    fs::create_directories(file());  // a folder where the file should be
    TestDatabase db;
    const auto out = db.load(file());
    EXPECT_FALSE(out.unreadable.empty());
    db[1] = saved_test("Ann", "A");
    // The table itself encodes without trouble; the refusal comes from the failed read that load
    // remembered.
    EXPECT_THROW(db.write(file()), platform::basic::Error);
    EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(TestDatabaseFileTest, ChangesAFailedWriteLeftAreKnownWithWhatTheFileHoldsUntilAGoodWrite) {
    five_tests();
    TestDatabase db;
    db.load(file());
    EXPECT_TRUE(db.unwritten().empty());
    // A copy rather than a reference, because put moves the old record out of the slot.
    const TestRecord s2 = db[2];
    const TestRecord wav = recording_entry("/home/t/call.wav", "Recordings", "18 Dec 2026, 14:30:05");
    // Slot 6 goes from free to used and slot 2 from used to erased, so both directions are
    // covered.
    db.put(6, wav);
    db.put(2, erased_entry());
    db.put(4, TestRecord(db[4]));  // no change
    db.put(7, saved_test("Gone", "A"));
    db.put(7, TestRecord{});  // back as the file holds it
    // The folder does not exist, so the save fails after the encoding and the map of unwritten
    // slots is kept.
    EXPECT_THROW(db.write(dir_.path() / "no folder" / kTestDatabaseFileName), platform::basic::Error);
    // Slots 4 and 7 are absent: one was given its own value, the other was put back. The numbers
    // come in rising order although 6 was changed first.
    EXPECT_EQ(db.unwritten(), (std::vector<int32_t>{2, 6}));
    EXPECT_EQ(db.in_file(2), s2);
    EXPECT_TRUE(db.in_file(6).is_free());
    EXPECT_EQ(db[6], wav);
    // A slot that was not changed is answered from the table.
    EXPECT_EQ(db.in_file(3), db[3]);

    // The same table now writes to a folder that exists, which settles both changes at once.
    db.write(file());
    EXPECT_TRUE(db.unwritten().empty());
    TestDatabase again;
    again.load(file());
    EXPECT_EQ(again[6], wav);
    EXPECT_EQ(again[2], erased_entry());
    // A load starts again from the file.
    again.put(8, wav);
    again.load(file());
    EXPECT_TRUE(again.unwritten().empty());
}

class RecordingFileTest : public ::testing::Test {
protected:
    // The default header holds zero bytes, so its length of 16 is given; without it the string
    // would end after the fifth byte. Deletion looks only at the first 12 bytes, "RIFF" and "WAVE"
    // with four bytes between them.
    fs::path wave(const std::string& name, const std::string& head = std::string("RIFF\x24\0\0\0WAVEfmt ", 16)) {
        const fs::path p = dir_.path() / name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when the path is returned.
        std::ofstream(p, std::ios::binary) << head;
        return p;
    }
    platform::audio::test::TempDir dir_{"qv_recfile_"};
};

TEST_F(RecordingFileTest, OnlyAWaveRecordingIsDeleted) {
    using O = RecordingDeletion::Outcome;
    const fs::path good = wave("call.wav");
    // The ending is compared in lower case, so this one counts as ".wav" too.
    const fs::path upper = wave("CALL2.WAV");
    // The text has 13 bytes, enough for a header, so it is turned down for its content and not for
    // its length.
    const fs::path not_wave = wave("notes.wav", "{\\rtf1 hello}");
    const fs::path other_name = wave("call.txt");
    const fs::path link = dir_.path() / "link.wav";
    fs::create_symlink(upper, link);
    const fs::path folder = dir_.path() / "folder.wav";
    fs::create_directory(folder);
    const fs::path read_only = wave("kept.wav");
    // Takes away every write permission. On Unix the folder's permissions decide whether a file
    // can be unlinked, so deletion has to look at the file's own mode to respect this.
    fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read);

    struct Case {
        fs::path path;
        O outcome;
        bool remains;
    };
    // The link comes before its target: the target's own case then expects Deleted, not Missing,
    // which shows that handling the link did not remove it.
    for (const Case& c : {Case{link, O::NotARecording, true}, Case{good, O::Deleted, false},
                          Case{upper, O::Deleted, false}, Case{not_wave, O::NotARecording, true},
                          Case{other_name, O::NotARecording, true}, Case{folder, O::NotARecording, true},
                          Case{read_only, O::Failed, true}, Case{dir_.path() / "gone.wav", O::Missing, false}}) {
        const RecordingDeletion d = delete_recording_file(c.path);
        EXPECT_EQ(d.outcome, c.outcome) << c.path;
        // symlink_status does not follow links, so the link itself is what counts as remaining.
        EXPECT_EQ(fs::exists(fs::symlink_status(c.path)), c.remains) << c.path;
        // Deleted and Missing need no explanation, so a reason is asked for only in the other two
        // outcomes.
        if (c.outcome == O::NotARecording || c.outcome == O::Failed) {
            EXPECT_FALSE(d.reason.empty()) << c.path;
        }
    }
    // The link was left and so was what it points at (deleted only by its own name above).
    EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace
}  // namespace testdb

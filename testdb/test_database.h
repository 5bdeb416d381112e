// TestDB, the test database in memory: 1001 slots of TestRecord (slot 0 never used), read
// whole from SubDB.ALD and written whole after every change. Writing goes through a
// temporary file that replaces the old one, so a failed write leaves the old file as it was.
// A short or damaged file keeps every slot read whole; the rest stay free, and the file is
// copied aside before anything can overwrite it. The table knows which of its slots the file
// does not hold as they stand (a change whose write failed), and what the file holds there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testdb/test_record.h"

namespace testdb {

inline constexpr const char* kTestDatabaseFileName = "SubDB.ALD";

class TestDatabase {
public:
    static constexpr int32_t kSlots = 1001;
    static constexpr int32_t kLastSlot = 1000;
    static constexpr int32_t kNearlyFullAbove = 900;

    struct Damage {
        int32_t slot = 0;      // the first slot that could not be read whole
        std::string reason;    // the reader's text, with the byte offset
        std::filesystem::path copy;  // where the damaged file was copied; empty if not (yet)
        std::string copy_failure;    // why the copy could not be made
    };
    struct LoadOutcome {
        bool found = false;  // the file was there
        std::optional<Damage> damage;
        std::string unreadable;  // why a file that is there could not be read at all
    };

    TestDatabase();

    TestRecord& operator[](int32_t slot) { return slots_.at(size_t(slot)); }
    const TestRecord& operator[](int32_t slot) const { return slots_.at(size_t(slot)); }
    const std::vector<TestRecord>& slots() const { return slots_; }

    // Changes a slot, remembering that the file does not hold it so until the next good
    // write. Putting back what the file holds makes the slot written again.
    void put(int32_t slot, TestRecord entry);
    // The slots whose entries the file does not hold as they stand, in rising order.
    std::vector<int32_t> unwritten() const;
    // What the file holds in a slot: the entry as it was at the last load or good write.
    const TestRecord& in_file(int32_t slot) const;

    // Every slot free, with no dimensions for its arrays.
    void clear();
    // The lowest free slot 1..1000, or 1001 when every slot is used.
    int32_t first_free_slot() const;

    // Reads the file into the table (clearing it first). A missing file leaves it empty. A
    // file that is there but cannot be read leaves it empty too, and is never overwritten.
    // Every slot counts as written afterwards.
    LoadOutcome load(const std::filesystem::path& file);
    // The table in the file's format.
    std::vector<uint8_t> encode() const;
    // Replaces the file whole with the table. A damaged file that was not yet copied aside
    // is copied first; when that still fails, nothing is written. Raises on failure; on
    // success every slot counts as written.
    void write(const std::filesystem::path& file);

    // The copy beside a damaged file: "SubDB.ALD.damaged-20260131-142233" (a number is added
    // when that name is taken).
    static std::filesystem::path damaged_copy_name(const std::filesystem::path& file);

private:
    void copy_damaged_aside(const std::filesystem::path& file);

    std::vector<TestRecord> slots_;
    std::map<int32_t, TestRecord> in_file_;  // what the file holds in each unwritten slot
    std::vector<uint8_t> damaged_bytes_;  // kept until the copy aside is made
    bool copy_pending_ = false;
    std::string unreadable_;
    std::filesystem::path last_copy_;
};

}  // namespace testdb

/*
 * Keeps the test table in memory and moves it to and from its file. A change made through put
 * saves the file's version of that slot in in_file_, and a load or a good write empties the map.
 * load reads record after record and stops at the first that fails; it then tries to keep a copy
 * of the file, and copy_pending_ with damaged_bytes_ carries an unfinished copy over to write.
 * write encodes first, refuses if the last load could not read the file, makes the outstanding
 * copy and saves last.
 */
#include "testdb/test_database.h"

#include "platform/basic/date_time.h"
#include "platform/basic/error.h"
#include "platform/records/file_replace.h"

namespace testdb {

namespace fs = std::filesystem;
using platform::records::RecordReader;
using platform::records::RecordWriter;

TestDatabase::TestDatabase() : slots_(size_t(kSlots)) {}

void TestDatabase::clear() { slots_.assign(size_t(kSlots), TestRecord{}); }

// Say slot 7 is free in the file: putting a test there moves the free record into in_file_, a
// second test leaves that record alone, and putting a free record back erases it. Changes made
// through operator[] bypass this bookkeeping.
void TestDatabase::put(int32_t slot, TestRecord entry) {
    TestRecord& r = slots_.at(size_t(slot));
    const auto held = in_file_.find(slot);
    if (held == in_file_.end()) {
        if (entry == r) return;
        // The move leaves r without a dependable value until the assignment that ends the method.
        in_file_.emplace(slot, std::move(r));
    } else if (entry == held->second) {
        in_file_.erase(held);
    }
    r = std::move(entry);
}

std::vector<int32_t> TestDatabase::unwritten() const {
    std::vector<int32_t> out;
    for (const auto& [slot, held] : in_file_) out.push_back(slot);
    return out;
}

// A slot missing from in_file_ counts as unchanged, so the table's own record answers. The
// reference can go stale at the next put, write or load.
const TestRecord& TestDatabase::in_file(int32_t slot) const {
    const auto held = in_file_.find(slot);
    return held == in_file_.end() ? slots_.at(size_t(slot)) : held->second;
}

int32_t TestDatabase::first_free_slot() const {
    for (int32_t s = 1; s <= kLastSlot; ++s)
        if (slots_[size_t(s)].is_free()) return s;
    return kLastSlot + 1;
}

TestDatabase::LoadOutcome TestDatabase::load(const fs::path& file) {
    clear();
    in_file_.clear();
    copy_pending_ = false;
    damaged_bytes_.clear();
    unreadable_.clear();
    LoadOutcome out;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = platform::records::read_file_if_exists(file);
    } catch (const platform::basic::Error& e) {
        out.found = true;
        // unreadable_ outlives this call and makes write refuse to replace the file.
        out.unreadable = unreadable_ = e.what();
        return out;
    }
    if (!bytes) return out;
    out.found = true;
    if (bytes->empty()) return out;  // nothing there to keep
    RecordReader in(std::move(*bytes), file.filename().string());
    for (int32_t s = 0; s < kSlots; ++s) {
        // A file that ends where a record ends is a short database: the slots after it are
        // free, as they would be in a file written with fewer records.
        if (in.at_end()) break;
        try {
            slots_[size_t(s)] = read_test_record(in);
        } catch (const platform::basic::Error& e) {
            // A slot read in part is not kept: it and everything after it stay free.
            slots_[size_t(s)] = TestRecord{};
            out.damage = Damage{s, e.what(), {}, {}};
            break;
        }
    }
    if (out.damage) {
        // in holds the file's bytes; take them back for the copy aside.
        copy_pending_ = true;
        // A copy that fails does not fail the load: the slots read so far stay usable and
        // copy_pending_ stays set, so write tries again.
        try {
            damaged_bytes_ = platform::records::read_file_if_exists(file).value_or(std::vector<uint8_t>{});
            copy_damaged_aside(file);
        } catch (const platform::basic::Error& e) {
            out.damage->copy_failure = e.what();
        }
        // last_copy_ may come from an earlier load, so it counts only when this copy went through.
        out.damage->copy = copy_pending_ ? fs::path() : last_copy_;
    }
    return out;
}

std::vector<uint8_t> TestDatabase::encode() const {
    RecordWriter w;
    for (const TestRecord& r : slots_) write_test_record(w, r);
    return w.take();
}

void TestDatabase::write(const fs::path& file) {
    // Encoded whole before the file is touched: a field that does not fit fails here.
    RecordWriter w;
    for (const TestRecord& r : slots_) write_test_record(w, r);
    if (!unreadable_.empty())
        platform::basic::raise(platform::basic::err::PermissionDenied, file.filename().string() +
                                                                          " was there but could not be read (" +
                                                                          unreadable_ + ")");
    if (copy_pending_) copy_damaged_aside(file);
    w.save(file);
    // Reached only after a good save; one that raises leaves the unwritten slots known.
    in_file_.clear();
}

fs::path TestDatabase::damaged_copy_name(const fs::path& file) {
    const std::string stamp = platform::basic::format_date_time(platform::basic::now(), "yyyymmdd-hhnnss");
    fs::path name = file;
    name += ".damaged-" + stamp;
    for (int n = 2; fs::exists(name); ++n) {
        name = file;
        name += ".damaged-" + stamp + "-" + std::to_string(n);
    }
    return name;
}

void TestDatabase::copy_damaged_aside(const fs::path& file) {
    // Empty when the second read in load brought nothing; raising here also stops write before it
    // saves.
    if (damaged_bytes_.empty())
        platform::basic::raise(platform::basic::err::InputPastEndOfFile,
                               file.filename().string() + " could not be read again to keep a copy");
    // The same damaged file kept at an earlier start: that copy serves, not one more each time.
    fs::path copy;
    std::error_code ec;
    const std::string prefix = file.filename().string() + ".damaged-";
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // The size is compared first, so only files of equal length are read.
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec) || entry.file_size(ec) != damaged_bytes_.size())
            continue;
        if (platform::records::read_file_if_exists(entry.path()).value_or(std::vector<uint8_t>{}) == damaged_bytes_) {
            copy = entry.path();
            break;
        }
    }
    if (copy.empty()) {
        copy = damaged_copy_name(file);
        platform::records::replace_file(copy, damaged_bytes_);
    }
    last_copy_ = copy;
    copy_pending_ = false;
    damaged_bytes_.clear();
    damaged_bytes_.shrink_to_fit();
}

}  // namespace testdb

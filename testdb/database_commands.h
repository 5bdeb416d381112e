// The test database's commands on the main window: the load of SubDB.ALD into the tree, the
// save panel's Save (Command11) and Cancel (Command12), the database panel's close
// (Command13), the recording entry the end of a test adds (AddTowaveDB) and the erase
// command (MNU_KILL), and the same recording entry for a recording kept at the start, whose
// caller tells the outcome. Every change rewrites the whole file; a failed write is told with its
// reason. A saved test, a recording entry or an erase whose write failed stays in memory for
// the next good write, and the program's end writes once more what is still not in the file;
// a second Save of a test kept so writes its entry and adds none. A recording's mark stays
// until its entry is in the file, so that a later start enters it should every write of this
// run fail; it goes at once where no write can help. A saved test keeps what the code page
// cannot hold as "?" and says which letters; a recording whose name the code page cannot hold
// is refused before anything changes. One save runs at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "testdb/database_texts.h"
#include "testdb/test_database.h"
#include "player/emotion_player.h"

namespace testdb {

class DatabaseHost;

// What became of a recording offered to the database.
struct RecordingEntry {
    enum class Outcome {
        Entered,     // in the table, the tree and the file
        Full,        // no free slot: nothing stored
        TooLong,     // a field too long for the file: nothing stored
        CodePage,    // a character the code page cannot hold: nothing stored
        NotWritten,  // in the table and the tree, not in the file: kept for the next good write
    };
    Outcome outcome = Outcome::Entered;
    std::string why;  // what went wrong, in the words the user is told; "" when entered
    int32_t slot = 0;  // the slot it holds in the table; 0 when nothing was stored
};

class TestDatabaseCommands {
public:
    // Puts the player component on the database panel and connects the panels' clicks.
    explicit TestDatabaseCommands(DatabaseHost& window);

    TestDatabase& TestDB() { return db_; }
    DatabaseHost& host() { return w_; }
    player::EmotionPlayer& EmotionPlayer1;

    void LoadTestDatabase();
    // The entry a named recording gets at the end of a test, with the window's test date;
    // a failure is told. The recording's mark (empty: none) goes once the entry is in the
    // file, or at once when it cannot be entered.
    void AddTowaveDB(const std::string& FFwav, const std::filesystem::path& mark = {});
    // The same entry with the given test date, telling nothing: the caller tells the outcome.
    RecordingEntry enter_recording(const std::string& FFwav, const std::string& test_time,
                                   const std::filesystem::path& mark = {});
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void MNU_KILL_Click();

    // Writes the table; on failure tells why, then `afterwards` (what becomes of the change),
    // and returns false.
    bool write_database(int32_t afterwards = dbtext::KeptInMemory);
    // The same, telling nothing: what the user would be told, "" when written.
    std::string write_database_untold(int32_t afterwards = dbtext::KeptInMemory);
    // The program ends: when the table holds changes the file does not, writes it. When
    // that fails, what the user is told: why, and every change that is lost; "" when
    // nothing is lost. The end's box tells it.
    std::string write_before_end();
    static std::filesystem::path database_file();

private:
    RecordingEntry enter_recording_unmarked(const std::string& FFwav, const std::string& test_time);
    // Writes the table to its file: "" when written, else why not.
    std::string write_file();
    TestRecord test_from_form();
    // The slot of the same test (by its date) kept in the table by a save whose write failed;
    // 0 when there is none.
    int32_t kept_test_slot(const TestRecord& r) const;
    // Tells the nearly-full warning and waits, letting messages run, until the strip is idle.
    void warn_nearly_full();
    void flash(int32_t text, int32_t interval = 700);
    void shoot(int32_t text, int32_t interval = 70);

    DatabaseHost& w_;
    TestDatabase db_;
    // The marks of the recordings whose entries are not in the file yet, by slot.
    std::map<int32_t, std::filesystem::path> marks_;
    bool saving_ = false;
};

}  // namespace testdb

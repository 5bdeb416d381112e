// The test database's commands on the main window: the load of SubDB.ALD into the tree, the
// save panel's Save (Command11) and Cancel (Command12), the database panel's close
// (Command13), the recording entry the end of a test adds (AddTowaveDB) and the erase
// command (MNU_KILL). Every change rewrites the whole file; a failed write is told with its
// reason. A test whose save failed leaves the table again, so the user's next Save stores it
// once; a recording entry or an erase stays in memory for the next good write, and the
// program's end writes once more what is still not in the file. A text the code page cannot
// hold is refused before anything changes. One save runs at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "testdb/database_texts.h"
#include "testdb/test_database.h"
#include "player/emotion_player.h"

namespace testdb {

class DatabaseHost;

class TestDatabaseCommands {
public:
    // Puts the player component on the database panel and connects the panels' clicks.
    explicit TestDatabaseCommands(DatabaseHost& window);

    TestDatabase& TestDB() { return db_; }
    DatabaseHost& host() { return w_; }
    player::EmotionPlayer& EmotionPlayer1;

    void LoadTestDatabase();
    void AddTowaveDB(const std::string& FFwav);
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void MNU_KILL_Click();

    // Writes the table; on failure tells why, then `afterwards` (what becomes of the change),
    // and returns false.
    bool write_database(int32_t afterwards = dbtext::KeptInMemory);
    // The program ends: when the table holds changes the file does not, writes it. When
    // that fails, a box says so and names every change that is lost, before the end goes
    // on. False then.
    bool write_before_end();
    static std::filesystem::path database_file();

private:
    TestRecord test_from_form();
    // Tells the nearly-full warning and waits, letting messages run, until the strip is idle.
    void warn_nearly_full();
    void flash(int32_t text, int32_t interval = 700);
    void shoot(int32_t text, int32_t interval = 70);

    DatabaseHost& w_;
    TestDatabase db_;
    bool saving_ = false;
};

}  // namespace testdb

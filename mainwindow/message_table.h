// The message table's defaults, its editor grid Grid1, and its file TVXcol.INI: 40 strings,
// the captions of rows 0..19 and then their colour texts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/flex_grid.h"
#include "testrun/test_run_state.h"

namespace mainwindow {

inline constexpr const char* kMessageTableFileName = "TVXcol.INI";

// The defaults: row 0 "-", rows 1..18 their localised captions; row 19 is left alone.
void Set_DefaultMsgs(testrun::MessageTable& table);
// Grid rows 1..18: "Msg:" and the row number, the caption, the colour text.
void fill_message_grid(const testrun::MessageTable& table, platform::ui::FlexGrid& grid);

// A colour text the file holds that is no colour it can hold (a word, a sign, a number past
// white), for one of the rows that serve a decision code.
struct UnreadColour {
    int row = 0;
    std::string text;     // as the file holds it
    std::string colour;   // the row's default, used in its place
};

struct MessageTableRead {
    // Partial: the file ends early or is damaged after its first rows_whole rows.
    enum class Outcome { Missing, Empty, Read, Partial, Damaged };
    Outcome outcome = Outcome::Missing;
    // Read: the file's table. Partial: the rows read whole (caption and colour), the
    // defaults for the rest.
    testrun::MessageTable table;
    int rows_whole = 0;
    std::string problem;  // what was wrong with a damaged file
    // The rows read whole whose colour is none: they take their default colour, in memory.
    std::vector<UnreadColour> unread_colours;
};

// A colour the file can hold: a decimal number from 0 to 16777215 (white), or "&H" and up
// to eight hexadecimal digits, "&" at the end or not, of no more than &H00FFFFFF.
bool is_table_colour(const std::string& text);

// Reads folder/TVXcol.INI into a new table. Of a short or damaged file the rows read whole
// are taken and the others keep their defaults (Partial); one with no whole row is not
// taken at all (Damaged). Captions are taken as they stand; a colour that is none takes
// its row's default (row 19 serves no code and is taken as it stands).
MessageTableRead read_message_table(const std::filesystem::path& folder);

// What the user is told of the read's colours that are none: each entry by its editor label
// and caption, the text the file holds and the default colour used; "" when there are none.
std::string unread_colours_text(const MessageTableRead& read);

// Replaces folder/TVXcol.INI whole; raises the records layer's error on failure.
void write_message_table(const std::filesystem::path& folder, const testrun::MessageTable& table);

}  // namespace mainwindow

// The message table's defaults, its editor grid Grid1, and its file TVXcol.INI: 40 strings,
// the captions of rows 0..19 and then their colour texts.
#pragma once

#include <filesystem>
#include <string>

#include "platform/ui/flex_grid.h"
#include "testrun/test_run_state.h"

namespace mainwindow {

inline constexpr const char* kMessageTableFileName = "TVXcol.INI";

// The defaults: row 0 "-", rows 1..18 their localised captions; row 19 is left alone.
void Set_DefaultMsgs(testrun::MessageTable& table);
// Grid rows 1..18: "Msg:" and the row number, the caption, the colour text.
void fill_message_grid(const testrun::MessageTable& table, platform::ui::FlexGrid& grid);

struct MessageTableRead {
    // Partial: the file ends early or is damaged after its first rows_whole rows.
    enum class Outcome { Missing, Empty, Read, Partial, Damaged };
    Outcome outcome = Outcome::Missing;
    // Read: the file's table. Partial: the rows read whole (caption and colour), the
    // defaults for the rest.
    testrun::MessageTable table;
    int rows_whole = 0;
    std::string problem;  // what was wrong with a damaged file
};

// Reads folder/TVXcol.INI into a new table. Of a short or damaged file the rows read whole
// are taken and the others keep their defaults (Partial); one with no whole row is not
// taken at all (Damaged). Colour texts are taken as they stand: the colour look-up reads
// each as a number, and one that is none gives colour 0.
MessageTableRead read_message_table(const std::filesystem::path& folder);

// Replaces folder/TVXcol.INI whole; raises the records layer's error on failure.
void write_message_table(const std::filesystem::path& folder, const testrun::MessageTable& table);

}  // namespace mainwindow

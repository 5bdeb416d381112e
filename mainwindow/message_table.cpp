/*
 * Moves the message table between built-in defaults, the editor grid and the file on disk. A read
 * lays the file's rows over a freshly defaulted table and reports through its outcome how far it
 * got; the result's table is filled only for Read and Partial, so a caller must look at the
 * outcome first. Colours stay text throughout, and a read checks them, swaps bad ones for defaults
 * and lists the swaps so that they can be put into words for the user.
 */
#include "mainwindow/message_table.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "localisation/fr_ezloc.h"
#include "platform/basic/error.h"
#include "platform/records/ansi_code_page.h"
#include "platform/records/file_replace.h"
#include "platform/records/record_reader.h"
#include "platform/records/record_writer.h"
#include "programstate/escaped_text.h"

namespace mainwindow {

namespace {

struct DefaultRow {
    int32_t text;  // 0: the caption "-"
    const char* colour;
};

// The index is the table row. Text numbers run in step with the rows except at row 14, which takes
// 164, so that row 15 goes on with 143. Decimal and hexadecimal forms mix: "65280" is the same
// number as "&H0000FF00&".
constexpr std::array<DefaultRow, 19> kDefaults{{
    {0, "65280"},          {130, "65280"},        {131, "&H00C0FFC0&"}, {132, "&H00C0FFFF&"}, {133, "&H00FFC0FF&"},
    {134, "&H00C0C0FF&"},  {135, "&H00C0FFC0&"},  {136, "&H0000FFFF&"}, {137, "&H00FF00FF&"}, {138, "&H008080FF&"},
    {139, "&H000080FF&"},  {140, "&H0080C0FF&"},  {141, "&H0000C0C0&"}, {142, "&H000000FF&"}, {164, "&H00E0E0E0&"},
    {143, "16777215"},     {144, "&H00FFFFC0&"},  {145, "16777215"},    {146, "65280"},
}};

// Equals the size of kDefaults, so a row below it can index that array; the two must change
// together.
constexpr int kRowWithoutCode = 19;
constexpr int32_t kTextUnreadColours = 570;
constexpr uint32_t kWhite = 0xFFFFFF;

// The digit's value, or -1 for a character that is no digit of the base.
int digit_value(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // A letter outside the base drops out here: 'a' gives 10, a digit in base 16 but not in base
    // 10.
    return v < base ? v : -1;
}

}  // namespace

bool is_table_colour(const std::string& text) {
    std::string_view digits = text;
    int base = 10;
    if (digits.size() >= 2 && digits[0] == '&' && (digits[1] == 'H' || digits[1] == 'h')) {
        digits.remove_prefix(2);
        // The closing "&" is optional. "&H" and "&H&" both leave no digits and are refused below.
        if (!digits.empty() && digits.back() == '&') digits.remove_suffix(1);
        base = 16;
    }
    // Leading zeros count towards the eight, so "&H00C0FFC0&" just fits. The limit also keeps the
    // sum below from overflowing.
    if (digits.empty() || digits.size() > 8) return false;
    uint64_t value = 0;
    for (const char c : digits) {
        const int d = digit_value(c, base);
        if (d < 0) return false;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    // "16777215" passes and "16777216" does not.
    return value <= kWhite;
}

void Set_DefaultMsgs(testrun::MessageTable& table) {
    for (size_t r = 0; r < kDefaults.size(); ++r) {
        const int row = static_cast<int>(r);
        table.caption(row) = kDefaults[r].text == 0 ? "-" : localisation::FR_EZLOC().EZloc1.SFind(kDefaults[r].text);
        table.colour(row) = kDefaults[r].colour;
    }
}

void fill_message_grid(const testrun::MessageTable& table, platform::ui::FlexGrid& grid) {
    // Table rows 0 and 19 are not shown; the others keep their own number as their grid row.
    for (int i = 1; i <= 18; ++i) {
        grid.SetTextMatrix(i, 0, "Msg:" + std::to_string(i));
        grid.SetTextMatrix(i, 1, table.caption(i));
        grid.SetTextMatrix(i, 2, table.colour(i));
    }
}

MessageTableRead read_message_table(const std::filesystem::path& folder) {
    MessageTableRead result;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = platform::records::read_file_if_exists(folder / kMessageTableFileName);
    } catch (const platform::basic::Error& e) {
        result.outcome = MessageTableRead::Outcome::Damaged;
        result.problem = e.what();
        return result;
    }
    // An absent file is no error: the outcome keeps its initial Missing.
    if (!bytes) return result;
    if (bytes->empty()) {
        result.outcome = MessageTableRead::Outcome::Empty;
        return result;
    }
    testrun::MessageTable t;
    // The defaults go in first, so a row the file does not deliver already holds its own.
    Set_DefaultMsgs(t);
    // Captions wait here because the file holds all of them ahead of the first colour. Put
    // straight into t, they would displace the defaults of rows whose colours never arrive.
    std::array<std::string, testrun::MessageTable::kRows> captions;
    // Declared outside the try so that the counts survive an error. A file that breaks off after
    // 20 captions and 7 colours leaves colours_read at 7: rows 0 to 6 come from the file, rows 7
    // to 18 keep their defaults and the outcome is Partial.
    int captions_read = 0, colours_read = 0;
    try {
        platform::records::RecordReader r(std::move(*bytes), kMessageTableFileName);
        for (; captions_read < testrun::MessageTable::kRows; ++captions_read)
            captions[static_cast<size_t>(captions_read)] = r.read_string();
        for (; colours_read < testrun::MessageTable::kRows; ++colours_read) {
            std::string colour = r.read_string();
            // Reached only once the colour was read, so caption and colour change as a pair.
            t.caption(colours_read) = captions[static_cast<size_t>(colours_read)];
            t.colour(colours_read) = std::move(colour);
        }
    } catch (const platform::basic::Error& e) {
        result.problem = e.what();
    }
    // A row is whole once its colour is read, which comes after every caption.
    result.rows_whole = colours_read;
    if (result.rows_whole == 0) {
        result.outcome = MessageTableRead::Outcome::Damaged;
        return result;
    }
    for (int row = 0; row < result.rows_whole && row < kRowWithoutCode; ++row) {
        if (is_table_colour(t.colour(row))) continue;
        const std::string colour = kDefaults[static_cast<size_t>(row)].colour;
        // Recorded before the overwrite, while t still holds the file's text.
        result.unread_colours.push_back({row, t.colour(row), colour});
        t.colour(row) = colour;
    }
    result.table = t;
    result.outcome = result.rows_whole == testrun::MessageTable::kRows ? MessageTableRead::Outcome::Read
                                                                         : MessageTableRead::Outcome::Partial;
    return result;
}

std::string unread_colours_text(const MessageTableRead& read) {
    if (read.unread_colours.empty()) return {};
    std::string text = localisation::FR_EZLOC().EZloc1.SFind(kTextUnreadColours);
    for (size_t i = 0; i < read.unread_colours.size(); ++i) {
        const UnreadColour& u = read.unread_colours[i];
        // A row 3 holding "red" reads: Msg:3 ("its caption"): "red", shown in &H00C0FFFF&.
        text += (i == 0 ? "" : "; ") + std::string("Msg:") + std::to_string(u.row) + " (\"" +
                programstate::escaped_controls(read.table.caption(u.row)) + "\"): \"" +
                programstate::escaped_controls(u.text) + "\", shown in " + u.colour;
    }
    return text + ".";
}

void write_message_table(const std::filesystem::path& folder, const testrun::MessageTable& table) {
    platform::records::RecordWriter w;
    for (int row = 0; row < testrun::MessageTable::kRows; ++row) {
        // An error raised here leaves the function before save is reached.
        platform::records::require_code_page_holds(table.caption(row), "Message " + std::to_string(row));
        w.write_string(table.caption(row));
    }
    for (int row = 0; row < testrun::MessageTable::kRows; ++row) w.write_string(table.colour(row));
    w.save(folder / kMessageTableFileName);
}

}  // namespace mainwindow

// TestRecord, one entry of the test database SubDB.ALD (a saved test or a recording), and
// its codec: the twelve fields in file order, strings as a 16-bit length and ANSI bytes,
// the two dynamic arrays with their headers (first dimension first).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/records/dynamic_array.h"
#include "platform/records/record_reader.h"
#include "platform/records/record_writer.h"

namespace testdb {

namespace testrecord {
constexpr uint8_t kRisk = 0;
constexpr uint8_t kLove = 1;
constexpr uint8_t kRecording = 2;  // any Mode from 2 up is a recording
// The issue grid keeps columns 0..7; the graph store points 0..2000 of graphs 0..6.
constexpr int32_t kIssueColumns = 8;
constexpr int32_t kGraphPointsMax = 2000;
constexpr int32_t kGraphsMax = 6;
}  // namespace testrecord

struct TestRecord {
    std::string CaseTag;
    std::string Subject;  // empty: the slot is free
    std::string TestTime;
    uint8_t Mode = 0;
    uint8_t Actor = 0;
    std::string Profile;
    std::string NotesRTF;
    int32_t IssueRows = 0;
    platform::records::DynamicArray<std::string> IssueCells;
    int16_t GraphsSaved = 0;  // -1: GraphData holds the graphs; any other value: none
    int32_t GraphPoints = 0;
    platform::records::DynamicArray<int16_t> GraphData;

    bool is_free() const { return Subject.empty(); }
    bool is_recording() const { return Mode >= testrecord::kRecording; }
    bool operator==(const TestRecord&) const = default;
};

// A recording entry: Mode 2, one empty issue row of eight columns, a one-element GraphData.
TestRecord recording_entry(const std::string& wave_path, const std::string& case_tag, const std::string& test_time);
// What an erased slot holds: every field empty or 0, issue cells (0 To 0, 0 To 7) and graph
// values (0 To 0, 0 To 0).
TestRecord erased_entry();

// Appends the record; raises (error 6) when a string does not fit its 16-bit length.
void write_test_record(platform::records::RecordWriter& w, const TestRecord& r);
// Reads one record. Besides the reader's own checks the arrays must have the shapes the
// database writes: IssueCells none or two dimensions with columns 0..7 at most, GraphData at
// most 2001 x 7 values from index 0. Anything else raises error 62 naming the field.
TestRecord read_test_record(platform::records::RecordReader& r);

// The first field whose ANSI form is longer than a record string can hold.
struct OverlongField {
    std::string field;  // "Subject", "CaseTag", ..., "IssueCells(3, 2)"
    size_t bytes = 0;
};
std::optional<OverlongField> first_overlong_field(const TestRecord& r);

// The first field holding a character that the code page in use cannot hold, which would be
// stored as "?", and that character (UTF-8).
struct LackingField {
    std::string field;  // named as OverlongField names it
    std::string character;
};
std::optional<LackingField> first_field_lacking_code_page(const TestRecord& r);

// The letters of one field that the code page in use cannot hold, each once.
struct ReplacedLetters {
    std::string field;  // named as OverlongField names it
    std::vector<std::string> letters;
};
// Puts every text of the record as the code page keeps it, each letter it cannot hold as its
// replacement character ("?"), so the table holds what the file gives back; says which
// letters of which fields, in file order.
std::vector<ReplacedLetters> keep_to_code_page(TestRecord& r);

// The number of graph points a reader may replay: GraphPoints kept within 0 and the points
// GraphData holds (none unless it has two dimensions).
int32_t replayable_points(const TestRecord& r);
// The number of issue grid rows a reader may restore: IssueRows kept within 1 and the rows
// IssueCells holds (its last row stays empty), so a damaged count cannot size the grid.
int32_t restorable_issue_rows(const TestRecord& r);

}  // namespace testdb

// Database entries for tests: saved tests with or without graphs and issue rows, and
// recordings, shaped as the save and the end of a test make them.
#pragma once

#include <string>

#include "testdb/test_record.h"

namespace testdb::test {

inline TestRecord saved_test(const std::string& subject, const std::string& tag, uint8_t mode = testrecord::kRisk,
                             int32_t points = 0, int32_t issue_rows = 1) {
    using platform::records::DynamicArray;
    TestRecord r;
    r.Subject = subject;
    r.CaseTag = tag;
    r.TestTime = "18 Dec 2026, 14:30:05";
    r.Mode = mode;
    r.Profile = "Report of " + subject + "\r\nSecond line";
    r.NotesRTF = "{\\rtf1 notes of " + subject + "}";
    r.IssueRows = issue_rows;
    r.IssueCells = DynamicArray<std::string>::bounds({{0, issue_rows}, {0, 7}});
    for (int32_t row = 1; row < issue_rows; ++row)
        for (int32_t c = 0; c < 8; ++c) r.IssueCells(row, c) = "r" + std::to_string(row) + "c" + std::to_string(c);
    if (points > 0) {
        r.GraphsSaved = -1;
        r.GraphPoints = points;
        r.GraphData = DynamicArray<int16_t>::bounds({{0, 2000}, {0, 6}});
        for (int32_t p = 1; p <= points; ++p)
            for (int32_t g = 1; g <= 6; ++g) r.GraphData(p, g) = int16_t(p * 10 + g);
    } else {
        r.GraphData = DynamicArray<int16_t>::bounds({{0, 0}});
    }
    return r;
}

}  // namespace testdb::test

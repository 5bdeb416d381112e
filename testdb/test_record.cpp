/*
 * Turns a TestRecord into bytes and back in one fixed field order, builds the entries for
 * recordings and erased slots, and checks records before they are stored or shown. Reading passes
 * both arrays through read_shaped, which refuses a wrong shape before it makes room for the
 * elements. The three text checks share first_text, which walks the texts in file order and stops
 * at the first result. The last two functions clamp stored counts to what the arrays really hold.
 */
#include "testdb/test_record.h"

#include <algorithm>
#include <type_traits>

#include "platform/basic/error.h"
#include "platform/records/ansi_code_page.h"

namespace testdb {

namespace {

using platform::records::ArrayLimits;
using platform::records::Dimension;
using platform::records::DynamicArray;
using platform::records::RecordReader;
using platform::records::RecordWriter;

// Uses the error number of a file that ends too early. at is where the array header began, not
// where reading stopped.
[[noreturn]] void bad_shape(const RecordReader& r, size_t at, const std::string& what) {
    platform::basic::raise(platform::basic::err::InputPastEndOfFile,
                           r.source() + " is damaged: " + what + " at byte " + std::to_string(at) + " of " +
                               std::to_string(r.size()));
}

// Two dimensions give "(0 To 2001, 0 To 6)", none gives "()".
std::string shape_text(const std::vector<Dimension>& dims) {
    std::string s;
    for (const Dimension& d : dims) {
        s += (s.empty() ? "(" : ", ") + std::to_string(d.lower) + " To " + std::to_string(d.upper());
    }
    return s.empty() ? "()" : s + ")";
}

template <class T>
DynamicArray<T> read_shaped(RecordReader& r, const ArrayLimits& limits, const char* field,
                            bool (*fits)(const std::vector<Dimension>&)) {
    const size_t at = r.offset();
    // A string counts as 2 bytes here, the size of its length prefix, since its text may be empty.
    const std::vector<Dimension> dims = r.read_array_header(limits, std::is_same_v<T, std::string> ? 2 : sizeof(T));
    if (!fits(dims)) bad_shape(r, at, std::string(field) + " of the shape " + shape_text(dims));
    DynamicArray<T> a(dims);
    r.read_fixed(std::span<T>(a.elements()));
    return a;
}

// The row count is left open, while (0 To 1, 0 To 8) is refused for its ninth column. An array
// without dimensions passes because a default record is written that way.
bool issue_cells_fit(const std::vector<Dimension>& d) {
    if (d.empty()) return true;
    return d.size() == 2 && d[0].lower == 0 && d[1].lower == 0 && d[1].count <= testrecord::kIssueColumns;
}

// The shape matters besides the element count: (0 To 100, 0 To 7) has only 808 values, well under
// the limit of 14007, yet is refused for its eighth graph.
bool graph_data_fit(const std::vector<Dimension>& d) {
    for (const Dimension& x : d)
        if (x.lower != 0) return false;
    if (d.size() == 2) return d[0].count <= testrecord::kGraphPointsMax + 1 && d[1].count <= testrecord::kGraphsMax + 1;
    return d.size() <= 1;  // one dimension: the element count is bounded by the limits
}

size_t ansi_size(const std::string& s) {
    // Only a text that could be too long needs converting: no UTF-8 text grows in ANSI.
    return s.size() <= platform::records::kMaxStringBytes ? s.size() : platform::records::to_ansi(s).size();
}

}  // namespace

// The wave path becomes the Subject, so an empty path would make the slot count as free. GraphData
// has one dimension, for which replayable_points gives 0.
TestRecord recording_entry(const std::string& wave_path, const std::string& case_tag, const std::string& test_time) {
    TestRecord r;
    r.Mode = testrecord::kRecording;
    r.Subject = wave_path;
    r.CaseTag = case_tag;
    r.TestTime = test_time;
    r.IssueCells = DynamicArray<std::string>::bounds({{0, 0}, {0, 7}});
    r.GraphData = DynamicArray<int16_t>::bounds({{0, 0}});
    return r;
}

// Free by its empty Subject, but not equal to a default TestRecord, because both arrays have
// dimensions here.
TestRecord erased_entry() {
    TestRecord r;
    r.IssueCells = DynamicArray<std::string>::bounds({{0, 0}, {0, 7}});
    r.GraphData = DynamicArray<int16_t>::bounds({{0, 0}, {0, 0}});
    return r;
}

// The order of these calls is the file format. read_test_record must make the matching calls in
// the same order, or each later field is read from the wrong bytes.
void write_test_record(RecordWriter& w, const TestRecord& r) {
    w.write_string(r.CaseTag);
    w.write_string(r.Subject);
    w.write_string(r.TestTime);
    w.write_u8(r.Mode);
    w.write_u8(r.Actor);
    w.write_string(r.Profile);
    w.write_string(r.NotesRTF);
    w.write_i32(r.IssueRows);
    w.write_array(r.IssueCells);
    w.write_i16(r.GraphsSaved);
    w.write_i32(r.GraphPoints);
    w.write_array(r.GraphData);
}

// Fills a local record, so a read that raises partway hands the caller nothing half filled.
TestRecord read_test_record(RecordReader& in) {
    TestRecord r;
    r.CaseTag = in.read_string();
    r.Subject = in.read_string();
    r.TestTime = in.read_string();
    r.Mode = in.read_u8();
    r.Actor = in.read_u8();
    r.Profile = in.read_string();
    r.NotesRTF = in.read_string();
    r.IssueRows = in.read_i32();
    r.IssueCells = read_shaped<std::string>(in, ArrayLimits{2, 0, SIZE_MAX}, "the issue cells", issue_cells_fit);
    // A number, not a Boolean: only -1 says the graphs are there, and any other value is
    // kept as it stands so the next write gives the same bytes.
    r.GraphsSaved = in.read_i16();
    r.GraphPoints = in.read_i32();
    r.GraphData = read_shaped<int16_t>(
        in, ArrayLimits{2, 0, size_t(testrecord::kGraphPointsMax + 1) * (testrecord::kGraphsMax + 1)},
        "the graph values", graph_data_fit);
    return r;
}

namespace {

// Calls f(name, text) for each text of the record in file order until f gives a result;
// name() makes the field's name ("Subject", "IssueCells(3, 2)") for a text that needs it.
template <class Result, class Record, class F>
std::optional<Result> first_text(Record& r, F f) {
    using Text = std::remove_reference_t<decltype((r.CaseTag))>;  // const for a const record
    const std::pair<const char*, Text*> texts[] = {
        {"CaseTag", &r.CaseTag}, {"Subject", &r.Subject},   {"TestTime", &r.TestTime},
        {"Profile", &r.Profile}, {"NotesRTF", &r.NotesRTF},
    };
    for (const auto& [field, text] : texts)
        if (std::optional<Result> found = f([field = field] { return std::string(field); }, *text)) return found;
    // An array without dimensions has no elements, so the loop that looks at dims[0] is not
    // entered for it.
    const auto& dims = r.IssueCells.dims();
    auto& cells = r.IssueCells.elements();
    for (size_t i = 0; i < cells.size(); ++i) {
        // The first index runs fastest: with 4 rows, element 22 is row 22 % 4 = 2 and column 22 /
        // 4 = 5, named "IssueCells(2, 5)".
        const int32_t rows = dims[0].count;
        auto name = [&] {
            return "IssueCells(" + std::to_string(int32_t(i) % rows) + ", " + std::to_string(int32_t(i) / rows) + ")";
        };
        if (std::optional<Result> found = f(name, cells[i])) return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<OverlongField> first_overlong_field(const TestRecord& r) {
    return first_text<OverlongField>(r, [](const auto& name, const std::string& text) -> std::optional<OverlongField> {
        const size_t n = ansi_size(text);
        // A text of exactly the maximum length still fits.
        if (n <= platform::records::kMaxStringBytes) return std::nullopt;
        return OverlongField{name(), n};
    });
}

std::optional<LackingField> first_field_lacking_code_page(const TestRecord& r) {
    return first_text<LackingField>(r, [](const auto& name, const std::string& text) -> std::optional<LackingField> {
        std::optional<std::string> c = platform::records::first_character_lacking(text);
        if (!c) return std::nullopt;
        return LackingField{name(), std::move(*c)};
    });
}

std::vector<ReplacedLetters> keep_to_code_page(TestRecord& r) {
    std::vector<ReplacedLetters> replaced;
    // Each field is visited and none ends the walk.
    first_text<ReplacedLetters>(r, [&](const auto& name, std::string& text) -> std::optional<ReplacedLetters> {
        platform::records::CodePageFit fit = platform::records::fit_to_code_page(text);
        if (fit.lacking.empty()) return std::nullopt;
        // Fields without lacking letters are left untouched and are not reported.
        text = std::move(fit.text);
        replaced.push_back({name(), std::move(fit.lacking)});
        return std::nullopt;
    });
    return replaced;
}

int32_t replayable_points(const TestRecord& r) {
    if (r.GraphData.dimension_count() != 2) return 0;
    // The bound is the highest index, not the count: points 0 to 2000 give 2000, so a stored
    // 5000000 becomes 2000. The max with 0 below keeps the clamp's upper limit from falling under
    // its lower one, which std::clamp does not allow.
    const int32_t held = std::min(r.GraphData.dims()[0].upper(), testrecord::kGraphPointsMax);
    return std::clamp(r.GraphPoints, 0, std::max(held, 0));
}

int32_t restorable_issue_rows(const TestRecord& r) {
    // Rows 0 to 3 give 4, so a stored 5000000 becomes 4 and a stored -4 becomes 1. Without two
    // dimensions the answer is 1.
    const int32_t held = r.IssueCells.dimension_count() == 2 ? r.IssueCells.dims()[0].count : 1;
    return std::clamp(r.IssueRows, 1, std::max(held, 1));
}

}  // namespace testdb

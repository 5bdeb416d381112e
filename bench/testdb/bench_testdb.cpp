// Times the test database at its largest: writing all 1001 slots through the replaced file,
// and reading them back and listing every entry in the tree and the case-tag list.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "testdb/database_tree.h"
#include "testdb/test_database.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/tree_view.h"

namespace {

using Clock = std::chrono::steady_clock;
using testdb::TestDatabase;
using testdb::TestRecord;
using platform::records::DynamicArray;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

TestRecord full_test(int slot) {
    TestRecord r;
    r.Subject = "Subject " + std::to_string(slot);
    // Tags repeat every 50 slots, so slots 50 and 100 both get "Case 0" and the tag list has to
    // cope with many tests under one tag.
    r.CaseTag = "Case " + std::to_string(slot % 50);
    r.TestTime = "18 Dec 2026, 14:30:05";
    // The report grows by whole lines until it reaches 30000 characters. Each line carries its own
    // offset, so no two are alike: the first says "Segment 0" and, being 38 characters long, is
    // followed by "Segment 38".
    std::string report;
    while (report.size() < 30000) report += "Segment " + std::to_string(report.size()) + ": moderate stress, no jump.\r\n";
    r.Profile = report;
    r.NotesRTF = "{\\rtf1\\ansi " + report.substr(0, 8000) + "}";
    r.IssueRows = 21;
    // Both bounds are inclusive: columns 0 to 7 match the eight filled below, while rows 0 and 21
    // keep their default text.
    r.IssueCells = DynamicArray<std::string>::bounds({{0, 21}, {0, 7}});
    for (int i = 1; i < 21; ++i)
        for (int c = 0; c < 8; ++c) r.IssueCells(i, c) = "issue " + std::to_string(i) + "." + std::to_string(c);
    r.GraphsSaved = -1;
    r.GraphPoints = 2000;
    // Indexes run from 0 to 2000 and 0 to 6, but points and graphs are filled from 1. The
    // remainder keeps values within 0 to 99: point 10 of graph 2 gets 70 + 26 = 96.
    r.GraphData = DynamicArray<int16_t>::bounds({{0, 2000}, {0, 6}});
    for (int p = 1; p <= 2000; ++p)
        for (int g = 1; g <= 6; ++g) r.GraphData(p, g) = int16_t((p * 7 + g * 13) % 100);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path() / "bench_testdb";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / testdb::kTestDatabaseFileName;

    TestDatabase db;
    // Filling starts at slot 1, so slot 0 stays as constructed. It is done before the clock
    // starts, which keeps building the texts out of the write time.
    for (int s = 1; s <= TestDatabase::kLastSlot; ++s) db[s] = full_test(s);

    auto t0 = Clock::now();
    db.write(file);
    const double write_ms = ms_since(t0);
    const auto size = std::filesystem::file_size(file);

    platform::ui::TreeView tree;
    platform::ui::ComboBox tags;
    // A second database receives the file, so what gets listed comes from the read and not from
    // the records built above.
    TestDatabase loaded;
    t0 = Clock::now();
    const auto out = loaded.load(file);
    const double read_ms = ms_since(t0);
    // The clock restarts here, so reading and listing are timed apart and their sum below counts
    // neither twice.
    t0 = Clock::now();
    testdb::list_database(tree, tags, loaded);
    const double list_ms = ms_since(t0);

    std::printf("SubDB.ALD of 1000 saved tests: %.1f MB\n", double(size) / 1e6);
    std::printf("  write whole (one save):  %8.1f ms\n", write_ms);
    std::printf("  read whole:              %8.1f ms\n", read_ms);
    std::printf("  list tree and tags:      %8.1f ms (%d nodes, %d tags)\n", list_ms, tree.Count(), tags.ListCount());
    std::printf("  load and list:           %8.1f ms\n", read_ms + list_ms);
    std::filesystem::remove(file);
    // Damage reported by the load turns into a failing exit code, after the figures are printed
    // and the file is removed.
    return out.damage ? 1 : 0;
}

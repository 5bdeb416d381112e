// The whole-program tests judge "the program changed nothing in its folder" by a snapshot
// of the folder. It must see any change made in the folder, and nothing that tests running
// beside it do in folders of their own, although their executables share one inode.
#include <sys/stat.h>
#include <time.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/tests/program_process.h"

namespace app::test {
namespace {

timespec change_time(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_ctim;
}

bool later(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Waits until the clock that stamps files has passed the change time of `p`, so that the
// next change of it is stamped apart.
void await_next_stamp(const fs::path& p) {
    const timespec then = change_time(p);
    timespec now {};
    do ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    while (!later(now, then));
}

TEST(ProgramFolderSnapshot, ANeighboursFolderComingAndGoingChangesNothingInIt) {
    ProgramFolder folder;
    const fs::path program = folder.path() / kExecutable;
    if (fs::hard_link_count(program) < 2) GTEST_SKIP() << "the executable is a copy of the folder's own here";
    const auto before = folder.snapshot();
    const timespec then = change_time(program);
    await_next_stamp(program);
    std::optional<ProgramFolder> neighbour(std::in_place);
    await_next_stamp(program);
    neighbour.reset();
    ASSERT_TRUE(later(change_time(program), then)) << "the neighbour's link did not move the shared change time";
    EXPECT_EQ(changed_entries(before, folder.snapshot()), std::vector<std::string>{});
}

TEST(ProgramFolderSnapshot, SeesEveryChangeTheProgramCouldMake) {
    struct Case {
        const char* what;
        std::string entry;  // the one it changes
        std::function<void(const fs::path&)> change;
    };
    const std::vector<Case> cases = {
        {"a file added", "new.txt", [](const fs::path& dir) { std::ofstream(dir / "new.txt") << "x"; }},
        {"a file removed", "Recording one.wav", [](const fs::path& dir) { fs::remove(dir / "Recording one.wav"); }},
        {"a small file rewritten with its size and time", programstate::kProgramSettingsFileName,
         [](const fs::path& dir) {
             const fs::path settings = dir / programstate::kProgramSettingsFileName;
             const auto time = fs::last_write_time(settings);
             std::string text = slurp(settings);
             text[0] = text[0] == '#' ? ';' : '#';
             std::ofstream(settings, std::ios::binary) << text;
             fs::last_write_time(settings, time);
         }},
        {"the executable replaced by a copy", kExecutable,
         [](const fs::path& dir) {
             // (the shared inode itself is the build's and its neighbours': left alone)
             const fs::path program = dir / kExecutable;
             const auto time = fs::last_write_time(program);
             fs::copy_file(program, dir / "copy");
             fs::permissions(dir / "copy", fs::status(program).permissions());
             fs::last_write_time(dir / "copy", time);
             fs::rename(dir / "copy", program);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        const auto before = folder.snapshot();
        await_next_stamp(folder.path());
        c.change(folder.path());
        EXPECT_EQ(changed_entries(before, folder.snapshot()), std::vector<std::string>{c.entry});
    }
}

}  // namespace
}  // namespace app::test

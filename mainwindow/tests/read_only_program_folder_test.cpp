// A program folder that cannot be written: the program starts with its files in the user's
// data folder, says so once, in a box over its window that names the folders, and claims
// no save it did not make. The child drops root, for whom a folder's mode would not hold.
#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <filesystem>

#include "mainwindow/tests/main_window_fixture.h"
#include "platform/basic/program_folder.h"

namespace mainwindow::test {
namespace {

namespace fs = std::filesystem;

constexpr int kNotPermitted = 77;

class ProgramInReadOnlyFolder : public MainWindowFixture {};

TEST_F(ProgramInReadOnlyFolder, StartsSaysSoOnceInABoxAndClaimsNoSave) {
    const fs::path program = dir_.path() / "program", data = dir_.path() / "data";
    fs::create_directories(program);
    fs::create_directories(data);
    const auto open = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir_.path(), open);
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    fs::permissions(data, fs::perms::all);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(kNotPermitted);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        // As the program's start chooses its folder and makes its notes.
        const fs::path folder = platform::basic::choose_program_folder(program);
        platform::basic::set_program_folder(folder);
        MainWindowSetup s = setup();
        s.boxes_wait_for_window = true;  // as the program starts
        s.startup_notes.push_back(program_folder_startup_note(program, folder));
        MainWindow& w = load(std::move(s));
        loop_.advance(5000);
        w.form.Show();
        loop_.run_pending();
        int notes = 0, saved = 0, boxes = 0;
        for (std::string r : w.reports()) {
            notes += r.find(data.string()) != std::string::npos;
            std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            saved += r.find("saved") != std::string::npos && r.find("not be saved") == std::string::npos;
        }
        // A box over the window names where the files are and that those beside the program are not used.
        for (const auto& b : boxes_.shown())
            boxes += b.owner == &w.form && b.prompt.find((data / "TavrixPro").string()) != std::string::npos &&
                     b.prompt.find(program.string() + " are not used") != std::string::npos;
        ::_exit((folder == data / "TavrixPro" ? 0 : 1) | (notes == 1 ? 0 : 2) | (saved == 0 ? 0 : 4) |
                (boxes == 1 ? 0 : 8));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code == kNotPermitted) GTEST_SKIP() << "cannot drop to another user here";
    EXPECT_EQ(code, 0) << "1: another folder, 2: not one note naming it, 4: a save claimed, 8: not one box over the "
                          "window naming it";
    EXPECT_TRUE(fs::is_empty(program));
    EXPECT_FALSE(fs::is_empty(data / "TavrixPro"));
}

}  // namespace
}  // namespace mainwindow::test

// A program folder that cannot be written: the program starts with its files in the user's
// data folder, says so once, and claims no save it did not make. The child drops root, for
// whom a folder's mode would not hold.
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
#include "mainwindow/note_texts.h"
#include "platform/basic/program_folder.h"

namespace mainwindow::test {
namespace {

namespace fs = std::filesystem;

constexpr int kNotPermitted = 77;

class ProgramInReadOnlyFolder : public MainWindowFixture {};

TEST_F(ProgramInReadOnlyFolder, StartsSaysSoOnceAndClaimsNoSave) {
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
        s.startup_notes.push_back({notetext::FolderReadOnly, platform::basic::program_folder_note(program, folder), {}});
        const MainWindow& w = load(std::move(s));
        loop_.advance(5000);
        int notes = 0, saved = 0;
        for (std::string r : w.reports()) {
            notes += r.find(data.string()) != std::string::npos;
            std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            saved += r.find("saved") != std::string::npos && r.find("not be saved") == std::string::npos;
        }
        ::_exit(folder == data / "TavrixPro" && notes == 1 && saved == 0 ? 0 : 1 + notes * 10 + saved * 100);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code == kNotPermitted) GTEST_SKIP() << "cannot drop to another user here";
    EXPECT_EQ(code, 0) << "1 + 10 x notes naming the data folder + 100 x claims of a save";
    EXPECT_TRUE(fs::is_empty(program));
    EXPECT_FALSE(fs::is_empty(data / "TavrixPro"));
}

}  // namespace
}  // namespace mainwindow::test

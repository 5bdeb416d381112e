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
#include <fstream>
#include <functional>
#include <optional>

#include "mainwindow/tests/main_window_fixture.h"
#include "platform/basic/program_folder.h"
#include "platform/qt/offscreen.h"
#include "platform/qt/qt_print_service.h"
#include "platform/ui/fake_common_dialog.h"
#include "platform/ui/printer.h"
#include "testrun/test_run_state.h"

namespace mainwindow::test {
namespace {

namespace fs = std::filesystem;

constexpr int kNotPermitted = 77;

class ProgramInReadOnlyFolder : public MainWindowFixture {
protected:
    // The executable's folder, which the program's user may not write, and the user's data
    // folder, where the program's files go instead.
    fs::path program() const { return dir_.path() / "program"; }
    fs::path data() const { return dir_.path() / "data"; }

    // Runs body in a child process as another user with the two folders laid out, its data
    // folder and its folder in use chosen as the program's start chooses them, started from
    // the program's folder. Returns what body found wrong ("" for nothing), or nothing when
    // no other user can be had here.
    std::optional<std::string> in_read_only_program_folder(const std::function<std::string()>& body) {
        fs::create_directories(program());
        fs::create_directories(data());
        fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(program(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
        fs::permissions(data(), fs::perms::all);
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) return std::string("no pipe: ") + std::strerror(errno);
        const pid_t pid = ::fork();
        if (pid < 0) return std::string("no child: ") + std::strerror(errno);
        if (pid == 0) {
            ::close(pipe_fds[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(kNotPermitted);
            ::setenv("XDG_DATA_HOME", data().c_str(), 1);
            if (::chdir(program().c_str()) != 0) ::_exit(1);
            platform::basic::set_program_folder(platform::basic::choose_program_folder(program()));
            const std::string wrong = body();
            const bool sent = ::write(pipe_fds[1], wrong.data(), wrong.size()) == ssize_t(wrong.size());
            ::_exit(sent ? 0 : 1);
        }
        ::close(pipe_fds[1]);
        std::string wrong;
        char buf[4096];
        for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            wrong.append(buf, size_t(n));
        }
        ::close(pipe_fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kNotPermitted) return std::nullopt;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            wrong += "; the child ended with status " + std::to_string(status);
        return wrong;
    }
    fs::path folder_in_use() const { return data() / "TavrixPro"; }
    // A recorded test started and its recording there, for EndTest to name.
    void start_recorded_test(MainWindow& w) {
        w.GUI1_FScommand("RECMODE", "");
        w.GUI1_FScommand("STARTTEST", "");
        std::ofstream(testrun::state().RecFileName) << "RIFF recording";
    }
};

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

// Every place the program proposes for a file of the user's is the folder in use, not the
// read-only folder it was started from.
TEST_F(ProgramInReadOnlyFolder, EveryFolderItProposesIsTheFolderInUse) {
    const auto wrong = in_read_only_program_folder([&] {
        platform::ui::FakeCommonDialog dialogs;
        platform::qt::ensure_application();
        platform::qt::QtPrintService pdf(platform::qt::QtPrintService::Target::Pdf);
        platform::ui::set_print_service(&pdf);
        MainWindow& w = load();
        const std::string folder = platform::basic::program_folder().string();
        auto dialog_folder = [&] {
            return dialogs.file_requests().empty() ? std::string("no dialog") : dialogs.file_requests().back().init_dir;
        };
        struct Case {
            const char* what;
            std::function<std::string()> proposed;
        };
        const Case cases[] = {
            {"the recording's name after the test",
             [&] {
                 start_recorded_test(w);
                 w.GUI1_FScommand("ENDTEST", "");  // cancelled
                 return dialog_folder();
             }},
            {"the notes' Save As",
             [&] {
                 w.form.Text3.Text = "";
                 w.form.Toolbar1.user_click_button("Save");  // cancelled
                 return dialog_folder();
             }},
            {"a printout without a printer",
             [&] {
                 w.form.Toolbar1.user_click_button("Print");
                 return platform::ui::printer().last_outcome().file.parent_path().string();
             }},
        };
        std::string found;
        for (const Case& c : cases) {
            const std::string p = c.proposed();
            if (p != folder) found += std::string(c.what) + ": \"" + p + "\"; ";
        }
        platform::ui::set_print_service(nullptr);
        return found;
    });
    if (!wrong) GTEST_SKIP() << "cannot drop to another user here";
    EXPECT_EQ(*wrong, "") << "expected " << folder_in_use();
    EXPECT_TRUE(fs::is_empty(program()));
}

// A printout without a printer goes to the folder in use: the strip's line of its note does
// not send the user to the program's folder, which is the other one.
TEST_F(ProgramInReadOnlyFolder, APrintoutsStripLineSendsNoOneToTheProgramsFolder) {
    const auto wrong = in_read_only_program_folder([&] {
        platform::qt::ensure_application();
        platform::qt::QtPrintService pdf(platform::qt::QtPrintService::Target::Pdf);
        platform::ui::set_print_service(&pdf);
        MainWindow& w = load();
        // The line once it has shot in, after whatever stood there before has had its time.
        auto until_idle = [&] {
            for (int i = 0; i < 400 && !w.form.LabelEffect1.CurAction().empty(); ++i) loop_.advance(50);
        };
        auto strip_after = [&](const std::function<void()>& print) {
            loop_.advance(MainWindow::kNoteStandsMs + 1000);
            until_idle();
            print();
            loop_.advance(1000);
            until_idle();
            return w.form.LabelEffect1.Label1.Caption();
        };
        struct Case {
            const char* what;
            std::function<void()> print;
        };
        const Case cases[] = {
            {"the report", [&] { w.form.Label10.Click(); }},
            {"the notes", [&] { w.form.Toolbar1.user_click_button("Print"); }},
        };
        std::string found;
        for (const Case& c : cases) {
            const std::string line = strip_after(c.print);
            if (line.find("PDF") == std::string::npos || line.find("program's folder") != std::string::npos)
                found += std::string(c.what) + ": \"" + line + "\"; ";
        }
        platform::ui::set_print_service(nullptr);
        return found;
    });
    if (!wrong) GTEST_SKIP() << "cannot drop to another user here";
    EXPECT_EQ(*wrong, "");
}

// A name or a notes file chosen in the read-only folder fails with the system's reason and
// the path; the recording stays under its temporary name, and the box says where that is.
// The Cancel after the failed name keeps it for the next recorded test to keep aside.
TEST_F(ProgramInReadOnlyFolder, AFailedNameOrSaveSaysWhyAndWhere) {
    const std::string denied = std::strerror(EACCES);
    const auto wrong = in_read_only_program_folder([&] {
        platform::ui::FakeCommonDialog dialogs;
        MainWindow& w = load();
        std::string found;
        auto box_with = [&](const std::vector<std::string>& parts) {
            for (const auto& b : boxes_.shown()) {
                bool all = true;
                for (const std::string& part : parts) all = all && b.prompt.find(part) != std::string::npos;
                if (all) return true;
            }
            found += "no box with all of: " + parts.front() + " ...; ";
            return false;
        };

        start_recorded_test(w);
        const std::string temp = testrun::state().RecFileName;
        dialogs.answer_file((program() / "Smith.wav").string());
        dialogs.cancel_file();
        w.GUI1_FScommand("ENDTEST", "");
        box_with({text(151), (program() / "Smith.wav").string() + ": " + denied, text(365) + temp});
        if (!fs::is_regular_file(temp)) found += "the recording left its temporary name; ";
        const auto& trace = programstate::state().Fr_DBG.List1().items();
        // Said once, with the path: the strip's line is not said again before it.
        if (std::none_of(trace.begin(), trace.end(), [&](const std::string& line) {
                return line.starts_with(text(489) + temp) && line.find(text(488)) == std::string::npos;
            }))
            found += "the cancel's note does not say once where the recording is kept; ";

        w.form.Text3.Text = "";
        dialogs.answer_file((program() / "notes").string());
        w.form.Toolbar1.user_click_button("Save");
        loop_.run_pending();
        box_with({text(21), (program() / "notes.RTF").string() + ": " + denied});
        return found;
    });
    if (!wrong) GTEST_SKIP() << "cannot drop to another user here";
    EXPECT_EQ(*wrong, "");
    EXPECT_TRUE(fs::is_empty(program()));
}

}  // namespace
}  // namespace mainwindow::test

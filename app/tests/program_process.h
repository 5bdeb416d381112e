// A real TavrixPro for the whole-program tests: its own program folder in a temporary
// folder (the executable itself, hard-linked, mounted or copied, beside links to everything else the build put beside
// it, the simulated card, a loopback web address of its own and one recording in the database), and
// runs of it as child processes, driven by the test driver library (see program_driver.cpp)
// through QV_DRIVE, their error stream kept in a file.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <link.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mainwindow/tests/local_http_server.h"
#include "platform/audio/tests/temp_dir.h"
#include "programstate/program_settings.h"
#include "testdb/test_database.h"
#include "testdb/test_record.h"

namespace app::test {

namespace fs = std::filesystem;

inline constexpr const char* kExecutable = "TavrixPro";

inline fs::path bin_dir() { return fs::path(std::getenv("QV_BIN_DIR")); }
inline fs::path source_dir() { return fs::path(std::getenv("QV_SOURCE_DIR")); }
inline fs::path driver_library() { return fs::read_symlink("/proc/self/exe").parent_path() / "libqv_program_driver.so"; }

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sanitizer's runtime, when this test runs with one: the child must load it first.
inline std::string sanitizer_runtime() {
    std::string found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/libasan.so")) *static_cast<std::string*>(out) = info->dlpi_name;
            return 0;
        },
        &found);
    return found;
}

// A program folder of its own.
class ProgramFolder {
public:
    ProgramFolder() { fill(); }
    // The same on a small disk of its own that a test can fill up: a tmpfs of that size
    // ("1m"), in a mount namespace of the calling thread's own (the programs it starts
    // inherit it), with the executable mounted into it in place of a copy. Without the right
    // to mount, an ordinary folder (on_own_disk() tells).
    explicit ProgramFolder(const std::string& own_disk_size) {
        own_disk_ = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount("tmpfs", path().c_str(), "tmpfs", 0, ("mode=0700,size=" + own_disk_size).c_str()) == 0;
        fill();
    }
    ~ProgramFolder() {
        if (!own_disk_) return;
        ::umount2((path() / kExecutable).c_str(), MNT_DETACH);
        ::umount2(path().c_str(), MNT_DETACH);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    bool on_own_disk() const { return own_disk_; }

private:
    void fill() {
        for (const fs::directory_entry& e : fs::directory_iterator(bin_dir())) {
            const fs::path to = path() / e.path().filename();
            if (e.path().filename() == kExecutable) {
                // A file of the folder's own (its folder is the program's), linked where it can be;
                // on a disk of its own, the build's mounted over an empty file.
                std::error_code ec;
                if (own_disk_) {
                    { std::ofstream placeholder(to); }
                    if (::mount(e.path().c_str(), to.c_str(), nullptr, MS_BIND, nullptr) != 0)
                        ec = std::error_code(errno, std::generic_category());
                } else {
                    fs::create_hard_link(e.path(), to, ec);
                }
                shared_executable_ = !ec;
                if (ec) fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
            } else
                fs::create_symlink(e.path(), to);
        }
        programstate::ProgramSettings s;
        s.sound_card = programstate::SoundCardChoice::Sim;
        s.web_site_address = web_site_address();
        std::ofstream(path() / programstate::kProgramSettingsFileName) << programstate::program_settings_text(s);
        const fs::path recording = path() / "Recording one.wav";
        fs::copy_file(source_dir() / "player" / "fixtures" / "own_16bit_stereo.wav", recording);
        testdb::TestDatabase db;
        db[1] = testdb::recording_entry(recording.string(), "Case", "01/01/2026 10:00:00");
        db.write(path() / testdb::kTestDatabaseFileName);
    }

public:
    const fs::path& path() const { return dir_.path(); }
    // The web window's site: a loopback port of the folder's own that refuses connections.
    std::string web_site_address() const { return "http://127.0.0.1:" + std::to_string(web_port_.port()) + "/"; }

    // Every entry of the folder with its inode, owner, mode, size, change and modification
    // times (to the nanosecond) and, for a small file, its contents: any write shows. A
    // hard-linked executable shares its inode with the build's and with every other test's
    // folder, whose links come and go with those tests and move its change time; its other
    // fields still show a write, a change of mode or owner, or a file put in its place.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& e : fs::directory_iterator(path())) {
            struct stat st {};
            ::lstat(e.path().c_str(), &st);
            const bool shared = shared_executable_ && e.path().filename() == kExecutable;
            std::ostringstream s;
            s << st.st_ino << ' ' << st.st_uid << ':' << st.st_gid << ' ' << st.st_mode << ' ' << st.st_size << ' '
              << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec << ' ';
            if (!shared) s << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec;
            s << ':';
            if (S_ISREG(st.st_mode) && st.st_size < (1 << 20)) s << slurp(e.path());
            files[e.path().filename().string()] = s.str();
        }
        return files;
    }

private:
    platform::audio::test::TempDir dir_{"qv_program_"};
    bool own_disk_ = false;
    bool shared_executable_ = false;
    mainwindow::test::RefusingPort web_port_;
};

// The names of the entries that two snapshots of a folder do not have alike: what a failed
// check prints, in place of the folder's whole contents.
inline std::vector<std::string> changed_entries(const std::map<std::string, std::string>& before,
                                                const std::map<std::string, std::string>& after) {
    std::vector<std::string> names;
    for (const auto& [name, entry] : before)
        if (const auto it = after.find(name); it == after.end() || it->second != entry) names.push_back(name);
    for (const auto& [name, entry] : after)
        if (!before.count(name)) names.push_back(name);
    return names;
}

// A second user of the machine for a run (nobody), with a home folder of its own; only a
// test run as root can start a program as another user (available() tells).
class OtherUser {
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;
    OtherUser() { available_ = ::geteuid() == 0 && ::chown(home().c_str(), kUid, kGid) == 0; }
    bool available() const { return available_; }
    const fs::path& home() const { return home_.path(); }
    // The folder and what it holds become this user's, but for the executable, whose inode
    // the build and every other test's folder share.
    void give(const fs::path& folder) const {
        [[maybe_unused]] const int rc = ::lchown(folder.c_str(), kUid, kGid);
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            if (e.path().filename() == kExecutable) continue;
            [[maybe_unused]] const int rc2 = ::lchown(e.path().c_str(), kUid, kGid);
        }
    }

private:
    platform::audio::test::TempDir home_{"qv_home_"};
    bool available_ = false;
};

// One run of the program in a folder.
class ProgramRun {
public:
    // As user when given, with its home; else as the test's own user.
    ProgramRun(const fs::path& folder, const std::string& drive, const OtherUser* user = nullptr) : log_(folder.parent_path() / (folder.filename().string() + "_" + std::to_string(++count()) + ".log")) {
        std::string preload = driver_library().string();
        if (const std::string asan = sanitizer_runtime(); !asan.empty()) preload = asan + ":" + preload;
        const std::string program = (folder / kExecutable).string();
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            ::dup2(fd, 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a caller may ask for a real X server
            ::setenv("LD_PRELOAD", preload.c_str(), 1);
            ::setenv("QV_DRIVE", drive.c_str(), 1);
            if (user) {
                ::setenv("HOME", user->home().c_str(), 1);
                ::unsetenv("XDG_DATA_HOME");
                ::unsetenv("XDG_RUNTIME_DIR");
                if (::setgroups(0, nullptr) != 0 || ::setgid(OtherUser::kGid) != 0 || ::setuid(OtherUser::kUid) != 0)
                    ::_exit(126);
            }
#ifdef __SANITIZE_ADDRESS__
            // The web engine's own code deletes objects through a base of another size
            // (inside libQt6WebEngineCore), which AddressSanitizer stops the program for; the
            // check stays on everywhere else, and the engine's leaks are in lsan.supp.
            {
                const char* options = std::getenv("ASAN_OPTIONS");
                const std::string asan_options =
                    std::string(options ? options : "") + (options && *options ? ":" : "") + "new_delete_type_mismatch=0";
                ::setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
            }
#endif
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid_ < 0) {
            // Nothing started: ended at once, so that no wait or signal reaches another process.
            const int error = errno;
            std::ofstream(log_) << "fork failed: " << std::strerror(error) << "\n";
            status_ = 127;
        }
    }
    ~ProgramRun() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove(log_, ec);
    }

    // The exit status (128 + signal for a killed one), or -1 when it is still running after timeout.
    int wait(std::chrono::seconds timeout = std::chrono::seconds(180)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!ended() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return status_;
    }
    // Waits until the error stream holds text; false when the program ended or time ran out first.
    bool wait_for(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(120)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (said().find(text) != std::string::npos) return true;
            if (ended()) return said().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Only while it runs (or has ended unreaped): a reaped program's number may be another's by now.
    void signal(int sig) {
        if (pid_ > 0 && status_ < 0) ::kill(pid_, sig);
    }
    std::string said() const { return slurp(log_); }

private:
    // Whether the program has ended; its status is kept once it has.
    bool ended() {
        int st = 0;
        if (status_ < 0 && ::waitpid(pid_, &st, WNOHANG) == pid_)
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return status_ >= 0;
    }
    static int& count() {
        static int n = 0;
        return n;
    }
    fs::path log_;
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace app::test

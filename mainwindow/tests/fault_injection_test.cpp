// Faults during the whole-file rewrites: a full disk (a small tmpfs filled up, in
// a mount namespace of a child's own), a child killed at any point of a rewrite,
// and a read-only folder (a child that has dropped root, for whom the folder's
// mode holds). Each rewrite leaves the old file or the new one whole, and it
// reports a failure exactly when the new file is not there.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "libs/qmixer/qmixer.h"
#include "localisation/loc_file.h"
#include "libs/qmixer/qmixer_binding.h"
#include "mixer/mixer_definitions.h"
#include "mixer/mixer_window.h"
#include "mixer/mmixer.h"
#include "mainwindow/issue_list.h"
#include "platform/records/file_replace.h"
#include "mainwindow/message_table.h"
#include "mainwindow/sys_set_file.h"
#include "testdb/test_database.h"
#include "testdb/test_record.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/component/class_registry.h"
#include "platform/convert/wave_convert.h"
#include "platform/mixer/mixer_device.h"
#include "platform/mixer/mixer_restore.h"
#include "platform/mixer/sim/sim_mixer.h"
#include "platform/profile/system_folder.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/fake_message_box.h"
#include "platform/ui/rich_text_box.h"
#include "programstate/name_value_file.h"
#include "programstate/program_settings.h"
#include "programstate/thresholds_file.h"

namespace mainwindow {
namespace {

using namespace testdb;

namespace fs = std::filesystem;

std::vector<uint8_t> slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder under /tmp that a child without root can enter.
struct Scratch {
    fs::path path;
    Scratch() {
        char name[] = "/tmp/qv_faults_XXXXXX";
        path = ::mkdtemp(name);
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    ~Scratch() {
        std::error_code ec;
        fs::permissions(path / "folder", fs::perms::owner_all, ec);
        ::umount2((path / "folder").c_str(), MNT_DETACH);
        fs::remove_all(path, ec);
    }
};

// One whole-file rewrite: writes variant 0 or 1 of its file into the folder,
// raising (or failing) as the program would tell the user.
struct Rewrite {
    const char* name;
    const char* file;
    std::function<void(const fs::path& folder, int variant)> write;
};

void must(bool ok, const std::string& why) {
    if (!ok) platform::basic::raise(75, why);
}

fs::path source_dir() { return fs::path(std::getenv("QV_SOURCE_DIR")); }
fs::path bin_dir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin"; }

// The program's folder (or the settings folder) pointed at a test's folder while one rewrite runs.
struct ProgramFolderAt {
    explicit ProgramFolderAt(const fs::path& folder) { platform::basic::set_program_folder(folder); }
    ~ProgramFolderAt() { platform::basic::set_program_folder({}); }
};
struct SystemFolderAt {
    explicit SystemFolderAt(const fs::path& folder) { platform::profile::set_system_folder(folder); }
    ~SystemFolderAt() { platform::profile::set_system_folder({}); }
};

// The mixer restore file as a running record rewrites it: the record's entries are made
// against a simulated card (their first saves go to a file of the process's own), then the
// record goes on with the file in the folder, which is rewritten whole. A failure is what the
// record says of its last save.
void rewrite_mixer_restore(const fs::path& folder, int v) {
    namespace pm = platform::mixer;
    pm::sim::SimMixerSystem system(pm::sim::SimVariant::Standard);
    pm::set_mixer_system(&system);
    pm::MixerHandle h = 0;
    pm::mixer_open(h, 0);
    const fs::path first = folder.parent_path() / "first_restore.txt";
    pm::start_restore_record(first);
    for (uint32_t id : {0u, 1u, 3u, 4u}) {
        if (id > 1 && !v) break;
        pm::ControlDetails d;
        d.dwControlID = id;
        d.cChannels = 1;
        d.values = {id % 2 ? 1 : 30000};
        pm::mixer_set_control_details(h, d);
    }
    pm::start_restore_record(folder / pm::kRestoreFileName);
    const std::string problem = pm::restore_record_problem();
    pm::stop_restore_record();
    pm::set_mixer_system(nullptr);
    must(problem.empty(), problem);
}

std::vector<Rewrite> rewrites() {
    return {
        {"settings record", kSysSetFileName,
         [](const fs::path& folder, int v) {
             programstate::SysSetRecord r;
             r.TestMode = v;
             r.VornOn = v ? -1 : 0;
             write_sys_set(folder, r);
         }},
        {"message table", kMessageTableFileName,
         [](const fs::path& folder, int v) {
             testrun::MessageTable t;
             for (int i = 0; i < testrun::MessageTable::kRows; ++i) {
                 t.caption(i) = std::string(v ? 700 : 3, static_cast<char>('a' + i));
                 t.colour(i) = "&H0000FF00&";
             }
             write_message_table(folder, t);
         }},
        {"test database", kTestDatabaseFileName,
         [](const fs::path& folder, int v) {
             TestDatabase db;
             for (int slot = 1; slot <= 3 + 10 * v; ++slot) {
                 db[slot] = recording_entry("/tmp/r" + std::to_string(slot) + ".wav", "Case", "01/01/2026 10:00:00");
                 db[slot].NotesRTF = std::string(1000 * v, 'n');
             }
             db.write(folder / kTestDatabaseFileName);
         }},
        {"text table", "TVP_LOCAL.loc",
         [](const fs::path& folder, int v) {
             auto t = std::make_unique<localisation::Ez2Mod>();
             for (int i = 0; i < 1001; i += 1 + 9 * (1 - v)) t->LocTable[i].ShownText = "Text " + std::to_string(i);
             const std::string failure = localisation::save_loc_file(folder / "TVP_LOCAL.loc", *t);
             must(failure.empty(), failure);
         }},
        {"thresholds", programstate::kThresholdsFileName,
         [](const fs::path& folder, int v) {
             // The new file a long comment longer: past a page.
             const std::string text = programstate::thresholds_file_text(programstate::Thresholds{}) +
                                      (v ? std::string(6000, ';') + "\n" : "");
             std::string error;
             must(programstate::write_whole_text(folder / programstate::kThresholdsFileName, text, error), error);
         }},
        {"program settings", programstate::kProgramSettingsFileName,
         [](const fs::path& folder, int v) {
             programstate::ProgramSettings s;
             s.demo_recording = std::string(v ? 5000 : 4, 'd');
             std::string error;
             must(programstate::write_whole_text(folder / programstate::kProgramSettingsFileName,
                                                 programstate::program_settings_text(s), error),
                  error);
         }},
        {"issue list", "NEWISSUELIST.ISL",
         [](const fs::path& folder, int v) {
             IssueListRecord r;
             r.Count = 1 + 200 * v;
             r.Items.assign(static_cast<size_t>(r.Count), std::string(v ? 40 : 3, 'q'));
             platform::records::replace_file(folder / "NEWISSUELIST.ISL", issue_list_bytes(r));
         }},
        {"notes", "Notes.RTF",
         [](const fs::path& folder, int v) {
             platform::ui::RichTextBox box;
             box.SetText(v ? std::string(9000, 'x') : "short notes");
             box.SaveFile(folder / "Notes.RTF");
         }},
        {"simple mixer settings", mixer::kSimpleSettingsFileName,
         [](const fs::path& folder, int v) {
             // Through "Save Setting": a failure is the message box it shows.
             ProgramFolderAt at(folder);
             platform::ui::FakeMessageBox boxes;
             mixer::MMixer m;
             m.Check3.Value = int16_t(v);
             m.Txt_Dest(2).Text = v ? "9" : "2";
             m.Txt_Dest(9).Text = v ? "2" : "9";
             m.Command1.Click();
             must(boxes.shown().empty(), boxes.shown().empty() ? "" : boxes.last().prompt);
         }},
        {"mixer definitions", mixer::kDefinitionsFileName,
         [](const fs::path& folder, int v) {
             mixer::Definitions defs{};
             for (int32_t slot = 0; slot < mixer::kSlots; ++slot) defs[size_t(slot)] = {slot + v, mixer::kWholeControl};
             platform::records::replace_file(folder / mixer::kDefinitionsFileName, mixer::definitions_bytes(defs));
         }},
        {"mixer restore file", platform::mixer::kRestoreFileName, rewrite_mixer_restore},
        {"mixer library settings", "qmixer.ini",
         [](const fs::path& folder, int v) {
             // The library's template over a file the user edited.
             SystemFolderAt at(folder);
             if (v) {
                 must(qmixerForceWriteIni() == 0, "qmixer.ini could not be written");
             } else {
                 const std::string edited = "[LINES]\r\nLINEIN=2\r\n";
                 platform::records::replace_file(folder / "qmixer.ini", std::span(reinterpret_cast<const uint8_t*>(edited.data()), edited.size()));
             }
         }},
        {"component registration", platform::component::kRegistrationFile,
         [](const fs::path& folder, int v) {
             // The same library registered from two places: every class's line is replaced.
             const fs::path library = v ? folder.parent_path() / "copy" / "libduowav.so" : bin_dir() / "libduowav.so";
             platform::component::ClassRegistry(folder).register_library(library);
         }},
        {"player's conversion", "converted.wav",
         [](const fs::path& folder, int v) {
             platform::convert::convert_to_player_format(
                 source_dir() / (v ? "player/fixtures/cd_44k_stereo.wav" : "player/fixtures/mono_8bit.wav"),
                 folder / "converted.wav");
         }},
    };
}

// Runs f in a child process and gives its exit code (or 128 + the signal that ended it; -1
// when no child could be made).
int in_child(const std::function<int()>& f) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) ::_exit(f());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// 0 when the rewrite raised and left the old file, 1 when it did not and left the new one.
int outcome(const Rewrite& r, const fs::path& folder, const std::vector<uint8_t>& old_bytes,
            const std::vector<uint8_t>& new_bytes) {
    bool raised = false;
    try {
        r.write(folder, 1);
    } catch (const platform::basic::Error&) {
        raised = true;
    }
    const auto now = slurp(folder / r.file);
    if (raised) return now == old_bytes ? 0 : 10;
    return now == new_bytes ? 1 : 11;
}

constexpr int kNotPermitted = 77;

class FaultInjection : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        r_ = rewrites()[static_cast<size_t>(GetParam())];
        // The two variants as the rewrite writes them, on a healthy disk.
        fs::create_directories(scratch_.path / "plain");
        fs::create_directories(scratch_.path / "copy");
        fs::copy_file(bin_dir() / "libduowav.so", scratch_.path / "copy" / "libduowav.so");
        r_.write(scratch_.path / "plain", 0);
        old_ = slurp(scratch_.path / "plain" / r_.file);
        r_.write(scratch_.path / "plain", 1);
        new_ = slurp(scratch_.path / "plain" / r_.file);
        ASSERT_NE(old_, new_) << r_.name;
        folder_ = scratch_.path / "folder";
        fs::create_directories(folder_);
    }
    Scratch scratch_;
    Rewrite r_;
    std::vector<uint8_t> old_, new_;
    fs::path folder_;
};

TEST_P(FaultInjection, FullDiskLeavesTheOldFileAndSaysSo) {
    // With 0 to 3 pages left: the rewrite fails at its first byte, in its middle, or fits.
    for (int pages_free = 0; pages_free <= 3; ++pages_free) {
        const int code = in_child([&] {
            if (::unshare(CLONE_NEWNS) != 0) return kNotPermitted;
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNotPermitted;
            if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") != 0) return kNotPermitted;
            try {
                r_.write(folder_, 0);
            } catch (...) {
                return 3;
            }
            // Fill the disk, then give back the pages asked for.
            const int fd = ::open((folder_ / "filler").c_str(), O_CREAT | O_WRONLY, 0600);
            const std::vector<char> block(4096, 'f');
            off_t filled = 0;
            for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) filled += n;
            if (errno != ENOSPC) return 4;
            if (::ftruncate(fd, std::max<off_t>(0, filled - 4096 * pages_free)) != 0) return 5;
            ::close(fd);
            return outcome(r_, folder_, old_, new_);
        });
        if (code == kNotPermitted) GTEST_SKIP() << "no mount namespace with a tmpfs here";
        if (pages_free == 0)
            EXPECT_EQ(code, 0) << r_.name << ": a full disk must fail the rewrite";
        else
            EXPECT_TRUE(code == 0 || code == 1) << r_.name << " with " << pages_free << " pages free: " << code;
    }
}

TEST_P(FaultInjection, KilledMidWriteLeavesOneWholeFile) {
    r_.write(folder_, 0);
    for (int delay_us = 0; delay_us < 30000; delay_us += 1500) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0) << std::strerror(errno);  // (a kill of -1 would end every process)
        if (pid == 0) {
            for (int i = 1;; ++i) r_.write(folder_, i % 2);
        }
        ::usleep(static_cast<useconds_t>(delay_us));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const auto now = slurp(folder_ / r_.file);
        EXPECT_TRUE(now == old_ || now == new_) << r_.name << " killed after " << delay_us << " us: "
                                                << now.size() << " bytes";
    }
}

TEST_P(FaultInjection, ReadOnlyFolderRefusesTheRewrite) {
    r_.write(folder_, 0);
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const int code = in_child([&] {
        // Root writes anywhere: the folder's mode holds for a user.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return kNotPermitted;
        try {
            r_.write(folder_, 1);
        } catch (const platform::basic::Error&) {
            return 0;
        }
        return 11;  // claimed a save it could not make
    });
    if (code == kNotPermitted) GTEST_SKIP() << "cannot drop to another user here";
    EXPECT_EQ(code, 0) << r_.name;
    EXPECT_EQ(slurp(folder_ / r_.file), old_) << r_.name;
}

// A read-only program folder: the program keeps its files in the user's data folder instead.
TEST(ReadOnlyProgramFolder, FilesGoToTheUsersDataFolder) {
    Scratch scratch;
    const fs::path program = scratch.path / "folder", data = scratch.path / "data";
    fs::create_directories(program);
    fs::create_directories(data);
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    fs::permissions(data, fs::perms::all);
    const int code = in_child([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return kNotPermitted;
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        const fs::path chosen = platform::basic::choose_program_folder(program);
        if (chosen != data / "TavrixPro") return 1;
        try {
            write_sys_set(chosen, programstate::SysSetRecord{});
        } catch (const platform::basic::Error&) {
            return 2;
        }
        return 0;
    });
    if (code == kNotPermitted) GTEST_SKIP() << "cannot drop to another user here";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(data / "TavrixPro" / kSysSetFileName));
    EXPECT_FALSE(fs::exists(program / kSysSetFileName));
}

// The mixer's saves as the user meets them, in a program folder that cannot be written:
// each tells the user (a message box, or the mixer window's load failure that the main window
// reports) and claims no save it did not make.
struct UserPath {
    const char* name;
    const char* file;
    std::function<void(const fs::path& folder)> before;  // as root, while the folder is writable
    std::function<std::string()> act;                     // what the user was told
    const char* told;
};

std::vector<UserPath> mixer_user_paths() {
    auto load_window = [] {
        mixer::FR_MMixer().Hide();
        return mixer::FR_MMixer().load_failure();
    };
    return {
        {"simple mixer Save Setting", mixer::kSimpleSettingsFileName, [](const fs::path&) {},
         [] {
             platform::ui::FakeMessageBox boxes;
             mixer::MMixer m;
             m.Txt_Dest(2).Text = "9";
             m.Command1.Click();
             return boxes.shown().empty() ? std::string() : boxes.last().prompt;
         },
         "could not be saved"},
        {"simple mixer load, restore file", platform::mixer::kRestoreFileName, [](const fs::path&) {}, load_window,
         "will not be put back"},
        {"expert mixer load, damaged definitions", mixer::kDefinitionsFileName,
         [](const fs::path& folder) { std::ofstream(folder / mixer::kDefinitionsFileName) << "ab"; }, load_window,
         "definitions could not be saved"},
    };
}

TEST(MixerSaves, TheUserIsToldOfAFailureAndOfNoSuccess) {
    // The mixer library is bound from the build's folder before the program's folder moves.
    platform::basic::set_program_folder(bin_dir());
    libs::qmixer::bound::qmixerSrcVolume.pointer();
    libs::qmixer::bound::qmixerSrcMute.pointer();
    libs::qmixer::bound::qmixerDestMute.pointer();
    platform::basic::set_program_folder({});
    for (const UserPath& path : mixer_user_paths()) {
        Scratch scratch;
        const fs::path folder = scratch.path / "folder";
        fs::create_directories(folder);
        path.before(folder);
        const auto files_before = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
        const int code = in_child([&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return kNotPermitted;
            platform::ui::FakeEventLoop loop;
            platform::ui::set_event_loop(&loop);
            platform::mixer::sim::SimMixerSystem card(platform::mixer::sim::SimVariant::Standard);
            platform::mixer::set_mixer_system(&card);
            ProgramFolderAt at(folder);
            const std::string told = path.act();
            return told.find(path.told) != std::string::npos ? 0 : 1;
        });
        if (code == kNotPermitted) GTEST_SKIP() << "cannot drop to another user here";
        EXPECT_EQ(code, 0) << path.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), files_before) << path.name;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRewrite, FaultInjection, ::testing::Range(0, int(rewrites().size())), [](const auto& info) {
    std::string n = rewrites()[static_cast<size_t>(info.param)].name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
}  // namespace mainwindow

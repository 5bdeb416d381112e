// The whole program with its own mixer on a simulated card that keeps its values in a file,
// as a real card keeps them past the end of a process. A child runs the start-up, a test, the
// mixer window's "Set Play-Wave" and an orderly end, and is killed right after one card write
// of that run, for every write in turn; after the next start and its orderly end the card is
// as it was before the first start, and the next start tells what it put back. A control
// someone else changed between the runs is left as it is and traced.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "libs/qmixer/qmixer_binding.h"
#include "mainwindow/tests/main_window_fixture.h"
#include "platform/mixer/mixer_choice.h"
#include "platform/mixer/mixer_restore.h"
#include "platform/mixer/mixer_restore_file.h"
#include "platform/mixer/sim/sim_mixer.h"
#include "platform/mixer/sim/sim_mixer_state.h"
#include "platform/ui/fake_common_dialog.h"

namespace mainwindow {
namespace {

namespace fs = std::filesystem;
namespace pm = platform::mixer;
using CardState = std::map<uint32_t, std::vector<int32_t>>;

// The stretches of a run, in order; a run's card writes are numbered from 1 across them all.
enum Stretch { StartUp, ATest, SetPlayWave, OrderlyEnd, kStretches };
const char* const kStretchNames[kStretches] = {"start-up", "a test", "Set Play-Wave", "orderly end"};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const fs::path& p) {
    std::vector<std::string> lines;
    std::stringstream in(slurp(p));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The card as a process that keeps it in the folder finds it.
pm::sim::SimMixerCard card_in(const fs::path& folder) {
    pm::sim::SimMixerCard card(pm::sim::sim_layout(pm::sim::SimVariant::Standard));
    card.keep_state_in(folder / pm::sim::kSimMixerStateFileName);
    return card;
}

class MixerKillTest : public test::MainWindowFixture {
protected:
    // The mixer library is found in the build's bin folder; once bound it stays loaded.
    static void SetUpTestSuite() {
        platform::basic::set_program_folder(test::bin_dir());
        libs::qmixer::bound::qmixerDebug.pointer();
        libs::qmixer::bound::qmixerSrcVolume.pointer();
        platform::basic::set_program_folder({});
    }
    void SetUp() override {
        MainWindowFixture::SetUp();
        mixer::set_mixer_implementations(nullptr, nullptr);  // the window's own mixers
    }

    // A program folder whose card holds the user's settings, not the power-on values.
    fs::path new_folder(const std::string& name) {
        const fs::path folder = dir_.path() / name;
        fs::create_directories(folder);
        pm::sim::SimMixerCard card = card_in(folder);
        card.set_values(0, {40000, 38000});                                  // master volume
        card.set_values(1, {1, 1});                                          // master mute on
        card.set_values(uint32_t(card.control_id(0, 3, pm::control::Volume)), {12345, 12345});  // line playback
        card.set_values(uint32_t(card.control_id(0, 4, pm::control::Mute)), {1});                 // mic playback muted
        const uint32_t mux = uint32_t(card.control_id(1, -1, pm::control::Mux));
        card.set_values(mux, {0, 1, 0, 0});                                  // recording from CD
        return folder;
    }

    // Runs the program in a child with its folder: the start-up, then (a whole run) a test on
    // the microphone, Set Play-Wave, and in every run the orderly end. The child is killed
    // right after card write kill_after (0: never). It leaves in the folder the card writes at
    // the end of each stretch, what the window reported, and the mixer's put-back trace at the
    // start.
    int run_child(const fs::path& folder, bool whole_run, uint32_t kill_after) {
        std::fflush(nullptr);  // nothing buffered is written twice
        const pid_t pid = ::fork();
        if (pid < 0) return -1;
        if (pid == 0) ::_exit(run_program(folder, whole_run, kill_after));
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int run_program(const fs::path& folder, bool whole_run, uint32_t kill_after) {
        platform::basic::set_program_folder(folder);
        // As the program makes it on a machine without a sound card.
        const auto system =
            pm::make_mixer_system(pm::MixerChoice::Simulated, "default", folder / pm::sim::kSimMixerStateFileName);
        pm::set_mixer_system(system.get());
        auto& card = static_cast<pm::sim::SimMixerSystem&>(*system).card(0);
        card.set_write_listener([kill_after](uint32_t writes) {
            if (writes == kill_after) ::raise(SIGKILL);
        });
        std::ofstream writes(folder / "writes.txt");
        MainWindow& w = load();
        writes << card.writes() << std::endl;
        std::ofstream(folder / "trace.txt") << [] {
            std::string t;
            for (const std::string& line : mixer::FR_MMixer().last_put_back().trace) t += line + "\n";
            return t;
        }();
        if (whole_run) {
            // A test on the microphone: the source switched there and back.
            w.GUI1_FScommand("SETSOURCE", "");
            w.GUI1_FScommand("STARTTEST", "");
            loop_.advance(500);
            dialogs_.cancel_file();
            w.GUI1_FScommand("ENDTEST", "");
            w.GUI1_FScommand("SETSOURCE", "");
            writes << card.writes() << std::endl;
            mixer::FR_MMixer().Command3.Value = true;  // Set Play-Wave
            writes << card.writes() << std::endl;
        }
        std::ofstream reports(folder / "reports.txt");
        for (const std::string& r : w.reports()) reports << r << "\n";
        reports.flush();
        w.form.MNU_END.Click();
        loop_.advance(1000);
        loop_.advance(1000);
        writes << card.writes() << std::endl;
        if (w.form.loaded()) return 3;
        window_.reset();
        pm::set_mixer_system(nullptr);
        return 0;
    }

    // What the next start said of the mixer (the reports that name it).
    static std::vector<std::string> mixer_reports(const fs::path& folder) {
        std::vector<std::string> said;
        for (const std::string& r : lines_of(folder / "reports.txt"))
            if (r.find("mixer") != std::string::npos) said.push_back(r);
        return said;
    }

    platform::ui::FakeCommonDialog dialogs_;
};

// Each stretch's kill points are shared out among a few tests (every kShares-th write), so
// that each stays short in a sanitizer build.
constexpr int kShares = 4;

class KillAfterEachWrite : public MixerKillTest, public testing::WithParamInterface<int> {};

TEST_P(KillAfterEachWrite, TheNextStartAndItsEndLeaveTheCardAsItWas) {
    const Stretch stretch = Stretch(GetParam() / kShares);
    const uint32_t share = uint32_t(GetParam() % kShares);
    // A run that is not killed: where each stretch's writes begin and end.
    const fs::path plain = new_folder("plain");
    const CardState original = card_in(plain).state();
    ASSERT_EQ(run_child(plain, true, 0), 0);
    EXPECT_EQ(card_in(plain).state(), original) << "an orderly run leaves the card as it found it";
    const std::vector<std::string> ends = lines_of(plain / "writes.txt");
    ASSERT_EQ(ends.size(), size_t{kStretches});
    const uint32_t first = stretch == StartUp ? 1 : uint32_t(std::stoul(ends[size_t(stretch) - 1])) + 1;
    const uint32_t last = uint32_t(std::stoul(ends[size_t(stretch)]));
    ASSERT_LE(first, last) << kStretchNames[stretch] << " writes nothing to the card";
    std::printf("%s: card writes %u to %u\n", kStretchNames[stretch], first, last);

    int kills = 0, restored_all = 0;
    for (uint32_t kill = first + share; kill <= last; kill += kShares) {
        ++kills;
        SCOPED_TRACE(std::string(kStretchNames[stretch]) + ", killed after card write " + std::to_string(kill));
        const fs::path folder = new_folder("kill_" + std::to_string(kill));
        ASSERT_EQ(run_child(folder, true, kill), 128 + SIGKILL);
        const CardState left = card_in(folder).state();
        int changed = 0;
        for (const auto& [id, values] : left) changed += values != original.at(id);

        ASSERT_EQ(run_child(folder, false, 0), 0);
        const CardState after = card_in(folder).state();
        EXPECT_EQ(after, original);
        EXPECT_FALSE(fs::exists(folder / pm::kRestoreFileName));
        // The next start says what it put back, and nothing else of the mixer.
        const std::vector<std::string> said = mixer_reports(folder);
        if (changed == 0) {
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            EXPECT_EQ(said, (std::vector<std::string>{"The sound card's mixer was left changed by an earlier run; " +
                                                      std::to_string(changed) +
                                                      (changed == 1 ? " of its settings was put back."
                                                                    : " of its settings were put back.")}));
        }
        EXPECT_EQ(slurp(folder / "trace.txt"), "");
        restored_all += after == original;
    }
    std::printf("%s, share %u of %d: %d kill points, %d with the card as it was\n", kStretchNames[stretch],
                share + 1, kShares, kills, restored_all);
}

INSTANTIATE_TEST_SUITE_P(EveryStretch, KillAfterEachWrite, testing::Range(0, int(kStretches) * kShares),
                         [](const auto& info) {
                             std::string n = kStretchNames[info.param / kShares];
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n + "_" + std::to_string(info.param % kShares + 1) + "_of_" +
                                    std::to_string(kShares);
                         });

TEST_F(MixerKillTest, AControlChangedFromOutsideBetweenTheRunsIsLeftAndTraced) {
    const fs::path plain = new_folder("plain");
    ASSERT_EQ(run_child(plain, true, 0), 0);
    const uint32_t start_up_writes = uint32_t(std::stoul(lines_of(plain / "writes.txt").at(0)));

    const fs::path folder = new_folder("outside");
    const CardState original = card_in(folder).state();
    ASSERT_EQ(run_child(folder, true, start_up_writes), 128 + SIGKILL);
    std::string problem;
    const auto entries = pm::restore_file_entries(slurp(folder / pm::kRestoreFileName), problem);
    ASSERT_FALSE(entries.empty()) << problem;
    // Another program moves a volume the killed run had changed.
    const auto volume = std::find_if(entries.begin(), entries.end(),
                                     [](const auto& e) { return e.type == pm::control::Volume; });
    ASSERT_NE(volume, entries.end());
    const std::vector<int32_t> outside(volume->before.size(), 777);
    {
        pm::sim::SimMixerCard card = card_in(folder);
        card.set_values(volume->id, outside);
    }
    ASSERT_EQ(run_child(folder, false, 0), 0);
    const CardState after = card_in(folder).state();
    EXPECT_EQ(after.at(volume->id), outside);
    for (const auto& [id, values] : after) {
        if (id != volume->id) {
            EXPECT_EQ(values, original.at(id)) << "control " << id;
        }
    }
    const std::vector<std::string> said = mixer_reports(folder);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("1 mixer setting an earlier run left changed was changed again since and is left as "
                           "it is."),
              std::string::npos)
        << said[0];
    EXPECT_EQ(slurp(folder / "trace.txt"), "control " + std::to_string(volume->id) + " (" + volume->name +
                                               ") of 'Simulated Mixer': changed by someone else since, left as it is\n");
}

}  // namespace
}  // namespace mainwindow

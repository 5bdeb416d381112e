#include "platform/mixer/mixer_restore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <map>

#include "platform/audio/tests/temp_dir.h"
#include "platform/mixer/mixer_device.h"
#include "platform/mixer/mixer_restore_file.h"
#include "platform/mixer/sim/sim_mixer.h"

namespace platform::mixer {
namespace {

namespace fs = std::filesystem;
using sim::SimMixerSystem;
using sim::SimVariant;

class MixerRestore : public testing::Test {
protected:
    void SetUp() override {
        set_mixer_system(&system_);
        ASSERT_EQ(mixer_open(handle_, 0), mr::Ok);
    }
    void TearDown() override {
        stop_restore_record();
        set_mixer_system(nullptr);
    }
    MixerResult write(uint32_t id, std::vector<int32_t> values, uint32_t channels = 1, uint32_t items = 0) {
        ControlDetails d;
        d.dwControlID = id;
        d.cChannels = channels;
        d.cMultipleItems = items;
        d.values = std::move(values);
        return mixer_set_control_details(handle_, d);
    }
    fs::path file() const { return dir_.path() / kRestoreFileName; }
    std::string text() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    platform::audio::test::TempDir dir_{"qv_mixer_restore_"};
    SimMixerSystem system_{SimVariant::Standard};
    sim::SimMixerCard& card_ = system_.card(0);
    MixerHandle handle_ = 0;
};

TEST_F(MixerRestore, TheFirstValuesAreSavedBeforeTheFirstChangeAndPutBackOnEveryChannel) {
    card_.set_values(2, {1000, 2000});
    const auto before = card_.state();
    start_restore_record(file());
    EXPECT_FALSE(fs::exists(file()));  // nothing changed yet
    EXPECT_EQ(write(2, {30000}), mr::Ok);
    EXPECT_NE(text().find("\t2\t"), std::string::npos);
    // The values before, and the ones about to be written, before they reach the card.
    EXPECT_NE(text().find("1000,2000\t1000,2000\t30000,30000"), std::string::npos);
    EXPECT_EQ(write(2, {40000}), mr::Ok);
    EXPECT_EQ(write(13, {0, 0, 1, 0}, 1, 4), mr::Ok);
    const PutBack p = put_back_changes();
    EXPECT_EQ(p.restored, 2);
    EXPECT_EQ(card_.state(), before);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(restore_record_running());
}

TEST_F(MixerRestore, AControlSomeoneElseChangedIsLeftAndTraced) {
    const auto mute_before = card_.values(1);
    start_restore_record(file());
    write(0, {100});
    write(1, {1});
    card_.set_values(0, {7, 7});  // another program moves the master volume
    const PutBack p = put_back_changes();
    EXPECT_EQ(p.restored, 1);
    EXPECT_EQ(p.left_changed, 1);
    ASSERT_EQ(p.trace.size(), 1u);
    EXPECT_NE(p.trace.front().find("Master Volume"), std::string::npos);
    EXPECT_EQ(card_.values(0), (std::vector<int32_t>{7, 7}));
    EXPECT_EQ(card_.values(1), mute_before);
}

TEST_F(MixerRestore, TheNextStartPutsBackWhatAKilledRunLeft) {
    const auto before = card_.state();
    start_restore_record(file());
    write(3, {1});
    write(8, {0});
    stop_restore_record();  // the run ends without putting back; the file stays
    ASSERT_TRUE(fs::exists(file()));
    const PutBack p = put_back_from_file(file());
    EXPECT_EQ(p.restored, 2);
    EXPECT_TRUE(p.problem.empty());
    EXPECT_EQ(card_.state(), before);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(put_back_from_file(file()).restored, 0);  // no file: nothing to do
}

TEST_F(MixerRestore, EntriesOfAnotherCardAreSkippedAndADamagedFileIsSaidSo) {
    start_restore_record(file());
    write(3, {1});
    stop_restore_record();
    SimMixerSystem other(SimVariant::OddBounds);
    set_mixer_system(&other);
    // Same layout, another name: not this card.
    SimMixerSystem renamed;
    renamed.add_card(sim::sim_layout(SimVariant::Standard, "Another Card"));
    set_mixer_system(&renamed);
    const auto untouched = renamed.card(0).state();
    const PutBack p = put_back_from_file(file());
    EXPECT_EQ(p.other_card, 1);
    EXPECT_EQ(p.restored, 0);
    EXPECT_EQ(renamed.card(0).state(), untouched);

    std::ofstream(file(), std::ios::binary) << "something else\n";
    EXPECT_FALSE(put_back_from_file(file()).problem.empty());
    EXPECT_FALSE(fs::exists(file()));
}

// A damaged or hostile file must not give the card what the device layer would refuse:
// a volume past its bounds, a mute that is neither on nor off, a selection of no source.
TEST_F(MixerRestore, ValuesAControlCannotTakeAreNotWrittenBack) {
    start_restore_record(file());
    write(0, {100});
    write(1, {1});
    write(13, {0, 0, 1, 0}, 1, 4);
    stop_restore_record();
    const auto changed = card_.state();
    std::string problem;
    auto entries = restore_file_entries(text(), problem);
    ASSERT_EQ(entries.size(), 3u);
    entries[0].before = {70000, 5};
    entries[1].before = {7, 0};
    entries[2].before = {0, 0, 0, 0};
    std::ofstream(file(), std::ios::binary) << restore_file_text(entries);
    const PutBack p = put_back_from_file(file());
    EXPECT_EQ(p.restored, 0);
    EXPECT_EQ(card_.state(), changed);
    EXPECT_EQ(p.trace.size(), 3u);
    EXPECT_FALSE(p.problem.empty());
}

// Device, id and type are written as unsigned numbers and must read back as written, the
// largest type included.
// A restore file that stops being written is told once, when it happens, and again only
// after a write went through in between.
TEST_F(MixerRestore, AFileThatStopsBeingWrittenIsToldOnceWhenItHappens) {
    std::vector<std::string> told;
    set_restore_problem_listener([&](const std::string& message) { told.push_back(message); });
    const fs::path folder = dir_.path() / "run";
    fs::create_directories(folder);
    start_restore_record(folder / kRestoreFileName);
    EXPECT_EQ(write(2, {30000}), mr::Ok);
    EXPECT_TRUE(told.empty());
    fs::remove_all(folder);  // the folder goes: every save fails from here
    EXPECT_EQ(write(13, {0, 0, 1, 0}, 1, 4), mr::Ok);
    EXPECT_EQ(write(13, {0, 1, 0, 0}, 1, 4), mr::Ok);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Mixer restore: the mixer restore file ", 0), 0u) << told[0];
    EXPECT_NE(told[0].find("after a crash the sound card's mixer will not be put back."), std::string::npos);
    EXPECT_EQ(restore_problem_message(restore_record_problem()), told[0]);
    fs::create_directories(folder);
    EXPECT_EQ(write(2, {20000}), mr::Ok);  // goes through
    EXPECT_TRUE(restore_record_problem().empty());
    fs::remove_all(folder);
    EXPECT_EQ(write(2, {10000}), mr::Ok);
    EXPECT_EQ(told.size(), 2u);
    set_restore_problem_listener(nullptr);
}

// Without a listener the error stream hears of it, once however many saves fail.
TEST_F(MixerRestore, AFileThatCannotBeWrittenIsWrittenToTheErrorStreamOnce) {
    const fs::path folder = dir_.path() / "gone";  // no such folder: every save fails
    start_restore_record(folder / kRestoreFileName);
    testing::internal::CaptureStderr();
    for (int32_t v : {30000, 20000, 10000, 5000}) EXPECT_EQ(write(2, {v}), mr::Ok);
    const std::string err = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = err.find("TavrixPro: "); at != std::string::npos; at = err.find("TavrixPro: ", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_NE(err.find("Mixer restore: the mixer restore file "), std::string::npos) << err;
}

TEST(MixerRestoreFile, EveryEntryTheWriterMakesReadsBack) {
    RestoreEntry e{3, "Card\tName", 0xFFFFFFFFu, 0x90000000u, "Mute", {-5, 0}, {1, 2147483647}, {INT32_MIN, 7}};
    std::string problem;
    const auto back = restore_file_entries(restore_file_text({e}), problem);
    e.product = "Card Name";
    EXPECT_EQ(back, std::vector<RestoreEntry>{e});
    EXPECT_TRUE(problem.empty()) << problem;
    for (const char* bad : {"-1\t0\t0\t0\t0\tp\tn", "0\t4294967296\t0\t0\t0\tp\tn", "0\t+1\t0\t0\t0\tp\tn"}) {
        problem.clear();
        EXPECT_TRUE(restore_file_entries(std::string("TavrixPro mixer restore 1\n") + bad + "\n", problem).empty()) << bad;
        EXPECT_FALSE(problem.empty()) << bad;
    }
    // A file an earlier version left holds no values about to be written: the last ones stand in.
    problem.clear();
    const auto first_form = restore_file_entries("TavrixPro mixer restore 1\n0\t2\t5\t1,2\t3,4\tCard\tWave\n", problem);
    ASSERT_EQ(first_form.size(), 1u);
    EXPECT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(first_form[0].next, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(first_form[0].name, "Wave");
}

// A kill can come right after any write reached the card, before the record's next save:
// the next start finds the card as that write left it and the file as it was then, and puts
// every control back all the same.
TEST_F(MixerRestore, AKillRightAfterAnyWriteIsPutBackAtTheNextStart) {
    card_.set_values(2, {1000, 2000});
    const auto before = card_.state();
    struct Moment {
        std::map<uint32_t, std::vector<int32_t>> card;
        std::string file;
    };
    std::vector<Moment> kills;
    card_.set_write_listener([&](uint32_t) { kills.push_back({card_.state(), text()}); });
    start_restore_record(file());
    struct Write {
        uint32_t id;
        std::vector<int32_t> values;
        uint32_t channels, items;
    };
    for (const Write& w : {Write{2, {30000}, 1, 0}, Write{2, {40000}, 1, 0}, Write{1, {1}, 1, 0},
                           Write{13, {0, 0, 1, 0}, 1, 4}, Write{2, {40000}, 1, 0}, Write{2, {5, 6}, 2, 0},
                           Write{1, {0}, 1, 0}, Write{13, {0, 1, 0, 0}, 1, 4}, Write{2, {1000, 2000}, 2, 0}})
        ASSERT_EQ(write(w.id, w.values, w.channels, w.items), mr::Ok);
    card_.set_write_listener(nullptr);
    stop_restore_record();
    ASSERT_EQ(kills.size(), 9u);
    // Also killed between a save and its write: the file names the write, the card is as before it.
    for (size_t k = 0, n = kills.size(); k < n; ++k) kills.push_back({k ? kills[k - 1].card : before, kills[k].file});
    for (size_t k = 0; k < kills.size(); ++k) {
        SCOPED_TRACE("killed at moment " + std::to_string(k + 1));
        for (const auto& [id, values] : kills[k].card) card_.set_values(id, values);
        std::ofstream(file(), std::ios::binary) << kills[k].file;
        const PutBack p = put_back_from_file(file());
        EXPECT_EQ(p.left_changed, 0);
        EXPECT_TRUE(p.trace.empty()) << p.trace.front();
        EXPECT_EQ(card_.state(), before);
    }
}

}  // namespace
}  // namespace platform::mixer

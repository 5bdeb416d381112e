// The diagnostic dump qmixer.log, through the binding.
#include "libs/qmixer/tests/qmixer_fixture.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace libs::qmixer::test {
namespace {

using bound::qmixerDebug;

// Must stay clear of the child's result bits, 0 to 3, and of the 128 and up that stands for death
// by a signal.
constexpr int kNotPermitted = 77;

class Dump : public Qmixer {
protected:
    // A missing log reads as an empty string, so a dump that wrote nothing fails the text checks
    // instead of throwing.
    std::string log() const { return read_text(program() / "qmixer.log"); }
    static std::string golden(const std::string& name) {
        // Without QV_SOURCE_DIR the golden file is looked up from the working directory.
        const char* source = std::getenv("QV_SOURCE_DIR");
        return read_text(fs::path(source ? source : ".") / "libs/qmixer/tests/golden" / name);
    }
};

// The longer listing comes first, so the exact comparison after it proves that a second call
// replaces the file and leaves no old lines behind.
TEST_F(Dump, NoDeviceAndTwoCallsInARow) {
    SimMixerSystem two;
    two.add_card();
    two.add_card();
    pm::set_mixer_system(&two);
    ASSERT_EQ(qmixerDebug(), 0);
    EXPECT_NE(log().find(" Driver 1: Simulated Mixer 2\r\n"), std::string::npos);
    SimMixerSystem none;
    pm::set_mixer_system(&none);
    ASSERT_EQ(qmixerDebug(), 0);
    EXPECT_EQ(log(), "Number of drivers: 0\r\n");
    pm::set_mixer_system(nullptr);
    ASSERT_EQ(qmixerDebug(), 0);
    EXPECT_EQ(log(), "Number of drivers: 0\r\n");
}

// Four devices: a line query failing, an open refused, a capabilities query failing with a
// code it has no word for, a control query failing.
TEST_F(Dump, EqualsTheGoldenListing) {
    SimMixerSystem s;
    s.add_card().fail_query(5, pm::mr::InvalidLine);  // capabilities, open, destination 0, its controls, source 0
    s.add_card().faults().refuse_open = true;
    s.add_card().fail_query(1, pm::mr::NoDriver);
    // The fourth query is the one for destination 0's controls, after capabilities, open and the
    // destination itself.
    s.add_card(SimVariant::MixerNotMux).fail_query(4, pm::mr::InvalidControl);
    pm::set_mixer_system(&s);
    ASSERT_EQ(qmixerDebug(), 0);
    // Both files are read as raw bytes, so line endings count: a golden file converted to bare
    // line feeds no longer matches.
    EXPECT_EQ(log(), golden("qmixer_four_devices.log"));
}

// The same code gets a different text by query: 1025 is MIXERR_INVALCONTROL for a control query
// but UNKNOWN: 1025 for the other two.
TEST_F(Dump, ErrorWordsDependOnTheQuery) {
    struct Case {
        int32_t code;
        const char* caps;
        const char* line;
        const char* control;
    } cases[] = {
        {2, "MMSYSERR_BADDEVICEID", "MMSYSERR_BADDEVICEID", "MMSYSERR_BADDEVICEID"},
        {5, "MMSYSERR_INVALHANDLE", "MMSYSERR_INVALHANDLE", "MMSYSERR_INVALHANDLE"},
        {6, "UNKNOWN: 6", "MMSYSERR_NODRIVER", "MMSYSERR_NODRIVER"},
        {10, "MMSYSERR_INVALFLAG", "MMSYSERR_INVALFLAG", "MMSYSERR_INVALFLAG"},
        {11, "MMSYSERR_INVALPARAM", "MMSYSERR_INVALPARAM", "MMSYSERR_INVALPARAM"},
        {1024, "UNKNOWN: 1024", "MIXERR_INVALLINE", "MIXERR_INVALLINE"},
        {1025, "UNKNOWN: 1025", "UNKNOWN: 1025", "MIXERR_INVALCONTROL"},
        {1026, "UNKNOWN: 1026", "UNKNOWN: 1026", "UNKNOWN: 1026"},
        {1, "UNKNOWN: 1", "UNKNOWN: 1", "UNKNOWN: 1"},
    };
    for (const auto& c : cases) {
        // Pairs the position of a query in the dump with the line its failure must produce;
        // position 2 is the open, which has no error word here.
        const struct {
            int32_t query;
            std::string shown;
        } where[] = {{1, std::string(" Driver 0: ERROR >>> ") + c.caps},
                     {3, std::string("   Destination 0: ERROR >>> ") + c.line},
                     {4, std::string("      Control: ERROR >>> ") + c.control}};
        for (const auto& w : where) {
            // A new card for each pair keeps earlier faults and query counts from shifting the
            // position that fails.
            SimMixerSystem s(SimVariant::Standard);
            s.card(0).fail_query(w.query, c.code);
            pm::set_mixer_system(&s);
            ASSERT_EQ(qmixerDebug(), 0);
            // The line end is part of the match, since "UNKNOWN: 1" alone would also be found in
            // "UNKNOWN: 1024".
            EXPECT_NE(log().find(w.shown + "\r\n"), std::string::npos) << w.shown << "\n" << log();
        }
    }
}

TEST_F(Dump, ListsEveryControlAndEveryLine) {
    SimMixerSystem busy(SimVariant::LongLine);
    pm::set_mixer_system(&busy);
    ASSERT_EQ(qmixerDebug(), 0);
    EXPECT_NE(log().find("       Number of Controls: 40\r\n"), std::string::npos);
    // Indexes start at 0, so the last of 40 controls is 39; finding it shows the list was not cut
    // short.
    EXPECT_NE(log().find("        Control 39: Band 38 (EQUALIZER)\r\n"), std::string::npos);

    SimMixerSystem wide(SimVariant::LongSelector);
    pm::set_mixer_system(&wide);
    ASSERT_EQ(qmixerDebug(), 0);
    EXPECT_NE(log().find("     Number of Lines: 40\r\n"), std::string::npos);
    EXPECT_NE(log().find("      Line 39: Input 40 (UNDEFINED)\r\n"), std::string::npos);
}

TEST_F(Dump, ProgramFolderThatIsNoFolderWritesNothingAndQueriesNothing) {
    SimMixerSystem s(SimVariant::Standard);
    pm::set_mixer_system(&s);
    // Compared as a difference, so queries made while setting up do not matter.
    const uint32_t queries = s.card(0).queries();
    // A program folder that is no folder at all.
    std::ofstream(scratch.path() / "file") << "x";
    platform::basic::set_program_folder(scratch.path() / "file" / "sub");
    EXPECT_EQ(qmixerDebug(), -1);
    // An unchanged count means the dump gives up on its file before it asks a device anything.
    EXPECT_EQ(s.card(0).queries(), queries);
}

// The call runs in a child that drops root, for whom a folder's mode would not hold.
TEST_F(Dump, ReadOnlyProgramFolderWritesNothingAndQueriesNothing) {
    SimMixerSystem s(SimVariant::Standard);
    pm::set_mixer_system(&s);
    const uint32_t queries = s.card(0).queries();
    // Others need read and search rights here, or the child would fail at the scratch folder and
    // never reach the read-only one.
    const auto open = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(scratch.path(), open);
    fs::permissions(program(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    // The child works on its own copy of the card, so only it can compare the query count; the
    // exit status carries the answer back.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
        // The user ID goes last, because without root the groups could no longer be changed. A run
        // that is not root skips all three calls.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(kNotPermitted);
        // The status adds 1 for a wrong result and 2 for a query, so 3 means both. Leaving by
        // _exit skips the destructors, which would otherwise clean up the scratch folder the
        // parent still uses.
        const int32_t result = qmixerDebug();
        ::_exit((result == -1 ? 0 : 1) | (s.card(0).queries() == queries ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid) << std::strerror(errno);
    // Write permission returns before the skip and the checks, so the folder can be cleaned up
    // whichever way the test ends.
    fs::permissions(program(), fs::perms::owner_all);
    // A child killed by signal 11 gives 139, which cannot pass for success or for a skip.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code == kNotPermitted) GTEST_SKIP() << "cannot drop to another user here";
    EXPECT_EQ(code, 0) << "1: the call did not fail, 2: a device was queried";
    EXPECT_FALSE(fs::exists(program() / "qmixer.log"));
}

}  // namespace
}  // namespace libs::qmixer::test

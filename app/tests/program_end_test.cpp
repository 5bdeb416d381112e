// The program ends cleanly by every road after every window it has was open: the player
// after a play, the mixer, the issue-list and notes panels, the debug view, the web window
// and the message editor. A real TavrixPro on the simulated card, in a folder of its own.
#include <gtest/gtest.h>

#include "app/tests/program_process.h"

namespace app::test {
namespace {

constexpr const char* kEveryWindow = "play,mixer,issues,notes,debug,web,messages";

class ProgramEndTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramEndTest, EndsWithStatusZeroAfterEveryWindowWasOpen) {
    ProgramFolder folder;
    ProgramRun run(folder.path(), std::string(kEveryWindow) + "," + GetParam());
    const int status = run.wait();
    const std::string said = run.said();
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("driver: play: Stop"), std::string::npos) << said;
    EXPECT_NE(said.find(std::string("driver: step ") + GetParam()), std::string::npos) << said;
    EXPECT_EQ(said.find("failed:"), std::string::npos) << said;
    // The player's unload took its converted copy away.
    EXPECT_FALSE(fs::exists(folder.path() / "TMPemoPlay.Wav"));
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, ProgramEndTest, ::testing::Values("end:menu", "end:exit", "end:close", "end:term"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = std::string(i.param).substr(4);
                             n[0] = char(n[0] - 'a' + 'A');
                             return n;
                         });

}  // namespace
}  // namespace app::test

// A real TavrixPro whose TavrixPro.ini has lines it cannot take: one box, once the window is
// up, names the file and each of those lines, and the error stream has the same text. A
// component library missing beside the program is boxed so too.
#include <gtest/gtest.h>

#include <fstream>

#include "app/tests/program_process.h"

namespace app::test {
namespace {

TEST(SettingsFaults, OneBoxNamesEveryLineOfTavrixProIniThatIsNotTaken) {
    ProgramFolder folder;
    std::ofstream(folder.path() / "TavrixPro.ini", std::ios::app) << "no such setting=1\nnot a line at all\n";
    ProgramRun run(folder.path(), "end:menu");
    ASSERT_EQ(run.wait(), 0) << run.said();
    const std::string said = run.said();
    const std::string box = "driver: box: TavrixPro.ini line ";
    const size_t at = said.find(box);
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(box, at + 1), std::string::npos) << "one box for the file\n" << said;
    const std::string text = said.substr(at + 13, said.find("\ndriver: ", at + 1) - at - 13);
    EXPECT_NE(text.find("unknown name \"no such setting\"; ignored."), std::string::npos) << text;
    EXPECT_NE(text.find("not of the form name=value; ignored."), std::string::npos) << text;
    EXPECT_NE(said.find("TavrixPro: " + text), std::string::npos) << said;
}

TEST(SettingsFaults, AComponentLibraryThatCannotBeRegisteredIsBoxed) {
    ProgramFolder folder;
    fs::remove(folder.path() / "libduowav.so");
    ProgramRun run(folder.path(), "end:menu");
    ASSERT_EQ(run.wait(), 0) << run.said();
    const std::string said = run.said();
    EXPECT_NE(said.find("driver: box: The component library libduowav.so could not be registered ("), std::string::npos)
        << said;
    EXPECT_NE(said.find("TavrixPro: The component library libduowav.so could not be registered ("), std::string::npos)
        << said;
}

}  // namespace
}  // namespace app::test

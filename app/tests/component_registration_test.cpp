#include "app/component_registration.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "mainwindow/tests/main_window_fixture.h"
#include "platform/component/class_registry.h"

namespace app {
namespace {

namespace test = mainwindow::test;

class ComponentRegistrationTest : public test::MainWindowFixture {};

TEST_F(ComponentRegistrationTest, TheWaveControlIsRegisteredInTheProgramsFolder) {
    EXPECT_TRUE(register_components(test::bin_dir()).empty());
    std::ifstream in(dir_.path() / "components.reg");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("DUOWAV.DuoWavCtrl.1"), std::string::npos) << text.str();
    EXPECT_TRUE(platform::component::class_registry().library_of("DUOWAV.DuoWavCtrl.1").has_value());

    const auto problems = register_components(dir_.path() / "elsewhere");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("libduowav.so"), std::string::npos);
}

// Every start registers again. A registration already there as it would be written is left
// alone: nothing to write, so a full disk or a folder that takes no new file cannot fail it.
TEST_F(ComponentRegistrationTest, ARegistrationAlreadyThereIsNotWrittenAgain) {
    ASSERT_TRUE(register_components(test::bin_dir()).empty());
    const auto file = dir_.path() / "components.reg";
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    EXPECT_TRUE(register_components(test::bin_dir()).empty());
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "components.reg was replaced";

    // An entry naming another place, or one class twice, is written as it should be.
    std::ofstream(file, std::ios::app) << "duowav.duowavctrl.1=/elsewhere/libduowav.so\n";
    EXPECT_TRUE(register_components(test::bin_dir()).empty());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("/elsewhere/"), std::string::npos) << text.str();
    EXPECT_EQ(platform::component::class_registry().library_of("DUOWAV.DuoWavCtrl.1"),
              std::filesystem::weakly_canonical(test::bin_dir() / "libduowav.so"));
}

}  // namespace
}  // namespace app

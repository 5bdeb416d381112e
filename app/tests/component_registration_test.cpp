#include "app/component_registration.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace app

/*
 * Exercises loading libraries by name, binding functions at their first call, and registering and
 * creating classes, using real libraries from the build. Each test runs with the program's folder
 * set to the build's library folder, and some switch it to a temporary directory holding a copied
 * or deliberately broken library. Failures are compared by error number. Loaded libraries stay
 * loaded for the whole process, so the library names a test uses matter to the tests that run
 * after it.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/tests/test_locale.h"
#include "platform/component/bound_function.h"
#include "platform/component/class_registry.h"
#include "platform/component/shared_library.h"
#include "platform/component/tests/test_widget.h"

namespace platform::component {
namespace {

namespace fs = std::filesystem;

// Where the build puts the test libraries.
fs::path bin_dir() {
    if (const char* dir = std::getenv("QV_BIN_DIR")) return dir;
    return executable_folder().parent_path() / "bin";
}

// Returns 0 when nothing was raised, so an expected error number also fails the check if the call
// succeeds. Exceptions of other types pass through to the test framework.
int error_number(const std::function<void()>& f) {
    try {
        f();
    } catch (const basic::Error& e) {
        return e.number();
    }
    return 0;
}

class Libraries : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "component_XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer, so the directory's name can be
        // taken from the string only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        basic::set_program_folder(bin_dir());
    }
    void TearDown() override {
        // Stops the program's folder from naming the temporary directory before that directory is
        // deleted.
        basic::set_program_folder({});
        std::error_code ec;
        // The overload with an error code does not throw for file system errors, so a failed
        // clean-up does not fail the test.
        fs::remove_all(dir_, ec);
    }
    static std::string text_of(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(Libraries, BindsAtTheFirstCallAndNothingEarlier) {
    const fs::path lazy = bin_dir() / "libcomponent_test_lazy.so";
    ASSERT_TRUE(fs::exists(lazy));
    BoundFunction<int32_t()> answer("component_test_lazy", "test_answer");
    BoundFunction<int32_t(double*, int32_t)> scale("component_test_lazy", "test_scale");
    EXPECT_FALSE(answer.is_bound());
    // RTLD_NOLOAD returns a handle only for a library already in the process, so null shows that
    // constructing the two objects loaded nothing. This holds only if nothing earlier in the
    // process loaded the same file.
    EXPECT_EQ(::dlopen(lazy.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    EXPECT_EQ(answer(), 2);
    EXPECT_TRUE(answer.is_bound());
    double value = 1.5;
    EXPECT_EQ(scale(&value, 4), 0);
    EXPECT_EQ(value, 6.0);
}

TEST_F(Libraries, MissingLibraryOrFunctionFailsAtTheCallOnly) {
    BoundFunction<int32_t()> no_library("component_no_such_library", "test_answer");
    BoundFunction<int32_t()> no_function("component_test_plugin", "no_such_function");
    try {
        no_library();
        ADD_FAILURE() << "a missing library was called";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::err::FileNotFound);
        EXPECT_NE(std::string(e.what()).find("libcomponent_no_such_library.so"), std::string::npos);
    }
    // A failed load raises before the name is entered among the loaded libraries, so the second
    // call searches again and gets the same error.
    EXPECT_EQ(error_number([&] { no_library(); }), basic::err::FileNotFound);  // tried again
    EXPECT_EQ(error_number([&] { no_function(); }), basic::err::EntryPointNotFound);
    EXPECT_FALSE(no_function.is_bound());

    // A library that is there but cannot be loaded is not reported as missing.
    std::ofstream(dir_ / "libcomponent_broken.so") << "not a library";
    // The search now meets the broken file first. A file that exists but fails to open ends the
    // search with 48; the later folders are not tried.
    basic::set_program_folder(dir_);
    BoundFunction<int32_t()> broken("component_broken", "test_answer");
    EXPECT_EQ(error_number([&] { broken(); }), 48);
}

TEST_F(Libraries, AMissingLibraryIsMissingInEveryLanguage) {
    // The loader words its errors in the desktop's language.
    basic::testing::TestLocale spanish("es_ES", "LC_MESSAGES\nEND LC_MESSAGES\n");
    // The loader's message is recognised as "missing" by its ending, the system's text for ENOENT.
    // If that text is still the English one, the run would prove nothing about translation, so it
    // is skipped.
    if (!spanish || std::string(std::strerror(ENOENT)) == "No such file or directory")
        GTEST_SKIP() << "no translated system messages here";
    BoundFunction<int32_t()> no_library("component_no_such_library_es", "test_answer");
    EXPECT_EQ(error_number([&] { no_library(); }), basic::err::FileNotFound);

    std::ofstream(dir_ / "libcomponent_broken_es.so") << "not a library";
    basic::set_program_folder(dir_);
    BoundFunction<int32_t()> broken("component_broken_es", "test_answer");
    EXPECT_EQ(error_number([&] { broken(); }), 48);
}

TEST_F(Libraries, TheProgramsFolderIsSearchedFirst) {
    // Under this name the library exists only in the program's folder, out of the loader's reach.
    fs::copy_file(bin_dir() / "libcomponent_test_lazy.so", dir_ / "libcomponent_private.so");
    basic::set_program_folder(dir_);
    // The name must be one not loaded before: handles are kept by name, and a known name would be
    // answered without searching the folder.
    BoundFunction<int32_t()> answer("component_private", "test_answer");
    EXPECT_EQ(answer(), 2);
}

TEST_F(Libraries, RegisteredClassesAreCreatedByName) {
    // A library in the program's folder is recorded by its file name.
    fs::copy_file(bin_dir() / "libcomponent_test_plugin.so", dir_ / "libcomponent_test_plugin.so");
    ClassRegistry registry(dir_);
    {
        // The temporary stream is closed at the end of this statement, so the two lines are on
        // disk before the registry reads the file.
        std::ofstream(registry.file()) << "# kept\nno entry here\n";
    }
    const auto classes = registry.register_library(dir_ / "libcomponent_test_plugin.so");
    EXPECT_EQ(classes, (std::vector<std::string>{"QVTEST.Widget.1", "QVTEST.Refused.1"}));
    registry.register_library(dir_ / "libcomponent_test_plugin.so");  // again: no duplicates
    EXPECT_EQ(text_of(registry.file()),
              "# kept\nno entry here\nQVTEST.Widget.1=libcomponent_test_plugin.so\n"
              "QVTEST.Refused.1=libcomponent_test_plugin.so\n");

    // The lower-case name must find the entry recorded as "QVTEST.Widget.1".
    auto widget = registry.create_as<tests::TestWidget>("qvtest.widget.1");
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->answer(), 1);

    // Two different causes give the same 429: this class has an entry but its library declines to
    // create it, while the next has no entry at all.
    EXPECT_EQ(error_number([&] { registry.create("QVTEST.Refused.1"); }), kCannotCreateObject);
    EXPECT_EQ(error_number([&] { registry.create("QVTEST.Unknown.1"); }), kCannotCreateObject);

    registry.unregister_library(dir_ / "libcomponent_test_plugin.so");
    // Both classes of the library go at once, and the lines that were not entries stay as they
    // were.
    EXPECT_EQ(text_of(registry.file()), "# kept\nno entry here\n");
    EXPECT_EQ(error_number([&] { registry.create("QVTEST.Widget.1"); }), kCannotCreateObject);
}

TEST_F(Libraries, CreationFailuresAndInProcessFactories) {
    ClassRegistry registry(dir_);
    std::ofstream(registry.file()) << "QVTEST.Gone.1=" << (dir_ / "libgone.so").string() << "\n";
    // The class does have an entry, so the failure is the missing file (53) and not an
    // unregistered class (429).
    EXPECT_EQ(error_number([&] { registry.create("QVTEST.Gone.1"); }), basic::err::FileNotFound);
    EXPECT_EQ(error_number([&] { registry.register_library(dir_ / "libgone.so"); }),
              basic::err::FileNotFound);

    // A factory in process wins over the file.
    struct Local : tests::TestWidget {
        int32_t answer() const override { return 9; }
    };
    registry.add_factory("QVTEST.Gone.1", [] { return std::make_unique<Local>(); });
    // The file's entry for this name leads to a missing library and would raise 53, so getting 9
    // shows that the factory was used instead. The different case shows that factory names are
    // matched like those in the file.
    EXPECT_EQ(registry.create_as<tests::TestWidget>("QVTEST.GONE.1")->answer(), 9);
    registry.add_factory("QVTEST.Null.1", [] { return std::unique_ptr<Component>(); });
    // A factory that returns null is reported as 429 instead of handing the caller an empty
    // pointer.
    EXPECT_EQ(error_number([&] { registry.create("QVTEST.Null.1"); }), kCannotCreateObject);
}

}  // namespace
}  // namespace platform::component

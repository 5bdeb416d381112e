/*
 * Checks how a typed name is cut down to a plain file name, how the folder for the program's files
 * is chosen, and what the note about that folder says. The chosen folder and XDG_DATA_HOME are
 * shared by the whole process, so tests that change them put them back. Temporary names carry the
 * process id to keep parallel runs apart.
 */
#include "platform/basic/program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "platform/basic/tests/error_of.h"

namespace platform::basic {
namespace {

using testing::error_of;

// Folders are cut off at both / and \, whichever system the name was typed for. The extension is
// added only when the name does not already end in it, ignoring case, so call1.WAV stays as it is.
TEST(PlainFileName, TypedNamesStayInsideTheFolder) {
    struct Case {
        const char* typed;
        const char* extension;
        const char* out;
    } cases[] = {
        {"call1", ".wav", "call1.wav"},
        {"call1.WAV", ".wav", "call1.WAV"},
        {"  call 1  ", ".wav", "call 1.wav"},
        {"../../etc/passwd", "", "passwd"},
        {"..\\..\\x", ".wav", "x.wav"},
        {"C:\\Recordings\\monday", ".wav", "monday.wav"},
        {"/tmp/abs.ISL", ".ISL", "abs.ISL"},
        {"..name", "", "..name"},
        {"list", "", "list"},
    };
    for (const Case& c : cases) EXPECT_EQ(plain_file_name(c.typed, c.extension), c.out) << c.typed;
    // These leave no usable name, or hold a control character, and raise error 52. "dir/" leaves
    // nothing, and "dir/.." leaves "..", which would lead out of the folder.
    for (const char* bad : {"", "   ", ".", "..", "dir/..", "dir/", "a\nb", "a\tb"})
        EXPECT_EQ(error_of([&] { plain_file_name(bad, ".wav"); }), 52) << '"' << bad << '"';
    EXPECT_EQ(file_in_folder("/data/rec", "../x", ".wav"), std::filesystem::path("/data/rec/x.wav"));
}

TEST(ProgramFolder, OverrideAndDefault) {
    std::filesystem::path tmp = std::filesystem::temp_directory_path() / ("qv_basic_pf_" + std::to_string(::getpid()));
    set_program_folder(tmp);
    EXPECT_EQ(program_folder(), tmp);
    // An empty path drops the override, so program_folder() chooses for itself again.
    set_program_folder({});
    // The test binary's folder is writable, so it is the program's folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(program_folder(), exe);
}

TEST(ProgramFolder, FallsBackToTheUserDataFolder) {
    std::filesystem::path tmp = std::filesystem::temp_directory_path() / ("qv_basic_xdg_" + std::to_string(::getpid()));
    const char* old = std::getenv("XDG_DATA_HOME");
    // setenv may invalidate the pointer from getenv, so the text is copied first. The pointer is
    // still needed later as a flag, to tell a variable that was not set from an empty one.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", tmp.c_str(), 1);
    // A folder that does not exist cannot be written, which forces the fallback. The variable is
    // restored before the checks, so a failing one cannot leave it changed.
    std::filesystem::path got = choose_program_folder("/nonexistent/qv/bin");
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(got, tmp / "TavrixPro");
    // Nothing in this test makes the folder, so the choice itself must have created it.
    EXPECT_TRUE(std::filesystem::is_directory(got));
    std::filesystem::remove_all(tmp);
}

// The note names both folders whole: where the files are, which ones are still read from
// the program's folder, and which ones there are not used.
TEST(ProgramFolder, NoteNamesTheFolderTheFilesGoToAndWhatIsReadFromWhere) {
    // With both folders the same there is nothing to explain, and the note is empty.
    EXPECT_EQ(program_folder_note("/opt/tp", "/opt/tp"), "");
    EXPECT_EQ(program_folder_note("/opt/tp", "/home/ann/.local/share/TavrixPro"),
              "The program's folder /opt/tp cannot be written, so its settings, tests and recordings are kept in "
              "/home/ann/.local/share/TavrixPro. What was installed with the program is still read from /opt/tp: "
              "its libraries, its pictures, the demo call and the text table TVP_LOCAL.loc (a library or text table "
              "in /home/ann/.local/share/TavrixPro is read in its place); settings, tests and recordings in /opt/tp "
              "are not used.");
}

}  // namespace
}  // namespace platform::basic

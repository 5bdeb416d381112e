#include "platform/basic/folder_file_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform::basic {
namespace {

namespace fs = std::filesystem;

class FolderFileMode : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv_mode_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        umask_ = ::umask(077);  // a user who keeps files to themselves
    }
    void TearDown() override {
        ::umask(umask_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static mode_t mode_of(const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir_;
    mode_t umask_ = 022;
};

struct FolderCase {
    mode_t folder;
    mode_t file;
};
constexpr FolderCase kFolders[] = {{0777, 0666}, {0775, 0664}, {0755, 0644}, {0700, 0644}, {01777, 0666}};

// Whatever the umask, a file made in a folder is readable by all and writable as the folder
// is; one of this user's own that is there already is opened up so, its contents as the open
// asks; the same open of a file that is not there makes it.
TEST_F(FolderFileMode, AFileMadeOrOpenedIsReadableByAllAndWritableAsItsFolderIs) {
    for (const FolderCase c : kFolders) {
        SCOPED_TRACE(std::to_string(c.folder));
        const fs::path folder = dir_ / std::to_string(c.folder);
        fs::create_directory(folder);
        ::chmod(folder.c_str(), c.folder);
        EXPECT_EQ(folder_file_mode(folder), c.file);

        const fs::path made = folder / "SubDB.ALD";
        const int fd = make_file(made, O_WRONLY);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(mode_of(made), c.file);
        EXPECT_EQ(make_file(made, O_WRONLY), -1);  // never one that is there
        EXPECT_EQ(errno, EEXIST);

        const fs::path old = folder / "Temp.wav";
        std::ofstream(old) << "old recording";
        ::chmod(old.c_str(), 0600);
        const int kept = open_or_make_file(old, O_WRONLY);
        ASSERT_GE(kept, 0);
        ::close(kept);
        EXPECT_EQ(mode_of(old), c.file);
        EXPECT_EQ(contents(old), "old recording");
        const int cut = open_or_make_file(old, O_WRONLY | O_TRUNC);
        ASSERT_GE(cut, 0);
        ::close(cut);
        EXPECT_EQ(contents(old), "");

        const fs::path fresh = folder / "Temp2.wav";
        const int made_here = open_or_make_file(fresh, O_RDWR | O_TRUNC);
        ASSERT_GE(made_here, 0);
        ::close(made_here);
        EXPECT_EQ(mode_of(fresh), c.file);
    }
}

// A file that has more than the folder's mode keeps it: opening up never narrows.
TEST_F(FolderFileMode, OpeningUpKeepsWhatTheFileHasBeyondTheFoldersMode) {
    ::chmod(dir_.c_str(), 0755);
    EXPECT_EQ(widened_file_mode(0100600, dir_), 0644u);
    EXPECT_EQ(widened_file_mode(0100666, dir_), 0666u);
    EXPECT_EQ(widened_file_mode(0100750, dir_), 0754u);
    EXPECT_EQ(make_file(dir_ / "missing" / "x", O_WRONLY), -1);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace platform::basic

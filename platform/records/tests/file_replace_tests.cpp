/*
 * Runs file replacement and reading against real files in a temporary folder. The tests look at
 * contents, mode bits, error numbers and the count of folder entries, which gives away a temporary
 * left behind. Modes are changed on purpose along the way, so the fixture restores the folder's
 * permissions before it removes it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/basic/error.h"
#include "platform/records/file_replace.h"
#include "platform/records/record_reader.h"
#include "platform/records/record_writer.h"

namespace platform::records {
namespace {

namespace fs = std::filesystem;

// A fresh folder for each test, so entries() counts just what that test made.
class FileReplace : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "records_XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // A test that stops early may leave the folder unwritable, which would block the removal.
        // Errors go to ec so that cleaning up does not throw.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next call.
    static void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    static std::string get(const fs::path& p) {
        const auto bytes = read_whole_file(p);
        return std::string(bytes.begin(), bytes.end());
    }
    // Names starting with a dot are counted too, as the temporaries have.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
    // 0 means nothing was raised. Other exception types pass through and fail the test.
    static int error_number(const std::function<void()>& f) {
        try {
            f();
        } catch (const basic::Error& e) {
            return e.number();
        }
        return 0;
    }
    fs::path dir_;
};

TEST_F(FileReplace, ReplacesWholeKeepingModeAndLeavingNoTemporary) {
    const fs::path file = dir_ / "TVX.INI";
    // Longer than the 4-byte record that follows, so an overwrite in place would leave old bytes
    // to see.
    put(file, std::string(100, 'o'));
    ::chmod(file.c_str(), 0640);

    RecordWriter w;
    w.write_i32(7);
    w.save(file);

    EXPECT_EQ(get(file), std::string("\x07\0\0\0", 4));  // no old tail behind the record
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // its mode, opened up to be readable by all
    EXPECT_EQ(entries(), 1u);

    const fs::path fresh = dir_ / "SubDB.ALD";
    // Saving did not empty the writer, so the same bytes serve again.
    replace_file(fresh, w.bytes());
    EXPECT_EQ(RecordReader::from_file(fresh).read_i32(), 7);
    EXPECT_EQ(entries(), 2u);
}

// Whatever the umask, a new file is readable by all and writable as its folder is, and a
// replaced one of this user's that an older run made for this user alone is opened up so.
TEST_F(FileReplace, TheFileIsReadableByAllAndWritableAsItsFolderIs) {
    // The umask belongs to the whole process; the destructor puts it back even when an ASSERT
    // leaves the test early.
    struct OwnUmask {
        mode_t before = ::umask(077);  // a user who keeps files to themselves
        ~OwnUmask() { ::umask(before); }
    } own_umask;
    // Each class that may write the folder may write the file, and execute bits are dropped: 0775
    // gives 0664.
    for (const auto& [folder, file] : {std::pair<mode_t, mode_t>{0777, 0666}, {0775, 0664}, {0755, 0644}}) {
        SCOPED_TRACE(std::to_string(folder));
        ::chmod(dir_.c_str(), folder);
        // The mode is printed in decimal, so 0777 gives "SubDB511.ALD"; the names stay distinct.
        const fs::path fresh = dir_ / ("SubDB" + std::to_string(folder) + ".ALD");
        replace_file(fresh, std::vector<uint8_t>{1, 2});
        struct stat st {};
        ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, file);
        ::chmod(fresh.c_str(), 0600);
        // The file was just narrowed to 0600, so this covers the replaced file as the first call
        // covered the new one.
        replace_file(fresh, std::vector<uint8_t>{3});
        ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, file);
        EXPECT_EQ(get(fresh), "\x03");
    }
}

TEST_F(FileReplace, FailuresRaiseAndLoseNothing) {
    const fs::path file = dir_ / "TVXcol.INI";
    put(file, "old");
    const std::vector<uint8_t> data = {1, 2, 3};

    EXPECT_EQ(error_number([&] { replace_file(dir_ / "missing" / "x.ini", data); }),
              basic::err::PathNotFound);
    fs::create_directory(dir_ / "folder");
    // A directory as target; only the fact of an error is asked for, not its number.
    EXPECT_NE(error_number([&] { replace_file(dir_ / "folder", data); }), 0);

    if (::geteuid() != 0) {  // root may write anything, so only others can see the refusal
        ::chmod(file.c_str(), 0444);
        // The folder is still writable here, so the refusal comes from the check on the file
        // itself.
        EXPECT_EQ(error_number([&] { replace_file(file, data); }), basic::err::PermissionDenied);
        ::chmod(file.c_str(), 0644);
        ::chmod(dir_.c_str(), 0555);
        // Now the file is writable and the folder is not, so no temporary can be created.
        EXPECT_EQ(error_number([&] { replace_file(file, data); }), basic::err::PermissionDenied);
        ::chmod(dir_.c_str(), 0755);
    }
    EXPECT_EQ(get(file), "old");
    EXPECT_EQ(entries(), 2u);  // the file and the folder, no temporary left behind
}

TEST_F(FileReplace, ReadingAMissingFile) {
    EXPECT_EQ(error_number([&] { (void)read_whole_file(dir_ / "none"); }), basic::err::FileNotFound);
    EXPECT_EQ(error_number([&] { (void)RecordReader::from_file(dir_ / "none"); }),
              basic::err::FileNotFound);
    EXPECT_FALSE(read_file_if_exists(dir_ / "none").has_value());
    // An empty file exists, so the result holds a vector without bytes, unlike the missing file
    // above.
    put(dir_ / "empty", "");
    EXPECT_TRUE(read_file_if_exists(dir_ / "empty").value().empty());
}

}  // namespace
}  // namespace platform::records

// A scratch folder for settings-file tests, removed with everything in it when it goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::profile::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "qv_profile_") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        // mkdtemp writes the chosen name over the XXXXXX in place, so pattern must be a writable
        // string.
        char* made = ::mkdtemp(pattern.data());
        path_ = made ? made : pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // Gives the owner access again first, since a folder that a test made read-only could not
        // be emptied. With ec, file system errors are not thrown out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace platform::profile::test

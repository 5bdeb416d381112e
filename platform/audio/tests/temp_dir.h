// A scratch folder, removed with everything in it when it goes. When none can be made, the
// path names a folder that does not exist, so nothing else is ever removed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::audio::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "qv_audio_") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        char* made = ::mkdtemp(pattern.data());
        path_ = made ? made : pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace platform::audio::test

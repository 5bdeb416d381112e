#include "testdb/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace testdb {

namespace {

using Outcome = RecordingDeletion::Outcome;

bool ends_in_wav(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".wav";
}

// Reads the first twelve bytes without following a link; false when they are no RIFF/WAVE
// header. st gets what was opened, so the caller can see it is still the file it checked.
bool has_wave_header(const std::filesystem::path& path, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    unsigned char head[12] = {};
    ssize_t got = 0;
    while (got < 12) {
        const ssize_t n = ::read(fd, head + got, size_t(12 - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    const bool ok = ::fstat(fd, &st) == 0 && got == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
                    std::memcmp(head + 8, "WAVE", 4) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

RecordingDeletion delete_recording_file(const std::filesystem::path& path) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        if (path.empty() || errno == ENOENT || errno == ENOTDIR) return {Outcome::Missing, {}};
        return {Outcome::Failed, std::strerror(errno)};
    }
    if (S_ISLNK(st.st_mode)) return {Outcome::NotARecording, "it is a link"};
    if (!S_ISREG(st.st_mode)) return {Outcome::NotARecording, "it is not a file"};
    if (!ends_in_wav(path)) return {Outcome::NotARecording, "its name does not end in .wav"};
    struct stat opened {};
    if (!has_wave_header(path, opened)) return {Outcome::NotARecording, "it is not a WAVE file"};
    if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
        return {Outcome::NotARecording, "it changed while it was checked"};
    // A file marked read-only is protected from deletion, as the tester expects.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return {Outcome::Failed, "the file is read-only"};
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return {Outcome::Missing, {}};
        return {Outcome::Failed, std::strerror(errno)};
    }
    return {Outcome::Deleted, {}};
}

}  // namespace testdb

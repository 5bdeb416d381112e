// Deleting the wave file of a recording entry. The entry names any path the tester chose,
// so only a regular file (not a link) whose name ends in ".wav" and which begins with a
// RIFF/WAVE header is deleted; anything else is left where it is.
#pragma once

#include <filesystem>
#include <string>

namespace testdb {

struct RecordingDeletion {
    enum class Outcome {
        Deleted,
        Missing,        // nothing at the path: counts as deleted
        NotARecording,  // left alone: a link, a folder, another kind of file
        Failed,         // a recording that could not be deleted (read-only, no permission)
    };
    Outcome outcome = Outcome::Deleted;
    std::string reason;  // for NotARecording and Failed
};

RecordingDeletion delete_recording_file(const std::filesystem::path& path);

}  // namespace testdb

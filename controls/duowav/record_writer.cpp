#include "controls/duowav/record_writer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "controls/duowav/duo_wav_messages.h"
#include "platform/audio/audio_system.h"

namespace controls::duowav {

namespace fs = std::filesystem;
using platform::audio::RiffWriter;

namespace {

// What the user can do about a recording that cannot be made, for the system's reason.
// A file already there under the recording's name is refused for its own rights, not the folder's.
std::string advice_for(int error, const std::string& name, bool file_there) {
    if ((error == EACCES || error == EPERM) && file_there)
        return "Switch recording off, or have the owner of the file \"" + name +
               "\" make it writable for you (or remove it while no TavrixPro runs there), and start again.";
    switch (error) {
    case EISDIR:
        return "Switch recording off, or move the folder \"" + name + "\" away (the recording needs its name), and start again.";
    case ENOENT:
    case ENOTDIR: return "Switch recording off, or make the folder again, and start again.";
    case ENOSPC:
    case EDQUOT: return "Switch recording off, or make room on the disk, and start again.";
    case EROFS: return "Switch recording off, or use the program from a folder on a disk that can be written, and start again.";
    case EACCES:
    case EPERM: return "Switch recording off, or make the folder writable, and start again.";
    default: return "Switch recording off, or mend the cause above, and start again.";
    }
}

// The writer's own words, then which file in which folder, the system's reason and what the
// user can do about it.
std::string not_created_text(const std::string& path, int error) {
    std::error_code ec;
    fs::path where = fs::absolute(path.empty() ? fs::path("RECORD.WAV") : fs::path(path), ec);
    if (ec) where = path;
    return "Cannot create input file!\n\nThe recording \"" + where.filename().string() + "\" cannot be made in the folder \"" +
           where.parent_path().string() + "\": " + std::strerror(error) + ".\n\n" +
           advice_for(error, where.filename().string(), fs::is_regular_file(fs::symlink_status(where, ec)));
}

}  // namespace

RecordWriter& record_writer() {
    static RecordWriter writer;
    return writer;
}

RecordWriter::~RecordWriter() {
    // Program exit with a recording open: give it its real sizes. No message
    // here, the message box may be gone already.
    if (!writer_) return;
    if (writer_->position() == good_end_ || writer_->restore(good_end_)) {
        if (writer_->ascend()) writer_->ascend();
    }
    abandon();
}

void RecordWriter::abandon() {
    if (writer_) writer_->close();
    writer_.reset();
    owner_ = nullptr;
    good_end_ = 0;
}

int32_t RecordWriter::create(const void* owner, const std::string& path, const platform::audio::WaveFormat& format) {
    if (writer_) {
        // Another instance records: its file must not lose its writer.
        show_message("Cannot create input file!");
        return 1;
    }
    std::unique_ptr<platform::audio::RecordFile> file;
    if (auto* system = platform::audio::audio_system())
        file = system->create_record_file(path);
    else
        file = platform::audio::RecordFile::create(path);
    if (!file) {
        show_message(not_created_text(path, errno));
        return 1;
    }
    writer_ = std::make_unique<RiffWriter>(std::move(file));
    owner_ = owner;
    auto fail = [this](const char* text) {
        abandon();
        show_message(text);
        return 1;
    };
    if (!writer_->create_chunk("RIFF", 0, "WAVE")) return fail("Cannot create wave format chunk!");
    if (!writer_->create_chunk("fmt ", 18)) return fail("Cannot create format chunk!");
    const auto bytes = format.to_bytes();
    if (!writer_->write(bytes.data(), bytes.size())) return fail("Cannot write wave format data!");
    if (!writer_->ascend()) return fail("Cannot Ascend out of the wave format chunk!");
    // The chunk record still holds the format chunk's size.
    if (!writer_->create_chunk("data", 18)) return fail("Cannot create data chunk!");
    if (!writer_->write_sizes_so_far() || !writer_->flush()) return fail("Unable to write data into file!");
    good_end_ = writer_->position();
    return 0;
}

int32_t RecordWriter::write_block(const void* owner, const uint8_t* data, uint32_t bytes) {
    if (!is_open_for(owner)) return 4;
    if (bytes == 0) return 0;
    if (!writer_->write(data, bytes)) return 4;
    good_end_ = writer_->position();
    // The header follows the block, so the file is whole as it stands should the program
    // never reach the close.
    if (!writer_->write_sizes_so_far()) return 4;
    return 0;
}

int32_t RecordWriter::close(const void* owner) {
    if (!is_open_for(owner)) return 0;
    // A block whose write failed may have left part of itself behind: drop it, so
    // the file holds exactly the good blocks and its sizes match them.
    if (writer_->position() != good_end_ && !writer_->restore(good_end_)) {
        abandon();
        show_message("Cannot ascent out of the data chunk!");
        return 1;
    }
    if (!writer_->ascend()) {
        abandon();
        show_message("Cannot ascent out of the data chunk!");
        return 1;
    }
    if (!writer_->ascend()) {
        abandon();
        show_message("Cannot ascent out of the RIFF chunk!");
        return 1;
    }
    abandon();
    return 0;
}

}  // namespace controls::duowav

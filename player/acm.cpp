/*
 * Reads the format of one wave file into the In fields and hands conversions on to
 * platform/convert. GetFileInfo turns a raised error into its returned text, while Convert lets
 * errors reach the caller.
 */
#include "player/acm.h"

#include <algorithm>
#include <limits>

#include "platform/basic/error.h"
#include "platform/convert/wave_convert.h"
#include "platform/convert/wave_info.h"

namespace player {

namespace basic = platform::basic;
namespace convert = platform::convert;

std::string ACM::GetFileInfo() {
    InFormatBitsPerSample = 0;
    InFormatCompression.clear();
    InFormatSamplesPerSecond = 0;
    InFormatStereo = false;
    InDataLengthBytes = 0;
    // Taken before the try, so the length stays when the header cannot be read. A longer file is
    // held at 2147483647 instead of overflowing.
    InFileLengthBytes = static_cast<int32_t>(
        std::min<int64_t>(convert::file_length(InFilename), std::numeric_limits<int32_t>::max()));
    try {
        const convert::WaveInfo info = convert::read_wave_info(InFilename);
        InFormatBitsPerSample = info.bits_per_sample;
        InFormatCompression = info.compression;
        InFormatSamplesPerSecond = info.samples_per_second;
        InFormatStereo = info.channels != 1;
        InDataLengthBytes = info.data_length_bytes;
        return {};
    } catch (const basic::Error& e) {
        return e.what();
    }
}

void ACM::Convert() {
    // The Out format fields are only checked here; the conversion call takes the two file names
    // alone.
    if (OutFormatBitsPerSample != 8 || OutFormatCompression != "PCM" || OutFormatSamplesPerSecond != 11025 ||
        OutFormatStereo)
        basic::raise(basic::err::InvalidProcedureCall, "Only 8-bit PCM, 11025 Hz, mono can be written");
    convert::convert_to_player_format(InFilename, OutFilename);
}

}  // namespace player

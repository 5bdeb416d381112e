// ACM1, the window's wave converter: reads a wave file's format and converts a file into
// the player's own format (8-bit PCM, 11025 Hz, mono) over platform/convert.
#pragma once

#include <cstdint>
#include <string>

namespace player {

class ACM {
public:
    std::string InFilename;
    int16_t InFormatBitsPerSample = 0;
    std::string InFormatCompression;
    int32_t InFormatSamplesPerSecond = 0;
    bool InFormatStereo = false;
    int32_t InFileLengthBytes = 0;
    int64_t InDataLengthBytes = 0;

    std::string OutFilename;
    int16_t OutFormatBitsPerSample = 8;
    std::string OutFormatCompression = "PCM";
    int32_t OutFormatSamplesPerSecond = 11025;
    bool OutFormatStereo = false;

    // Describes InFilename. Every In property is cleared first, so nothing of the file read
    // before remains. Returns "" when the file is readable sound, else why it is not (the
    // file length is still set for a file that exists).
    std::string GetFileInfo();
    // Converts InFilename into OutFilename; raises platform::basic::Error with the reason.
    // OutFilename is replaced only by a whole conversion.
    void Convert();
};

}  // namespace player

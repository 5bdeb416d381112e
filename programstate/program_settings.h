// The program's own text settings, "TavrixPro.ini" in the program's folder beside
// TVXthr.ini: which sound card to use, the capture device, the recording the simulated line
// input plays, the web site the web window opens, and the code page in which every record
// file holds its texts. A missing file is written with the
// defaults; a bad entry keeps its default and is reported; an existing file is never
// rewritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace programstate {

inline constexpr const char* kProgramSettingsFileName = "TavrixPro.ini";

enum class SoundCardChoice {
    Auto,  // the real card when its capture device opens, else the simulated line input
    Alsa,  // the real card only
    Sim,   // the simulated line input playing the demo recording
    Null,  // no sound at all
};

struct ProgramSettings {
    SoundCardChoice sound_card = SoundCardChoice::Auto;
    std::string capture_device = "default";
    std::string demo_recording;  // empty: the demo call installed beside the program
    std::string web_site_address = "www.tavrix.com";
    int32_t code_page = 1252;  // a Windows code page number
};

struct ProgramSettingsLoad {
    ProgramSettings settings;
    bool created = false;
    std::vector<std::string> problems;
};

ProgramSettingsLoad load_program_settings(const std::filesystem::path& folder);
std::string program_settings_text(const ProgramSettings& s);
const char* sound_card_name(SoundCardChoice c);
// Makes the settings' code page the one every record file uses from now on.
void use_code_page(const ProgramSettings& s);

}  // namespace programstate

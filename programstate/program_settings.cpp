#include "programstate/program_settings.h"

#include <sstream>

#include "programstate/name_value_file.h"

namespace programstate {

namespace {

constexpr SoundCardChoice kChoices[] = {SoundCardChoice::Auto, SoundCardChoice::Alsa, SoundCardChoice::Sim,
                                        SoundCardChoice::Null};

}  // namespace

const char* sound_card_name(SoundCardChoice c) {
    switch (c) {
    case SoundCardChoice::Alsa: return "alsa";
    case SoundCardChoice::Sim: return "sim";
    case SoundCardChoice::Null: return "null";
    case SoundCardChoice::Auto: break;
    }
    return "auto";
}

std::string program_settings_text(const ProgramSettings& s) {
    std::ostringstream out;
    out << "; TavrixPro settings. sound card: auto (the sound card, or the demo call when no capture\n"
           "; device opens), alsa, sim (the demo call) or null. capture device: the ALSA device name.\n"
           "; demo recording: a WAVE file the simulated line input plays; empty for the bundled call.\n";
    out << "sound card=" << sound_card_name(s.sound_card) << '\n';
    out << "capture device=" << s.capture_device << '\n';
    out << "demo recording=" << s.demo_recording << '\n';
    out << "web site address=" << s.web_site_address << '\n';
    return out.str();
}

ProgramSettingsLoad load_program_settings(const std::filesystem::path& folder) {
    ProgramSettingsLoad result;
    ProgramSettings& s = result.settings;
    const std::string file_name = kProgramSettingsFileName;
    const NameValueFile file = read_name_value_file(folder / file_name);
    if (!file.exists) {
        std::string error;
        if (write_whole_text(folder / file_name, program_settings_text(s), error))
            result.created = true;
        else
            result.problems.push_back(file_name + " could not be written (" + error + "); the defaults are used.");
        return result;
    }
    if (!file.readable) {
        result.problems.push_back(file_name + " cannot be read; the defaults are used.");
        return result;
    }
    for (const NameValueLine& e : file.entries) {
        if (!e.well_formed) {
            result.problems.push_back(malformed_line_problem(file_name, e.line));
            continue;
        }
        const std::string where = line_place(file_name, e.line);
        if (same_name(e.name, "sound card")) {
            bool known = false;
            for (SoundCardChoice c : kChoices) {
                if (same_name(e.value, sound_card_name(c))) {
                    s.sound_card = c;
                    known = true;
                }
            }
            if (!known)
                result.problems.push_back(where + "sound card must be auto, alsa, sim or null; auto is used.");
        } else if (same_name(e.name, "capture device")) {
            if (!e.value.empty()) s.capture_device = e.value;
        } else if (same_name(e.name, "demo recording")) {
            s.demo_recording = e.value;
        } else if (same_name(e.name, "web site address")) {
            if (!e.value.empty()) s.web_site_address = e.value;
        } else {
            result.problems.push_back(where + "unknown name \"" + e.name + "\"; ignored.");
        }
    }
    return result;
}

}  // namespace programstate

/*
 * Turns the program's settings text into a ProgramSettings and back. Loading starts from a struct
 * that already holds the defaults, overwrites a field only with a value it accepts, and collects a
 * message for each line it turns away. When the file is absent, the text built from those same
 * defaults is written out. sound_card_name serves both directions, so the spelling written is the
 * spelling matched. Loading does not put the code page into effect: the caller hands the result to
 * use_code_page for that.
 */
#include "programstate/program_settings.h"

#include <sstream>

#include "platform/records/ansi_code_page.h"
#include "programstate/escaped_text.h"
#include "programstate/name_value_file.h"

namespace programstate {

namespace {

// The loader recognises only the choices listed here, so a new enumerator needs an entry here as
// well as a case in sound_card_name.
constexpr SoundCardChoice kChoices[] = {SoundCardChoice::Auto, SoundCardChoice::Alsa, SoundCardChoice::Sim,
                                        SoundCardChoice::Null};

// The code page a value names, 0 when it names none this system converts.
int32_t code_page_number(const std::string& value) {
    // These checks come before std::stoi because it throws on text without a number or out of
    // range. Five digits reach 99999 at most, which fits, and a sign or a space is refused as a
    // non-digit.
    if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int32_t number = std::stoi(value);
    // "0" or "00000" passes the digit check and is turned away here, before the lookup.
    return number > 0 && platform::records::code_page_available(platform::records::code_page_name(number)) ? number
                                                                                                           : 0;
}

}  // namespace

void use_code_page(const ProgramSettings& s) {
    platform::records::set_ansi_code_page(platform::records::code_page_name(s.code_page));
}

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
           "; demo recording: a WAVE file the simulated line input plays; empty for the bundled call.\n"
           "; code page: the Windows code page number of the texts in the program's files (1252\n"
           "; Western, 1250 Central European, 1251 Cyrillic, 1253 Greek, 1255 Hebrew, 1256 Arabic...).\n";
    out << "sound card=" << sound_card_name(s.sound_card) << '\n';
    out << "capture device=" << s.capture_device << '\n';
    out << "demo recording=" << s.demo_recording << '\n';
    out << "web site address=" << s.web_site_address << '\n';
    out << "code page=" << s.code_page << '\n';
    return out.str();
}

ProgramSettingsLoad load_program_settings(const std::filesystem::path& folder) {
    ProgramSettingsLoad result;
    // A reference into result, so every return below carries the defaults plus whatever was
    // accepted so far.
    ProgramSettings& s = result.settings;
    const std::string file_name = kProgramSettingsFileName;
    const NameValueFile file = read_name_value_file(folder / file_name);
    // Absent and unreadable are kept apart: only an absent file is written, so one that exists but
    // cannot be read is not replaced by defaults.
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
    // Entries apply in file order, so a repeated name with an accepted value replaces the earlier
    // one.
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
            // An empty value is passed over without a problem, here and for the web site address.
            // The demo recording does take an empty value, because there it has a meaning of its
            // own.
            if (!e.value.empty()) s.capture_device = e.value;
        } else if (same_name(e.name, "demo recording")) {
            s.demo_recording = e.value;
        } else if (same_name(e.name, "web site address")) {
            if (!e.value.empty()) s.web_site_address = e.value;
        } else if (same_name(e.name, "code page")) {
            const int32_t number = code_page_number(e.value);
            if (number != 0)
                s.code_page = number;
            else
                result.problems.push_back(where + "code page must be the number of a code page this system converts, "
                                                  "such as 1252 or 1255; 1252 is used.");
        } else {
            result.problems.push_back(where + "unknown name \"" + escaped_controls(e.name) + "\"; ignored.");
        }
    }
    return result;
}

}  // namespace programstate

// Writes the seed corpora from the program's own writers, so that each target
// starts from files the program itself makes:
//   fuzz_make_seeds <source tree> <corpus folder>
// Run by hand after a writer changes; the seeds are committed in fuzz/corpus.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "controls/duowav/duo_wav_ctrl.h"
#include "libs/qmixer/qmixer.h"
#include "localisation/loc_file.h"
#include "localisation/loc_text_source.h"
#include "testrun/recording_mark.h"
#include "testrun/recording_name.h"
#include "mainwindow/message_table.h"
#include "mainwindow/issue_list.h"
#include "mainwindow/sys_set_file.h"
#include "mixer/mixer_definitions.h"
#include "mixer/simple_mixer_settings.h"
#include "testdb/test_database.h"
#include "testdb/test_record.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sim/sim_audio.h"
#include "platform/audio/sim/sim_source.h"
#include "platform/basic/colour.h"
#include "platform/basic/number_text.h"
#include "platform/component/class_registry.h"
#include "platform/convert/wave_convert.h"
#include "platform/mixer/mixer_device.h"
#include "platform/mixer/mixer_restore.h"
#include "platform/mixer/sim/sim_mixer.h"
#include "platform/mixer/sim/sim_mixer_state.h"
#include "platform/records/record_writer.h"
#include "platform/ui/fake_event_loop.h"
#include "platform/ui/fake_message_box.h"
#include "platform/ui/rich_text_box.h"
#include "programstate/program_settings.h"
#include "programstate/thresholds_file.h"

namespace {

namespace fs = std::filesystem;

fs::path corpus;

std::vector<uint8_t> slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(corpus / target);
    std::ofstream(corpus / target / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void seed(const std::string& target, const std::string& name, const std::string& text) {
    seed(target, name, std::vector<uint8_t>(text.begin(), text.end()));
}
void seed_file(const std::string& target, const std::string& name, const fs::path& file) {
    seed(target, name, slurp(file));
}

// A short recording as the DuoWav control writes it, captured from the demo call on the simulated card.
void record(const fs::path& source_call, const fs::path& out, int bits, int channels) {
    platform::ui::FakeEventLoop loop;
    platform::ui::set_event_loop(&loop);
    platform::audio::sim::SimAudioSystem card{loop};
    platform::audio::set_audio_system(&card);
    card.set_source(std::make_shared<platform::audio::sim::WaveFileSource>(source_call.string(), true));
    {
        platform::ui::FakeMessageBox box;
        controls::duowav::CDuoWavCtrl ctrl;
        ctrl.InitProperties();
        ctrl.set_WaveInSamplesPerSecond(11025);
        ctrl.set_WaveInBitsPerSample(bits);
        ctrl.set_WaveInChannels(channels);
        ctrl.set_WaveInBufferSize(1102 * bits / 8 * channels);
        ctrl.set_WaveInFilename(out.string());
        ctrl.set_WaveInSaveToFile(true);
        if (ctrl.WaveInRecord() != 0) std::exit(1);
        loop.advance(300);
        ctrl.WaveInStop();
        loop.run_pending();
        ctrl.WaveInClose();
    }
    platform::audio::set_audio_system(nullptr);
    platform::ui::set_event_loop(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source tree> <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path tree = argv[1];
    corpus = argv[2];
    const fs::path work = fs::temp_directory_path() / ("qv_fuzz_seeds_" + std::to_string(::getpid()));
    fs::create_directories(work);

    // Text tables: the default English table's source, and its file.
    const fs::path table_source = tree / "localisation/tvp_local_en.txt";
    seed_file("loc_text_source", "tvp_local_en.txt", table_source);
    seed("loc_text_source", "small.txt", "# a table\nheader 0\tHead\n7\tArial\t8.25\tBI\tCaption\tCaf\xC3\xA9 \\t\\r\\n\n");
    auto tables = std::make_unique<localisation::Ez2Mod>();
    const auto source_bytes = slurp(table_source);
    localisation::parse_loc_source(std::string(source_bytes.begin(), source_bytes.end()), *tables);
    const auto loc = localisation::encode_loc_file(*tables);
    seed("loc_file", "TVP_LOCAL.loc", loc);
    seed("loc_file", "empty.loc", localisation::encode_loc_file(*std::make_unique<localisation::Ez2Mod>()));

    // A recording's marks: at a test's start, and once it follows its recording.
    {
        const fs::path temp = work / testrun::kTempRecordingName;
        // As in a user's folder, whatever folder the seeds are made in.
        const auto as_in_home = [&](const std::string& name) {
            const std::vector<uint8_t> bytes = slurp(testrun::recording_mark(temp));
            std::string text(bytes.begin(), bytes.end());
            for (size_t at; (at = text.find(work.string())) != std::string::npos;)
                text.replace(at, work.string().size(), "/home/tester/TavrixPro");
            seed("recording_mark", name, text);
        };
        testrun::mark_recording(temp, "19 Dec 2026, 12:36:53");
        as_in_home("Temp.wav.open");
        testrun::redirect_mark(testrun::read_mark(testrun::recording_mark(temp)), work / "Call.wav");
        as_in_home("followed.open");
        testrun::unmark_recording(temp);
    }
    // Settings files.
    seed("thresholds", "TVXthr.ini", programstate::thresholds_file_text(programstate::Thresholds{}));
    programstate::ProgramSettings settings;
    seed("program_settings", "TavrixPro.ini", programstate::program_settings_text(settings));
    settings.sound_card = programstate::SoundCardChoice::Sim;
    settings.demo_recording = "/tmp/call.wav";
    seed("program_settings", "sim.ini", programstate::program_settings_text(settings));
    programstate::SysSetRecord sys;
    seed("sys_set", "zero.INI", mainwindow::sys_set_bytes(sys));
    sys.TestMode = 1;
    sys.RevPolarity = -1;
    sys.VornOn = -1;
    sys.Reserved2[0] = "x";
    const auto sys_bytes = mainwindow::sys_set_bytes(sys);
    seed("sys_set", "TVX.INI", sys_bytes);
    testrun::MessageTable table;
    for (int i = 0; i < testrun::MessageTable::kRows; ++i) {
        table.caption(i) = i == 0 ? "-" : "Message " + std::to_string(i);
        table.colour(i) = platform::basic::colour_literal(platform::basic::rgb(10 * i, 255, 192));
    }
    mainwindow::write_message_table(work, table);
    const auto colours = slurp(work / mainwindow::kMessageTableFileName);
    seed("message_table", "TVXcol.INI", colours);

    // The test database: one test with its notes and graphs, one recording entry.
    testdb::TestDatabase db;
    seed("test_database", "empty.ALD", db.encode());
    db[1] = testdb::recording_entry("/tmp/rec.wav", "Case 1", "01/02/2026 10:11:12");
    db[2] = testdb::erased_entry();
    db[2].Subject = "Subject";
    db[2].NotesRTF = "{\\rtf1 notes}";
    const auto ald = db.encode();
    seed("test_database", "SubDB.ALD", ald);

    // The record reader alone: the program's record files.
    seed("record_reader", "TVX.INI", sys_bytes);
    seed("record_reader", "TVXcol.INI", colours);
    platform::records::RecordWriter w;
    w.write_u8(5);
    w.write_string("text");
    w.write_u8(6);
    auto a = platform::records::DynamicArray<int16_t>::bounds({{0, 2}, {1, 2}});
    w.write_array(a);
    seed("record_reader", "fields", w.bytes());

    // qmixer.ini: the template the mixer library writes into the system folder.
    ::setenv("XDG_CONFIG_HOME", work.c_str(), 1);
    if (qmixerForceWriteIni() != 0) return 1;
    for (const auto& e : fs::recursive_directory_iterator(work))
        if (e.path().filename() == "qmixer.ini") seed_file("qmixer_ini", "qmixer.ini", e.path());
    {
        mainwindow::IssueListRecord list;
        list.Count = 4;
        list.Items = {"", "Where were you that night?", "Did you take the money?", "Who else was there?"};
        seed("issue_list", "NEWISSUELIST.ISL", mainwindow::issue_list_bytes(list));
        seed("issue_list", "empty.ISL", mainwindow::issue_list_bytes(mainwindow::IssueListRecord{}));
    }
    {
        mixer::Definitions defs{};
        std::vector<mixer::StripFacts> strips = {{"Master Volume", "<Volume>", 0, 0, {}},
                                                 {"Master Mute", "<Mute>", 0, 0, {}},
                                                 {"Recording Source", "<Mux>", 4, 1, {"Mic", "Line", "CD", "Aux"}},
                                                 {"Line Volume", "<Volume>", 0, 1, {}},
                                                 {"Mic Volume", "<Volume>", 0, 1, {}}};
        mixer::define_automatically(defs, strips);
        seed("mixer_definitions", "ExpMixDf.ini", mixer::definitions_bytes(defs));
    }
    {
        // SMMixer.Ini as "Save Setting" writes it: the defaults, and the line slot swapped to the
        // auxiliary kind with the override on.
        std::array<std::string, mixer::kSimpleKinds> kinds{"0", "1"};
        for (size_t i = 0; i < 10; ++i) kinds[2 + i] = kinds[12 + i] = std::to_string(i);
        seed("smmixer_ini", "SMMixer.Ini", mixer::simple_settings_text(kinds, 0));
        std::swap(kinds[4], kinds[11]);
        seed("smmixer_ini", "swapped.Ini", mixer::simple_settings_text(kinds, 1));
    }
    {
        // MixerRestore.txt as a run leaves it after changing a volume on both channels, a mute
        // and the recording selection of the simulated card.
        namespace pm = platform::mixer;
        pm::sim::SimMixerSystem mixers(pm::sim::SimVariant::Standard);
        pm::set_mixer_system(&mixers);
        pm::MixerHandle h = 0;
        if (pm::mixer_open(h, 0) != pm::mr::Ok) return 1;
        auto set = [&](uint32_t id, std::vector<int32_t> values, uint32_t items) {
            pm::ControlDetails d;
            d.dwControlID = id;
            d.cChannels = 1;
            d.cMultipleItems = items;
            d.values = std::move(values);
            return pm::mixer_set_control_details(h, d) == pm::mr::Ok;
        };
        pm::start_restore_record(work / pm::kRestoreFileName);
        if (!set(0, {30000}, 0) || !set(1, {1}, 0) || !set(13, {0, 0, 1, 0}, 4)) return 1;
        pm::stop_restore_record();
        seed_file("mixer_restore", "MixerRestore.txt", work / pm::kRestoreFileName);
        // SimulatedMixer.txt as the simulated card keeps its values after those writes.
        mixers.card(0).keep_state_in(work / pm::sim::kSimMixerStateFileName);
        if (!set(0, {20000}, 0)) return 1;
        seed_file("sim_mixer_state", pm::sim::kSimMixerStateFileName, work / pm::sim::kSimMixerStateFileName);
        pm::mixer_close(h);
        pm::set_mixer_system(nullptr);
    }
    seed("qmixer_ini", "set.ini", "[LINES]\r\nLINEIN=2\r\nMICROPHONE = 3\r\n[DESTINATION]\r\nWAVEIN=0\r\n[DEVICE]\r\nDEVICE=1\r\n");

    // components.reg as the registration step writes it.
    // The library beside its registration file, as in the program's folder: recorded by file name.
    platform::component::ClassRegistry registry(work);
    fs::copy_file(QV_DUOWAV_LIBRARY, work / fs::path(QV_DUOWAV_LIBRARY).filename());
    registry.register_library(work / fs::path(QV_DUOWAV_LIBRARY).filename());
    seed_file("components_reg", "components.reg", registry.file());

    // WAVE files: recordings as the control writes them, and the player's conversion of one.
    const fs::path call = tree / "live/fixtures/call.wav";
    record(call, work / "stereo16.wav", 16, 2);
    record(call, work / "mono8.wav", 8, 1);
    platform::convert::convert_to_player_format(work / "stereo16.wav", work / "player.wav");
    for (const char* target : {"duowav_play", "sim_source", "file_player", "convert", "online_wav_start"})
        for (const char* name : {"stereo16.wav", "mono8.wav", "player.wav"}) seed_file(target, name, work / name);

    // Number and colour texts as the program writes them; a digit pattern after the line break.
    namespace pb = platform::basic;
    seed("number_text", "general", pb::general_number(1.5e15) + "\n0.00");
    seed("number_text", "small", pb::str_number(-1e-5) + "\n00000.0");
    seed("number_text", "print", pb::print_number(3.25));
    seed("number_text", "colour", pb::colour_literal(pb::rgb(192, 255, 192)));
    seed("number_text", "decimal_colour", "2147483653");
    seed("number_text", "octal", "&O777&\n#0.0");

    // Notes as the rich-text box saves them, in RTF and as text.
    platform::ui::RichTextBox notes;
    notes.SetText("Notes\r\nCaf\xC3\xA9 line two");
    notes.SelStart = 0;
    notes.SelLength = 5;
    notes.SetSelBold(true);
    notes.SelStart = 7;
    notes.SelLength = 4;
    notes.SetSelItalic(true);
    notes.SaveFile(work / "notes.rtf", platform::ui::rtffile::RTF);
    notes.SaveFile(work / "notes.txt", platform::ui::rtffile::Text);
    seed_file("rtf", "notes.rtf", work / "notes.rtf");
    seed_file("rtf", "notes.txt", work / "notes.txt");

    fs::remove_all(work);
    return 0;
}

#include "testrun/test_end.h"

#include <cstdio>
#include <filesystem>

#include "localisation/fr_ezloc.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/records/ansi_code_page.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/message_box.h"
#include "programstate/main_window_controls.h"
#include "programstate/user_note.h"
#include "testrun/recording_mark.h"
#include "testrun/recording_name.h"
#include "testrun/test_run_state.h"

namespace testrun {

namespace fs = std::filesystem;
using platform::basic::ResumeNext;

namespace {

std::string text(int32_t n) { return localisation::FR_EZLOC().EZloc1.SFind(n); }

constexpr int32_t kTextRecordingGone = 352;
constexpr int32_t kTextRecordingKept = 353;
constexpr int32_t kTextNameRefused = 354;
constexpr int32_t kTextKeptAs = 365;
constexpr int32_t kTextKeptUntilNextTest = 470;
constexpr int32_t kTextKeptForNextStart = 471;
constexpr int32_t kTextNameOutOfCodePage = 472;
constexpr int32_t kTextSoundLost = 476;
constexpr int32_t kTextSoundLostWhere = 477;
constexpr int32_t kTextSoundLostWhereUnrecorded = 550;
constexpr int32_t kTextSoundLostWithDevice = 543;
constexpr int32_t kTextSoundLostWithDeviceNotRecorded = 546;
constexpr int32_t kTextRecordingKeptAside = 488;
constexpr int32_t kTextKeptForNextTest = 489;
constexpr int32_t kTextCutShort = 571;
constexpr int32_t kTextOfTheTest = 572;
// A recording's header: the sound begins at this byte.
constexpr uintmax_t kRecordingHeaderBytes = 46;

enum class Naming {
    Named,     // under its chosen name; its mark went with it to the database
    Unnamed,   // the user's own Cancel (or no file): the next recorded test records over it
    Ending,    // the program ends: the mark stays, so that the next start keeps the recording
    Kept,      // under its temporary name with its mark: a name was refused before the Cancel,
               // or the window manager closed the dialog (maybe as the desktop's log-out
               // closes every window before the main one). The next recorded test, or the
               // next start, first keeps it under a name of its own and enters it.
};

// A box of the naming's own, told as every box is, on the error stream and in the trace as
// well; the dialog comes again once it is answered.
void show_refusal(const std::string& why) {
    programstate::tell_user(programstate::UserNote::in_own_box(why, platform::ui::msgbox::Critical, text(2)));
}

// Asks for a name until the recording has one or the user cancels.
Naming name_recording(mainform::MainForm& main, const std::string& temp) {
    std::error_code ec;
    if (!fs::exists(temp, ec)) {
        main.LabelEffect1.Show_Scroll(text(kTextRecordingGone), 50, 1);
        programstate::log_note({text(kTextRecordingGone)});
        return Naming::Unnamed;
    }
    ui::CommonDialog& dlg = main.CMDLG1;
    // Each naming opens in the folder in use: a name chosen elsewhere last time is offered
    // by its file name alone. Asked again within this naming, the name offered is the one
    // just chosen, with its folder.
    dlg.FileName = fs::path(dlg.FileName()).filename().string();
    bool name_given = false;  // a name was given: the dialog is back because it was refused
    for (;;) {
        bool cancelled = false;
        ResumeNext rn;
        rn.step([&] {
            dlg.CancelError = true;
            // Where the program keeps its files, whichever folder it was started from.
            dlg.InitDir = platform::basic::program_folder().string();
            dlg.DefaultExt = "WAV";
            dlg.DialogTitle = text(149);
            dlg.Filter = text(150);
            dlg.ShowSave();
        });
        if (rn.last_error() != 0) cancelled = true;
        // What the dialog itself told of a name it would not take goes to the trace as well.
        if (!dlg.RefusalShown().empty()) programstate::log_note({dlg.RefusalShown()});
        // As plain as the path can be written: "a/../b" is "b".
        const std::string chosen =
            dlg.FileName().empty() ? std::string() : fs::path(dlg.FileName()).lexically_normal().string();
        // The program's end closed the dialog: no answer of the user's, and the recording is
        // kept as a crash would keep it.
        if ((cancelled || chosen.empty()) && programstate::has_main_window() && programstate::FR_K4Vmain().ending()) {
            programstate::log_note({text(kTextKeptForNextStart) + temp});
            return Naming::Ending;
        }
        if (cancelled || chosen.empty()) {
            if (name_given || dlg.ClosedByWindow()) {
                main.LabelEffect1.Show_Scroll(text(kTextRecordingKeptAside), 50, 1);
                programstate::log_note({text(kTextRecordingKeptAside), text(kTextKeptForNextTest) + temp});
                return Naming::Kept;
            }
            main.LabelEffect1.Show_Scroll(text(kTextRecordingKept), 50, 1);
            programstate::log_note({text(kTextRecordingKept), text(kTextKeptUntilNextTest) + temp});
            return Naming::Unnamed;
        }
        // The user wants the recording kept: should this name be refused, a Cancel of the
        // dialogs after it no longer drops it.
        name_given = true;
        std::string why = refused_recording_name(chosen, temp, platform::basic::program_folder());
        if (!why.empty()) {
            show_refusal(text(kTextNameRefused) + " (" + why + ")");
            continue;
        }
        // A name the test database could not list is refused before the recording moves.
        if (const auto lacking = platform::records::first_character_lacking(chosen)) {
            show_refusal(text(151) + "\n\n" + text(kTextNameOutOfCodePage) + "\"" + *lacking + "\" (code page " +
                         std::to_string(platform::records::ansi_code_page_number()) + ").\n\n" + text(kTextKeptAs) + temp);
            continue;
        }
        why = move_without_replacing(temp, chosen);
        if (why.empty()) {
            // The mark follows the recording until its entry is in the database's file.
            RecordingMark mark = read_mark(recording_mark(temp));
            if (!redirect_mark(mark, chosen).empty()) {
                remove_mark(mark.file);
                mark.file.clear();
            }
            rn.step([&] { programstate::FR_K4Vmain().AddTowaveDB(chosen, mark.file); });
            return Naming::Named;
        }
        // Why, and where the recording is meanwhile: the user can mend the cause or choose elsewhere.
        show_refusal(text(151) + "\n\n" + chosen + ": " + why + "\n\n" + text(kTextKeptAs) + temp);
    }
}

std::string seconds_text(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

// The sound the test's capture lost, how long in all and where: told once the capture has
// ended, so that every stretch is in.
void tell_lost_sound(ToolsWindow& tools) {
    const auto lost = tools.VelOnlineComp1.LineMon1.DuoWav1().WaveInLostSound();
    if (lost.empty()) return;
    double total = 0;
    // Sound taken too late and sound a device that went away never delivered, each with its cause.
    std::string where, where_gone;
    for (const auto& stretch : lost) {
        total += stretch.seconds();
        std::string& list = stretch.device_gone ? where_gone : where;
        list += (list.empty() ? "" : ", ") + seconds_text(stretch.seconds()) + " at " + seconds_text(stretch.at_seconds());
    }
    const std::string strip = text(kTextSoundLost) + seconds_text(total) + ".";
    // Only a recorded test has a recording that lacks it too.
    const bool recorded = !state().RecFileName.empty();
    std::string whole = strip;
    if (!where.empty()) whole += " " + text(recorded ? kTextSoundLostWhere : kTextSoundLostWhereUnrecorded) + where + ".";
    if (!where_gone.empty())
        whole += " " + text(recorded ? kTextSoundLostWithDevice : kTextSoundLostWithDeviceNotRecorded) + where_gone + ".";
    programstate::tell_user({strip, whole});
}

// A recording the full disk cut short: how much of the test it holds, told on the strip as
// it is named, so that the user knows what is kept.
void tell_recording_cut_short(ToolsWindow& tools, const std::string& temp) {
    if (!tools.recording_cut_short()) return;
    using Capture = live::CaptureSettings;
    constexpr double bytes_per_second =
        static_cast<double>(Capture::kSamplesPerSecond) * Capture::kChannels * Capture::kBitsPerSample / 8;
    std::error_code ec;
    const uintmax_t size = fs::file_size(temp, ec);
    if (ec) return;
    const double recorded =
        size > kRecordingHeaderBytes ? static_cast<double>(size - kRecordingHeaderBytes) / bytes_per_second : 0;
    const double tested =
        static_cast<double>(tools.VelOnlineComp1.BufTestCount()) *
        tools.VelOnlineComp1.LineMon1.DuoWav1().WaveInBufferSize() / bytes_per_second;
    programstate::tell_user({text(kTextCutShort) + seconds_text(recorded) + text(kTextOfTheTest) + seconds_text(tested) + "."});
}

}  // namespace

void EndTest(mainform::MainForm& main, ToolsWindow& tools, const ReportWriter& write_report) {
    main.PIC_WAVE.Visible = false;
    ResumeNext rn;
    rn.step([&] { tools.initialise_online(6); });  // 6 at the end, 3 at the start
    rn.step([&] { tools.VelOnlineComp1.CloseOnline(); });
    rn.step([&] { tell_lost_sound(tools); });
    main.GUI1.set_recording_written(false);
    platform::ui::DoEvents();
    const std::string temp = state().RecFileName;
    if (!temp.empty()) rn.step([&] { tell_recording_cut_short(tools, temp); });
    tools.forget_recording_cut_short();
    if (!temp.empty() && name_recording(main, temp) == Naming::Unnamed) unmark_recording(temp);
    tools.TrayIcon1.FlashEnabled = false;
    rn.step([&] { main.Command7.Value = true; });
    if (write_report) rn.step([&] { write_report(); });
}

}  // namespace testrun

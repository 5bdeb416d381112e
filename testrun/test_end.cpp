#include "testrun/test_end.h"

#include <filesystem>

#include "localisation/fr_ezloc.h"
#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/basic/resume_next.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/message_box.h"
#include "programstate/main_window_controls.h"
#include "programstate/user_note.h"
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

// Asks for a name until the recording has one or the user cancels.
void name_recording(mainform::MainForm& main, const std::string& temp) {
    std::error_code ec;
    if (!fs::exists(temp, ec)) {
        main.LabelEffect1.Show_Scroll(text(kTextRecordingGone), 50, 1);
        programstate::log_note({text(kTextRecordingGone)});
        return;
    }
    ui::CommonDialog& dlg = main.CMDLG1;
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
        const std::string chosen = dlg.FileName();
        if (cancelled || chosen.empty()) {
            main.LabelEffect1.Show_Scroll(text(kTextRecordingKept), 50, 1);
            programstate::log_note({text(kTextRecordingKept), text(kTextRecordingKept) + " " + text(kTextKeptAs) + temp});
            return;
        }
        std::string why = refused_recording_name(chosen, temp, platform::basic::program_folder());
        if (!why.empty()) {
            platform::ui::MsgBox(text(kTextNameRefused) + " (" + why + ")", platform::ui::msgbox::Critical, text(2));
            continue;
        }
        why = move_without_replacing(temp, chosen);
        if (why.empty()) {
            rn.step([&] { programstate::FR_K4Vmain().AddTowaveDB(chosen); });
            return;
        }
        // Why, and where the recording is meanwhile: the user can mend the cause or choose elsewhere.
        platform::ui::MsgBox(text(151) + "\n\n" + chosen + ": " + why + "\n\n" + text(kTextKeptAs) + temp,
                             platform::ui::msgbox::Critical, text(2));
    }
}

}  // namespace

void EndTest(mainform::MainForm& main, ToolsWindow& tools, const ReportWriter& write_report) {
    main.PIC_WAVE.Visible = false;
    ResumeNext rn;
    rn.step([&] { tools.initialise_online(6); });  // 6 at the end, 3 at the start
    rn.step([&] { tools.VelOnlineComp1.CloseOnline(); });
    main.GUI1.set_recording_written(false);
    platform::ui::DoEvents();
    const std::string temp = state().RecFileName;
    if (!temp.empty()) {
        name_recording(main, temp);
        unmark_recording(temp);
    }
    tools.TrayIcon1.FlashEnabled = false;
    rn.step([&] { main.Command7.Value = true; });
    if (write_report) rn.step([&] { write_report(); });
}

}  // namespace testrun

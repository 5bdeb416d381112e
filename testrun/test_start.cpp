#include "testrun/test_start.h"

#include "localisation/fr_ezloc.h"
#include "platform/basic/number_text.h"
#include "testrun/recording_mark.h"
#include "testrun/test_run_state.h"

namespace testrun {

int32_t StartTest(mainform::MainForm& main, ToolsWindow& tools) {
    auto& ez = localisation::FR_EZLOC().EZloc1;
    TestRunState& st = state();
    main.PNL_IssuesFin.Visible = false;
    main.LBL_MSGx(0).Caption = "";
    main.LBL_MSGx(0).Visible = true;
    main.LabelEffect1.Show_Disolve(ez.SFind(34), 40);
    st.LoveLevel = 0;
    st.LoveRun = 0;
    st.MaxLoveLevel = 0;
    st.SpectrumFailureTold = false;
    st.RiskMeter = 0;
    main.Label17.Caption = "";
    st.TestStats.fill(0);
    st.MsgCounts.fill(0);
    main.PIC_WAVE.Visible = true;
    st.CalVerdict.clear();
    main.Timer1.Enabled = false;
    for (int16_t i = 0; i < mainform::MainForm::kLamps; ++i)
        if (i != mainform::MainForm::kMiddleLamp) main.Shape1(i).Visible = false;
    // StartOnline takes a size and ignores it: the capture's buffers are WaveIn::kBufferSize.
    int32_t size = 8000;
    std::string file = st.RecFileName;
    // Until the test's end has offered the recording a name, the next start keeps it should
    // this run never get there; its entry is dated with the test's date.
    if (!file.empty()) mark_recording(file, main.LBL_DateTime.Caption());
    const int32_t result = platform::basic::clng(tools.VelOnlineComp1.StartOnline(size, file));
    if (result != 0) {
        main.GUI1.set_recording_written(false);
        if (!file.empty()) unmark_recording(file);
        main.LabelEffect1.Show_Scroll(ez.SFind(148) + std::to_string(result) + ")", 50, 3);
        return result;
    }
    // A start with a file name has opened the recording, or it failed above.
    main.GUI1.set_recording_written(!file.empty());
    tools.TrayIcon1.FlashEnabled = true;
    return 0;
}

}  // namespace testrun

// FR_K4Vmain, the program's working window: its load brings up the service windows and the
// initial state, its members save the settings record and release everything at the end.
// The controls are the MainForm model; this class holds what they do. A step of the load
// that reads a file or touches a device and fails is told on the caption strip, and the load
// goes on with defaults.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/closing_window.h"
#include "mainwindow/database_commands.h"
#include "mainwindow/form/main_form.h"
#include "mainwindow/image_store.h"
#include "platform/basic/variant.h"
#include "programstate/main_window_controls.h"

namespace mainwindow {

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The caption with the build number: "Tavrix PRO!  (Build:4.2.17)".
std::string caption_with_build(const std::string& caption, const ProgramVersion& v);

struct MainWindowSetup {
    std::filesystem::path install_folder;  // where the picture files lie
    ProgramVersion version;
    std::function<void()> end_process;     // ends the program (quits the event loop)
    // Said on the caption strip once the window has loaded (which sound card is used).
    std::vector<std::string> startup_notes;
};

class MainWindow : public programstate::MainWindowControls {
public:
    explicit MainWindow(MainWindowSetup setup);
    ~MainWindow() override;

    MainForm form;

    // The members of the window.
    void Form_Load();
    void LocalizeForm();
    void SaveSysSet() override;
    void Set_Images();
    void LoadTestDatabase();
    void AddTowaveDB(const std::string& FFwav) override;
    void Reset_Graphs(const platform::basic::Variant& ToMode);
    void Set_DefaultMsgs();
    // The test database (mainwindow/database_commands.h and its neighbours).
    TestDatabase& TestDB() { return database_->TestDB(); }
    player::EmotionPlayer& EmotionPlayer1() { return database_->EmotionPlayer1; }
    void Command11_Click() { database_->Command11_Click(); }
    void Command12_Click() { database_->Command12_Click(); }
    void Command13_Click() { database_->Command13_Click(); }
    void MNU_KILL_Click() { database_->MNU_KILL_Click(); }
    void TreeView1_Click();
    void Label10_Click();
    // True from a test's start to its end: a saved test is not opened meanwhile.
    bool test_running() const { return test_running_; }
    void set_test_running(bool running) { test_running_ = running; }
    void Form_Unload(int16_t& cancel);
    void MNU_END_Click();
    void MNU_MIXER_Click();
    // What EXIT and the exit menu both do: pump once, show the closing window, hide this one.
    void show_closing_window();

    ImageStore* Formb() const { return formb_.get(); }
    ClosingWindow* FR_UNLOADER() const { return unloader_.get(); }
    // The preferred-side key the load hands the online component: 0 with reversed
    // polarity, 1 otherwise.
    int16_t preferred_side_key() const { return pref_left_key_; }

    // Tells the user something on the caption strip: shown at once when the strip is idle,
    // else as soon as it is; also kept in reports() and written to the error stream.
    void report(const std::string& text);
    const std::vector<std::string>& reports() const { return reports_; }

    // The face the lower subsystems call.
    std::string Caption() const override { return form.Caption(); }
    void set_Caption(const std::string& caption) override { form.Caption = caption; }
    int32_t LBL_MSGx_ForeColor(int32_t index) const override;
    void set_LBL_MSGx_ForeColor(int32_t index, int32_t color) override;
    bool MNU_SELmic_Checked() const override { return form.MNU_SELmic.Checked(); }

private:
    void read_settings_record();
    void select_line_input();
    void show_next_report();

    MainWindowSetup setup_;
    std::unique_ptr<ImageStore> formb_;
    std::unique_ptr<ClosingWindow> unloader_;
    int16_t pref_left_key_ = 1;
    std::vector<std::string> reports_;
    std::deque<std::string> waiting_reports_;
    ui::Timer& report_timer_;  // shows waiting reports once the strip is idle
    std::unique_ptr<TestDatabaseCommands> database_;
    bool test_running_ = false;
};

}  // namespace mainwindow

// A recording stand-in for the main window's controls, for tests.
#pragma once

#include <map>
#include <vector>

#include "programstate/main_window_controls.h"
#include "programstate/sys_set_record.h"

namespace programstate {

class FakeMainWindow : public MainWindowControls {
public:
    std::string caption;
    std::map<int32_t, int32_t> msgx_fore_color;  // unset labels read as black (0)
    bool sel_mic_checked = false;
    int32_t save_error = 0;                      // non-zero: SaveSysSet raises this number
    std::vector<SysSetRecord> saved;             // SysSet as each successful save wrote it

    std::string Caption() const override { return caption; }
    void set_Caption(const std::string& c) override { caption = c; }
    int32_t LBL_MSGx_ForeColor(int32_t index) const override;
    void set_LBL_MSGx_ForeColor(int32_t index, int32_t color) override { msgx_fore_color[index] = color; }
    bool MNU_SELmic_Checked() const override { return sel_mic_checked; }
    void SaveSysSet() override;
    std::vector<std::string> added_recordings;  // AddTowaveDB's paths, in order
    void AddTowaveDB(const std::string& FFwav, const std::filesystem::path& = {}) override {
        added_recordings.push_back(FFwav);
    }
    bool is_ending = false;
    bool ending() const override { return is_ending; }
    std::vector<UserNote> told;  // the notes, in order; each is logged as the window logs it
    void tell(const UserNote& note) override;
};

}  // namespace programstate

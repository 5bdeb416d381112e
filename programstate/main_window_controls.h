// What the lower subsystems reach of the main window's controls and members. The main
// window implements it and installs itself; tests install FakeMainWindow.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "programstate/user_note.h"

namespace programstate {

class MainWindowControls {
public:
    virtual ~MainWindowControls() = default;

    virtual std::string Caption() const = 0;
    virtual void set_Caption(const std::string& caption) = 0;
    // Text colour of a decision-caption label LBL_MSGx(index); 0 is the main caption.
    virtual int32_t LBL_MSGx_ForeColor(int32_t index) const = 0;
    virtual void set_LBL_MSGx_ForeColor(int32_t index, int32_t color) = 0;
    // Check mark of the menu item "Select &MIC": set while the microphone is the source.
    virtual bool MNU_SELmic_Checked() const = 0;
    // Writes SysSet whole to TVX.INI. Traps nothing: a failure raises to the caller.
    virtual void SaveSysSet() = 0;
    // Adds a recording the user has just named (its full path) to the test database. The
    // recording's mark (empty: none) goes once the entry is in the file.
    virtual void AddTowaveDB(const std::string& FFwav, const std::filesystem::path& mark = {}) = 0;
    // The program's end has begun: a dialog it closes on its way out is no answer of the user's.
    virtual bool ending() const = 0;
    // Tells the user a note of the program's own: on the caption strip, in the debug trace and
    // on the error stream, in a message box when the note asks for one.
    virtual void tell(const UserNote& note) = 0;
};

// The installed main window. Raises 91 when none is installed.
MainWindowControls& FR_K4Vmain();
void set_main_window(MainWindowControls* window);
bool has_main_window();

}  // namespace programstate

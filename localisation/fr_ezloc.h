// FR_EZLOC, the hidden window that hosts the one localisation component. The first reference
// creates it hidden, and its load reads TVP_LOCAL.loc from the program's folder; a failure is
// told in an "ERROR:" box that names the file (at start-up once the main window shows, over
// it). A table that cannot be read at all gives way to the default table installed beside the
// program. A table that ends early keeps the entries it holds, and the default table built
// into the program gives the rest (all of it when no table could be read); the box says so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "localisation/ezloc_ctl.h"
#include "platform/ui/form.h"
#include "platform/ui/text_box.h"

namespace localisation {

class FrEzloc : public platform::ui::Form {
public:
    FrEzloc();

    // The table the load reads: the one in the program's folder, or, when that folder has
    // none (the program's folder is not the executable's when the latter is read-only), the
    // default table installed beside the executable.
    static std::filesystem::path table_path(const std::filesystem::path& program_folder,
                                            const std::filesystem::path& executable_folder);

    EZloc_CTL& EZloc1;
    platform::ui::TextBox& Text1;  // designer text only; nothing uses it

private:
    void Form_Load();
};

// The folder of the default table: the executable's folder unless set (tests).
std::filesystem::path installed_table_folder();
void set_installed_table_folder(const std::filesystem::path& folder);

// The window, created and loaded on first use; every caller looks texts up through
// FR_EZLOC().EZloc1.
FrEzloc& FR_EZLOC();
// The text of that number, or "" when the table has none: for the program's own notes, which
// must go out whatever the table holds.
std::string text_or_empty(int32_t number);
// Unloads and destroys the window (tests); the next FR_EZLOC() creates and loads it again.
// The text tables are left as they are.
void reset_fr_ezloc();

}  // namespace localisation

// EZloc_CTL, the localisation component: looks texts up by number and loads and saves the
// text table file. It also carries the developer panel that gathers the texts of a window
// into the table and writes that window's localisation routine; the program never shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "localisation/ez2_mod.h"
#include "localisation/loc_file.h"
#include "localisation/loc_tool.h"
#include "platform/ui/command_button.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/list_box.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/text_box.h"

namespace localisation {

class EZloc_CTL : public platform::ui::VisualControl {
public:
    explicit EZloc_CTL(std::string name = "EZloc1");
    const char* kind() const override { return "UserControl"; }

    // Rich-text document RTFid (0..20), or "" for another number.
    std::string GETrtf(int32_t RTFid);
    // Text LOCID (0..1000) with its font. For another number all outputs keep what the caller
    // passed and the result is the LText passed in. Never raises.
    std::string Find(int32_t LOCID, std::string& Fname, bool& Fbold, bool& Fitalic, float& Fsize,
                     std::string& LText);
    // Text LOCID alone; error 9 for a number outside 0..1000.
    std::string SFind(int32_t LOCID);
    // "" on success, otherwise the description of the last failure; `reach`, when given,
    // says how far the file was read.
    std::string LoadLocalFile(const std::string& FileName, LocFileReach* reach = nullptr);
    // An empty FileName is replaced, in the caller's variable too, by the panel's file name.
    // "" on success, otherwise the description of the failure; nothing is written then.
    std::string SaveLocalFile(std::string& FileName);

    // The font size of a size text: empty gives 8, otherwise its leading number, divided by
    // 100 when above 100 (a text of 825 is 8.25 points). Error 6 for a number beyond a float.
    static float font_size_of(const std::string& size_text);

    // The program's loaded windows, in the order of its collection of windows; the panel's
    // Scan Project lists them. Until set, the loaded ones of every form that exists.
    using LoadedForms = std::function<std::vector<platform::ui::Form*>()>;
    void set_loaded_forms(LoadedForms forms) { loaded_forms_ = std::move(forms); }

    const LocTool& tool() const { return tool_; }

    // --- the developer panel ---
    platform::ui::Label& Label1;
    platform::ui::TextBox& Text1;  // the file name for Load File and Save File
    platform::ui::CommandButton& Command1;
    platform::ui::CommandButton& Command2;
    platform::ui::Label& Label2;  // status: the look-ups write into it
    platform::ui::CommandButton& Command3;
    platform::ui::CommandButton& Command7;
    platform::ui::ListBox& List2;  // names of the loaded windows
    platform::ui::PictureBox& Picture1;
    platform::ui::ListBox& List1;  // the gathered texts, one line per entry
    platform::ui::CommandButton& Command4;
    platform::ui::PictureBox& Picture2;  // its Tag names the routine's text file
    platform::ui::RichTextBox& RTB2;     // the generated routine
    platform::ui::CommandButton& Command6;
    platform::ui::CommandButton& Command5;

    void Command1_Click();  // Load File
    void Command2_Click();  // Save File
    void Command3_Click();  // Scan Form Objects: the hosting window
    void Command7_Click();  // Scan Project
    void List2_Click();     // gathers the window of the chosen line
    void List1_DblClick();  // clears the gathered entry of the chosen line
    void Command4_Click();  // Add To Localizer
    void Command6_Click();  // Save TXT file
    void Command5_Click();  // Close

private:
    std::vector<platform::ui::Form*> loaded_forms() const;
    platform::ui::Form* host_form() const;
    void gather_form(platform::ui::Form& form);

    LocTool tool_;
    LoadedForms loaded_forms_;
};

}  // namespace localisation

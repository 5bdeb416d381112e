// What the test database's commands reach of the window that holds them: its controls,
// the caption strip for telling the user, whether a test runs, the graph reset and the
// mode pictures. The main window implements it.
#pragma once

#include <cstdint>
#include <string>

#include "mainform/main_form.h"
#include "platform/basic/variant.h"
#include "programstate/user_note.h"

namespace testdb {

class DatabaseHost {
public:
    virtual ~DatabaseHost() = default;

    virtual mainform::MainForm& main_form() = 0;
    // Tells the user a note of the program's own (programstate/user_note.h).
    virtual void tell(const programstate::UserNote& note) = 0;
    // True from a test's start to its end.
    virtual bool test_running() const = 0;
    virtual void Reset_Graphs(const platform::basic::Variant& ToMode) = 0;
    // The picture file of the mode picture ImgMOD(mode).
    virtual std::string mode_picture(int32_t mode) const = 0;
    // The save panel's test went into the table (into the file, or kept for the next write).
    virtual void test_stored() {}
    // A saved test was opened in the window, in place of what it showed.
    virtual void test_opened() {}
};

}  // namespace testdb

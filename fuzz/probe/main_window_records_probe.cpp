// Does this compiler build the main window's record readers? (clang 14 crashes on the
// message table's default initialisation.)
#include "mainwindow/message_table.h"

mainwindow::MessageTableRead probe() {
    mainwindow::MessageTableRead result;
    return result;
}

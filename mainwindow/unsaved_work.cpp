/*
 * Words the warnings about unsaved work. The quit question wraps the list of pieces between an
 * opening and a closing text, so both name the same pieces in the same order.
 */
#include "mainwindow/unsaved_work.h"

#include "localisation/fr_ezloc.h"

namespace mainwindow {

namespace {

std::string text(int32_t n) { return localisation::text_or_empty(n); }

}  // namespace

// Clears each piece already told; issue_list_name is copied even when issue_list becomes false,
// which any() ignores.
UnsavedWork UnsavedWork::without(const UnsavedWork& told) const {
    UnsavedWork left = *this;
    left.test = test && !told.test;
    left.notes = notes && !told.notes;
    left.issue_list = issue_list && !told.issue_list;
    left.message_table = message_table && !told.message_table;
    return left;
}

std::string unsaved_work_lines(const UnsavedWork& work) {
    std::string lines;
    if (work.test) lines += "\n- " + text(unsavedtext::Test);
    if (work.notes) lines += "\n- " + text(unsavedtext::Notes);
    if (work.issue_list)
        lines += "\n- " + text(unsavedtext::IssueList) + work.issue_list_name + text(unsavedtext::IssueListEdited);
    if (work.message_table) lines += "\n- " + text(unsavedtext::MessageTable);
    return lines;
}

// The running test is checked first, so a question comes back even with nothing unsaved; its list
// is then empty and the two texts stand a blank line apart.
std::string quit_with_unsaved_work_question(const UnsavedWork& work, bool test_running) {
    if (test_running) return text(unsavedtext::AskRunning) + unsaved_work_lines(work) + "\n\n" + text(unsavedtext::AskQuitRunning);
    if (!work.any()) return {};
    return text(unsavedtext::AskUnsaved) + unsaved_work_lines(work) + "\n\n" + text(unsavedtext::AskQuit);
}

}  // namespace mainwindow

/*
 * Both public calls only choose a parent window; show_box does the rest. It unpacks the buttons
 * number into an icon, a row of buttons and a default, blocks in exec until the box closes, and
 * turns the pressed button back into an answer code.
 */
#include "platform/qt/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <map>

#include "platform/qt/form_view.h"
#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace mb = platform::ui::msgbox;

namespace {
int16_t show_box(QWidget* parent, const std::string& prompt, int32_t buttons, const std::string& title) {
    QMessageBox box(parent);
    box.setWindowTitle(qstr(title));
    QString text = qstr(prompt);
    text.replace("\r\n", "\n");
    box.setText(text);
    // The icon is one number held in bits 4 to 6, not a set of flags: 0x30 is compared as a whole
    // and does not match 0x10 or 0x20. The button helpers below get the full value.
    switch (buttons & 0x70) {
    case mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case mb::Question: box.setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    static const std::map<int16_t, QMessageBox::StandardButton> standard = {
        {mb::OK, QMessageBox::Ok},     {mb::Cancel, QMessageBox::Cancel}, {mb::Abort, QMessageBox::Abort},
        {mb::Retry, QMessageBox::Retry}, {mb::Ignore, QMessageBox::Ignore}, {mb::Yes, QMessageBox::Yes},
        {mb::No, QMessageBox::No},
    };
    // Keyed by the button's address, which stays valid because the box owns its buttons and
    // outlives this map's use.
    std::map<QAbstractButton*, int16_t> answers;
    const int16_t n = platform::ui::button_count(buttons);
    const int16_t def = platform::ui::default_answer(buttons);
    bool has_cancel = false;
    for (int16_t i = 0; i < n; ++i) {
        const int16_t a = platform::ui::answer_of_button(buttons, i);
        // at() throws for an answer missing from the table, so a new answer code needs an entry
        // there too.
        QPushButton* b = box.addButton(standard.at(a));
        answers[b] = a;
        if (a == def) box.setDefaultButton(b);
        if (a == mb::Cancel) has_cancel = true;
    }
    box.exec();
    auto it = answers.find(box.clickedButton());
    if (it != answers.end()) return it->second;
    // Closed without a button: Cancel where there is one, else the only button (OK).
    return has_cancel ? mb::Cancel : platform::ui::answer_of_button(buttons, 0);
}
}  // namespace

int16_t QtMessageBox::show(const std::string& prompt, int32_t buttons, const std::string& title) {
    // With no active window this is null, and the box opens without a parent.
    return show_box(QApplication::activeWindow(), prompt, buttons, title);
}

int16_t QtMessageBox::show_over(const platform::ui::Form& owner, const std::string& prompt, int32_t buttons,
                                const std::string& title) {
    // A parent the box is transient for, so that it stands above that window, also where no
    // window manager is there to say which window is active.
    const FormView* view = FormView::find(owner);
    // A form with no view, no widget or a hidden widget falls back to the active window. window()
    // climbs from the form's widget to its top-level window.
    QWidget* parent = view && view->widget() && view->widget()->isVisible() ? view->widget()->window()
                                                                           : QApplication::activeWindow();
    return show_box(parent, prompt, buttons, title);
}

}  // namespace platform::qt

#include "platform/qt/qt_common_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QShowEvent>
#include <QStringList>

#include "platform/qt/qt_convert.h"
#include "platform/ui/file_name_length.h"

namespace platform::qt {

namespace {

// A file dialog that knows whether its window was closed (the window manager's close, which
// reaches the dialog as a close event) or answered with a button or a key, which end it
// through done() without one or with a close event of done()'s own.
//
// A name too long for its folder greys the toolkit's Save out and says nothing: the dialog
// says why under the name it was given, and keeps the reason for the caller. The toolkit
// counts the name's letters without the extension the save adds; the dialog greys Save out
// and refuses the name by the folder's limit in bytes, the extension counted, so that the
// greying and the reason follow one limit.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const QString& title, std::string default_ext)
        : QFileDialog(parent, title), default_ext_(std::move(default_ext)) {}
    bool closed_by_window() const { return closed_by_window_; }
    const std::string& refusal() const { return refusal_; }

protected:
    // The dialog's own controls are there once it shows.
    void showEvent(QShowEvent* e) override {
        QFileDialog::showEvent(e);
        if (!watched_) watch_name_length();
    }
    void accept() override {
        if (!name_problem().empty()) return;  // Enter on a name Save is greyed out for
        QFileDialog::accept();
    }
    void done(int result) override {
        answering_ = true;
        QFileDialog::done(result);
        answering_ = false;
    }
    void closeEvent(QCloseEvent* e) override {
        if (!answering_ && isVisible()) closed_by_window_ = true;
        QFileDialog::closeEvent(e);
    }

    // The toolkit enables its Save again as it sees fit; a name too long keeps it grey.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == save_ && e->type() == QEvent::EnabledChange && save_->isEnabled() && !name_problem().empty())
            save_->setEnabled(false);
        return QFileDialog::eventFilter(watched, e);
    }

private:
    std::string name_problem() const {
        if (!typed_) return {};
        return platform::ui::file_name_length_problem(sstr(directory().absolutePath()), sstr(typed_->text()), default_ext_);
    }
    void watch_name_length() {
        watched_ = true;
        auto* typed = findChild<QLineEdit*>("fileNameEdit");
        if (!typed) return;  // a dialog of the desktop's own, which keeps its own counsel
        typed_ = typed;
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* b : buttons->buttons())
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) save_ = b;
            if (save_) save_->installEventFilter(this);
        }
        auto* why = new QLabel(this);
        why->setObjectName("nameRefusal");
        why->setWordWrap(true);
        QPalette red = why->palette();
        red.setColor(QPalette::WindowText, QColor(176, 0, 0));
        why->setPalette(red);
        why->hide();
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(why, grid->rowCount(), 0, 1, grid->columnCount());
        else if (layout())
            layout()->addWidget(why);
        const auto follow = [this, why] {
            const std::string problem = name_problem();
            why->setText(qstr(problem));
            why->setVisible(!problem.empty());
            if (!problem.empty()) refusal_ = problem;
            if (save_ && !problem.empty()) save_->setEnabled(false);
        };
        QObject::connect(typed, &QLineEdit::textChanged, this, follow);
        QObject::connect(this, &QFileDialog::directoryEntered, this, follow);
        follow();
    }

    std::string default_ext_;
    QLineEdit* typed_ = nullptr;
    QAbstractButton* save_ = nullptr;
    bool watched_ = false;
    bool answering_ = false;
    bool closed_by_window_ = false;
    std::string refusal_;
};

}  // namespace

QString QtCommonDialog::qt_filter(const std::string& filter) {
    const QStringList parts = qstr(filter).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // A description that already shows its patterns, as "Wave Files (*.wav)" does, is
        // the toolkit's filter as it stands; any other gets them added.
        const QString described = parts[i].trimmed();
        const QString shown = "(" + patterns.simplified() + ")";
        if (described.endsWith(shown))
            out << described;
        else
            out << parts[i] + " (" + patterns + ")";
    }
    return out.join(";;");
}

std::optional<std::string> QtCommonDialog::choose_file(const platform::ui::FileRequest& r) {
    closed_by_window_ = false;
    refusal_.clear();
    FileDialog dlg(QApplication::activeWindow(), qstr(r.title), r.default_ext);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!(r.flags & platform::ui::cdl::OverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QString filter = qt_filter(r.filter);
    if (!filter.isEmpty()) {
        const QStringList filters = filter.split(";;");
        dlg.setNameFilters(filters);
        const int idx = std::clamp<int>(r.filter_index - 1, 0, int(filters.size()) - 1);
        dlg.selectNameFilter(filters[idx]);
    }
    if (!r.init_dir.empty()) dlg.setDirectory(qstr(r.init_dir));
    if (!r.file_name.empty()) dlg.selectFile(qstr(r.file_name));
    const int answer = dlg.exec();
    refusal_ = dlg.refusal();
    if (answer != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        closed_by_window_ = dlg.closed_by_window();
        return std::nullopt;
    }
    return sstr(dlg.selectedFiles().front());
}

std::optional<platform::ui::Colour> QtCommonDialog::choose_colour(platform::ui::Colour initial, int32_t) {
    const QColor c = QColorDialog::getColor(to_qcolor(initial), QApplication::activeWindow());
    if (!c.isValid()) return std::nullopt;
    return from_qcolor(c);
}

}  // namespace platform::qt

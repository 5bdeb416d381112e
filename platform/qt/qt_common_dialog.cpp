#include "platform/qt/qt_common_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

namespace {

// A file dialog that knows whether its window was closed (the window manager's close, which
// reaches the dialog as a close event) or answered with a button or a key, which end it
// through done() without one or with a close event of done()'s own.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    bool closed_by_window() const { return closed_by_window_; }

protected:
    void done(int result) override {
        answering_ = true;
        QFileDialog::done(result);
        answering_ = false;
    }
    void closeEvent(QCloseEvent* e) override {
        if (!answering_ && isVisible()) closed_by_window_ = true;
        QFileDialog::closeEvent(e);
    }

private:
    bool answering_ = false;
    bool closed_by_window_ = false;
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
    FileDialog dlg(QApplication::activeWindow(), qstr(r.title));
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
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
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

#include "platform/qt/qt_common_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>

#include "platform/qt/qt_convert.h"

namespace platform::qt {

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
    QFileDialog dlg(QApplication::activeWindow(), qstr(r.title));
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
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return sstr(dlg.selectedFiles().front());
}

std::optional<platform::ui::Colour> QtCommonDialog::choose_colour(platform::ui::Colour initial, int32_t) {
    const QColor c = QColorDialog::getColor(to_qcolor(initial), QApplication::activeWindow());
    if (!c.isValid()) return std::nullopt;
    return from_qcolor(c);
}

}  // namespace platform::qt

#include "platform/qt/qt_print_service.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <span>

#include "platform/basic/error.h"
#include "platform/basic/program_folder.h"
#include "platform/qt/design_fonts.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/surface_painter.h"
#include "platform/records/file_replace.h"

namespace platform::qt {

namespace ui = platform::ui;
namespace fs = std::filesystem;

namespace {
constexpr double kPointsToTwips = 20.0;

ui::PageMetrics metrics_of(const QPageLayout& layout, double dpi) {
    QPageLayout portrait = layout;
    portrait.setOrientation(QPageLayout::Portrait);
    const QRectF full = portrait.fullRect(QPageLayout::Point);
    const QRectF paint = portrait.paintRect(QPageLayout::Point);
    ui::PageMetrics m;
    m.paper_width = float(full.width() * kPointsToTwips);
    m.paper_height = float(full.height() * kPointsToTwips);
    m.left_margin = float(paint.left() * kPointsToTwips);
    m.top_margin = float(paint.top() * kPointsToTwips);
    m.printable_width = float(paint.width() * kPointsToTwips);
    m.printable_height = float(paint.height() * kPointsToTwips);
    m.dpi = float(dpi);
    return m;
}

QPageLayout layout_of(const ui::PrintedPage& page) {
    // The page's own paper, margins given by its metrics (in points), in its orientation.
    const ui::PageMetrics& m = page.metrics;
    const bool landscape = page.orientation == ui::orientation::Landscape;
    const QSizeF paper_pt = landscape ? QSizeF(m.paper_height / kPointsToTwips, m.paper_width / kPointsToTwips)
                                      : QSizeF(m.paper_width / kPointsToTwips, m.paper_height / kPointsToTwips);
    return QPageLayout(QPageSize(paper_pt, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

[[noreturn]] void printer_error(const std::string& why) { platform::basic::raise(ui::err::PrinterError, why); }

// Paints every page of the job on a device the painter has begun on, each page laid out
// in its own orientation, and ends the painter; false when the device did not take the
// document whole.
template <class Device>
[[nodiscard]] bool paint_pages(QPainter& p, Device& device, const ui::PrintJob& job) {
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(layout_of(job.pages[i]));
            device.newPage();
        }
        QtPrintService::paint_page(p, job.pages[i], device.resolution());
    }
    return p.end();
}
}  // namespace

QtPrintService::QtPrintService(Target target) : target_(target) {}

bool QtPrintService::has_printer() const {
    return target_ == Target::DefaultPrinter && !QPrinterInfo::defaultPrinter().isNull();
}

ui::PageMetrics QtPrintService::page_metrics() {
    if (has_printer()) {
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        return metrics_of(printer.pageLayout(), printer.resolution());
    }
    // A4 with a quarter-inch margin, at 600 dots per inch.
    QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    return metrics_of(a4, 600);
}

void QtPrintService::paint_page(QPainter& p, const ui::PrintedPage& page, double dpi) {
    const double k = dpi / 1440.0;  // device pixels per twip
    const ui::PageMetrics& m = page.metrics;
    auto at = [&](float tx, float ty) { return QPointF((m.left_margin + tx) * k, (m.top_margin + ty) * k); };
    for (const ui::DrawOp& op : page.ops) {
        QPen pen(to_qcolor(op.colour), std::max<int>(1, op.width), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QPointF a = at(op.tx1, op.ty1), b = at(op.tx2, op.ty2);
        if (paint_figure(p, op, a, b, op.tradius * k)) continue;
        switch (op.kind) {
        case ui::DrawKind::Line:
        case ui::DrawKind::Box:
        case ui::DrawKind::FilledBox:
        case ui::DrawKind::Circle: break;
        case ui::DrawKind::PSet: p.drawPoint(a); break;
        case ui::DrawKind::Text: {
            // The family the screen draws the design family in, at the page's own points.
            QFont f = design_qfont(op.font);
            f.setPointSizeF(op.font.size);
            p.setFont(f);
            const QFontMetricsF fm(f, p.device());
            const QString text = qstr(op.text);
            // Opaque text covers what was drawn before it, as on a drawing surface.
            if (!op.font_transparent)
                p.fillRect(QRectF(a, QSizeF(fm.horizontalAdvance(text), fm.height())), to_qcolor(op.back_colour));
            p.drawText(QPointF(a.x(), a.y() + fm.ascent()), text);
            break;
        }
        }
    }
}

ui::PrintOutcome QtPrintService::print(const ui::PrintJob& job) {
    if (job.pages.empty()) return {};
    return has_printer() ? print_printer(job) : print_pdf(job);
}

ui::PrintOutcome QtPrintService::print_printer(const ui::PrintJob& job) {
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(qstr(job.title));
    printer.setFullPage(true);
    printer.setPageLayout(layout_of(job.pages[0]));
    QPainter p;
    if (!p.begin(&printer)) printer_error("The printer " + sstr(printer.printerName()) + " cannot print");
    if (!paint_pages(p, printer, job)) printer_error("The printer " + sstr(printer.printerName()) + " did not take the document");
    ui::PrintOutcome out;
    out.on_printer = true;
    out.device = sstr(printer.printerName());
    return out;
}

ui::PrintOutcome QtPrintService::print_pdf(const ui::PrintJob& job) {
    const fs::path folder = pdf_folder_.empty() ? platform::basic::program_folder() : pdf_folder_;
    const std::string stamp = sstr(QDateTime::currentDateTime().toString("yyyy-MM-dd HHmmss"));
    fs::path target = folder / ("Printout " + stamp + ".pdf");
    for (int n = 2; fs::exists(target); ++n) target = folder / ("Printout " + stamp + " (" + std::to_string(n) + ").pdf");
    // Made whole in memory, then written beside its place and renamed into it, so that a
    // full disk or a folder that takes no file is told with the system's reason and leaves
    // nothing under the printout's name.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(int(job.pages[0].metrics.dpi > 0 ? job.pages[0].metrics.dpi : 600));
        pdf.setTitle(qstr(job.title));
        pdf.setCreator(QStringLiteral("TavrixPro"));
        pdf.setPageLayout(layout_of(job.pages[0]));
        QPainter p;
        if (!p.begin(&pdf) || !paint_pages(p, pdf, job))
            platform::basic::raise(platform::basic::err::PathNotFound, "Cannot write " + target.string());
    }
    platform::records::replace_file(
        target, std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
    ui::PrintOutcome out;
    out.file = target;
    return out;
}

}  // namespace platform::qt

#pragma once

#include "browse/log_tables.h"
#include "controls/printers.h"
#include "platform/files.h"
#include "printing/report_printer.h"
#include "printing/reports.h"
#include "records/browse_datas.h"
#include "sample_data/log_writer.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QTemporaryDir>

namespace kt410 {

using sample::at;

/// A word that a PDF page shows, and where, in points from the page's top left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

/// What a printed document shows, read back with the PDF tools.
struct PrintedDocument {
    QString path;
    QStringList pages; ///< the text of each page, laid out as on paper
    QSizeF pageSize;   ///< in points
    std::vector<std::vector<PdfWord>> words;

    static PrintedDocument read(const QString& path);
    QString text() const { return pages.join(u'\f'); }
    bool landscape() const { return pageSize.width() > pageSize.height(); }
    /// The lines of all pages that contain `part`.
    QStringList linesWith(const QString& part) const;
    /// Of page `page`, those whose text is `text`.
    std::vector<PdfWord> wordsOf(int page, const QString& text) const;
};

/// The PDF printer in a folder of its own, a database, and the report printer.
struct PrintTest : testing::Test, Workspace {
    PrintTest();
    /// Keeps the documents in the folder that KT410_SCREENSHOTS names, if it names one, to be looked at.
    ~PrintTest() override;

    /// The documents that the PDF printer has written, oldest first.
    QStringList documents() const;
    /// Prints through the dialog, choosing the PDF printer there; nothing when no document came of it.
    std::optional<PrintedDocument> print(const PrintRequest& request);
    /// The request of the Data View page for a stored log, with the table as the page shows it.
    PrintRequest requestFor(const LogRef& log, bool graph = false);
    /// Answers the printer dialog with `answer` once it is open.
    void whenChoosing(std::function<void(QWidget* dialog)> answer);
    /// Picks the PDF printer and presses OK.
    static void choosePdf(QWidget* dialog);
    /// Draws straight onto a page of the PDF printer.
    PrintedDocument printOnPage(const std::function<void(ReportSurface&)>& draw);
    /// Whether a dark line runs across most of the page between the rows whose first cells are these numbers.
    bool lineUnderRow(const PrintedDocument& printed, int upper, int lower);
    /// Draws with `draw` straight onto a page of the PDF printer, below the page header.
    PrintedDocument printDirect(const PrintRequest& request, const std::function<void(ReportBody&)>& draw,
                                QPageLayout::Orientation orientation = QPageLayout::Portrait);

    QTemporaryDir pdfFolder;
    sample::LogWriter writer{run, services};
    frmPrint printer{context};
};

} // namespace kt410

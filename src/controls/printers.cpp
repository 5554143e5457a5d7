/*
 * Runs a document through one of two kinds of PrintJob: one collects a PDF in memory and saves it
 * as a new numbered file, the other paints on a QPrinter. open() picks the kind by name and
 * returns a job whose painter is already active, or throws. The caller then paints, calls
 * newPage() between pages, and ends with finish() or abort().
 */
#include "controls/printers.h"

#include "foundation/texts.h"
#include "platform/failure.h"
#include "platform/files.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace kt410 {
namespace {

constexpr int kPdfResolution = 600;

QString failedToOpen()
{
    return GetResString(Text::PrinterCannotOpen);
}

/// A file that no earlier job has taken: report-0001.pdf, report-0002.pdf and so on.
QString newPdfPath(const QString& folder)
{
    const QDir dir(folder);
    int last = 0;
    // "report-" and ".pdf" have 7 + 4 = 11 characters, so mid() leaves the digits; anything else
    // there counts as 0. With 0001 and 0007 present the next is 0008, as gaps are not filled.
    for (const QString& name : dir.entryList({"report-*.pdf"}, QDir::Files))
        last = std::max(last, name.mid(7, name.size() - 11).toInt());
    return dir.filePath(QString("report-%1.pdf").arg(last + 1, 4, 10, QChar('0')));
}

/// Draws into memory and writes the file only when the document is whole, since the writer itself does not notice a
/// full disk.
class PdfJob : public PrintJob {
public:
    PdfJob(QString folder, QPageLayout::Orientation orientation)
        : PrintJob(Printers::kPdfPrinterName), mFolder(std::move(folder)), mWriter(&mBuffer)
    {
        mBuffer.open(QIODevice::WriteOnly);
        mWriter.setResolution(kPdfResolution);
        mWriter.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        mWriter.setCreator("KT-410 Data Logger Management Program");
        if (!mPainter.begin(&mWriter))
            throw Failure(printerName(), failedToOpen());
    }

    QPainter& painter() override { return mPainter; }
    QPaintDevice& device() override { return mWriter; }

    void newPage() override
    {
        if (!mWriter.newPage())
            throw Failure(printerName(), GetResString(Text::PrinterNoNewPage));
    }

    void finish() override
    {
        // Ending the painter completes the PDF, so the buffer is whole only after this call.
        if (!mPainter.end() || mBuffer.data().isEmpty())
            throw Failure(printerName(), GetResString(Text::PrinterRefused));
        try {
            makeFolder(mFolder);
            writeFileAtomically(newPdfPath(mFolder), mBuffer.data());
        } catch (const Failure& failure) {
            // Thrown anew under the printer's name, so that a file error reaches the caller as a
            // failure of this printer.
            throw Failure(printerName(), failure.message());
        }
    }

    void abort() override
    {
        // The painter is no longer active after finish(), so a later abort() does nothing.
        if (mPainter.isActive())
            mPainter.end();
    }

private:
    QString mFolder;
    QBuffer mBuffer;
    QPdfWriter mWriter;
    // Declared last so that it is destroyed first, while the device it paints on still exists.
    QPainter mPainter;
};

class SystemJob : public PrintJob {
public:
    SystemJob(const QPrinterInfo& info, QPageLayout::Orientation orientation)
        : PrintJob(info.printerName()), mPrinter(info, QPrinter::HighResolution)
    {
        mPrinter.setDocName("KT-410 Data Logger");
        // A printer that keeps its orientation prints in that one.
        mPrinter.setPageOrientation(orientation);
        if (!mPainter.begin(&mPrinter))
            throw Failure(printerName(), failedToOpen());
    }

    QPainter& painter() override { return mPainter; }
    QPaintDevice& device() override { return mPrinter; }

    void newPage() override
    {
        if (!mPrinter.newPage())
            throw Failure(printerName(), GetResString(Text::PrinterNoNewPage));
    }

    void finish() override
    {
        if (!mPainter.end() || mPrinter.printerState() == QPrinter::Error)
            throw Failure(printerName(), GetResString(Text::PrinterRefused));
    }

    void abort() override
    {
        if (mPainter.isActive()) {
            // Must come before end(), which would otherwise complete the document and let it go to
            // print.
            mPrinter.abort();
            mPainter.end();
        }
    }

private:
    QPrinter mPrinter;
    QPainter mPainter;
};

} // namespace

namespace Printers {

QStringList names(const QString& pdfFolder)
{
    QStringList list = QPrinterInfo::availablePrinterNames();
    if (!pdfFolder.isEmpty())
        list += kPdfPrinterName;
    return list;
}

QString current()
{
    return QPrinterInfo::defaultPrinterName();
}

QPageLayout currentPage()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    const QPageSize size = info.isNull() ? QPageSize() : info.defaultPageSize();
    // Without a usable default printer the size falls back to A4; the margins are zero in either
    // case.
    return QPageLayout(size.isValid() ? size : QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

std::unique_ptr<PrintJob> open(const QString& name, QPageLayout::Orientation orientation, const QString& pdfFolder)
{
    // The printers are read again here, as one may have gone since the user chose it.
    if (!names(pdfFolder).contains(name))
        throw Failure(name, GetResString(Text::PrinterGone));
    // With a folder given, this name means the PDF file even if the system has a printer called
    // the same.
    if (name == kPdfPrinterName && !pdfFolder.isEmpty())
        return std::make_unique<PdfJob>(pdfFolder, orientation);
    return std::make_unique<SystemJob>(QPrinterInfo::printerInfo(name), orientation);
}

} // namespace Printers

} // namespace kt410

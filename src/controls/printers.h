#pragma once

#include <QPageLayout>
#include <QStringList>

#include <memory>

class QPainter;
class QPaintDevice;

namespace kt410 {

/// One document on its way to a printer, with a painter that is active from the start. Nothing reaches the printer
/// unless finish() succeeds.
class PrintJob {
public:
    virtual ~PrintJob() = default;

    const QString& printerName() const { return mPrinterName; }
    virtual QPainter& painter() = 0;
    virtual QPaintDevice& device() = 0;
    /// Throws Failure.
    virtual void newPage() = 0;
    /// Ends the painting and hands the document over. Throws Failure when the printer does not take it whole.
    virtual void finish() = 0;
    /// Ends the painting and drops the pages. Never throws.
    virtual void abort() = 0;

protected:
    explicit PrintJob(QString printerName) : mPrinterName(std::move(printerName)) {}

private:
    QString mPrinterName;
};

/// The printers that reports go to: the system's, and "PDF" (A4) where the run names a folder for it (`pdfFolder`),
/// which takes each job as a new file there. The program picks a printer for each job and never changes the system's
/// default.
namespace Printers {

inline constexpr char kPdfPrinterName[] = "PDF";

/// Read afresh at each call, in the system's order.
QStringList names(const QString& pdfFolder);
/// Where output goes unless the user picks another printer: the system's default, or nothing.
QString current();
/// The page of the current printer, A4 portrait without one.
QPageLayout currentPage();
/// A job on the printer of that name as it is now. Throws Failure when there is none or it cannot be opened.
std::unique_ptr<PrintJob> open(const QString& name, QPageLayout::Orientation orientation, const QString& pdfFolder);

} // namespace Printers

} // namespace kt410

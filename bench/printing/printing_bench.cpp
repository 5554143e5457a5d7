/*
 * Stores 400 and then 8,000 snapshots, prints each set as a table report to PDF and compares the
 * time per page, which should hardly grow with the length of the report. Storing and loading
 * happen before the timing starts; opening the printer, drawing and finishing the file are inside
 * it.
 */
#include "bench/bench.h"
#include "browse/log_tables.h"
#include "controls/printers.h"
#include "foundation/cause_texts.h"
#include "foundation/schema.h"
#include "printing/reports.h"
#include "records/browse_datas.h"
#include "sample_data/log_writer.h"
#include "sample_data/sample_folder.h"

#include <QApplication>
#include <QTemporaryDir>

namespace kt410 {
namespace {

/// A month of snapshots under one set of IDs, which the Data View shows and prints as one table.
PrintRequest storeSnapshots(sample::SampleFolder& folder, int count)
{
    const auto connection = folder.database.connection();
    Database& database = *connection;
    // One transaction spans all the inserts, and the writer is pointed at the same connection so
    // that its rows belong to it.
    Transaction transaction(database);
    sample::LogWriter writer(folder.run, folder.services, {.SerialNo = QString::number(count)});
    writer.database = &database;
    LogRef log;
    const DateTime first = sample::at(2024, 3, 1);
    // Snapshots lie five minutes apart, so 8,000 of them span almost 28 days. The values run from
    // 0 to 89 and start over. After the loop `log` refers to the last snapshot, which is the one
    // loaded below.
    for (int i = 0; i < count; ++i)
        log = writer.snapShot(first.addSecs(300LL * i), float(i % 90));
    transaction.commit();

    const std::optional<BrowseDatasType> loaded = BrowseDatasType::load(folder.run, folder.services, database, log);
    if (!loaded)
        throw Failure("the snapshots were not stored");
    return {.DataType = log.Types,
            .SeqNo = log.SeqNo,
            .ModelName = log.ModelName,
            .record = loaded->record,
            .table = browseTable(database, *loaded)};
}

struct Printed {
    double seconds = 0;
    int pages = 0;
    double perPage() const { return seconds / pages; }
};

/// The whole table report onto the PDF printer, file included.
Printed printReport(sample::SampleFolder& folder, const QString& pdfFolder, const PrintRequest& request)
{
    Printed printed;
    printed.seconds = bench::seconds(
        [&] {
            // Set again in every run, or the three runs would add up. It starts at 1 because the
            // callback counts only the pages after the first.
            printed.pages = 1;
            const std::unique_ptr<PrintJob> job =
                Printers::open(Printers::kPdfPrinterName, QPageLayout::Landscape, pdfFolder);
            ReportSurface surface(job->painter(), ReportSurface::Kind::Printer, [&] {
                job->newPage();
                ++printed.pages;
            });
            ReportBody body(request, folder.run, folder.services, surface);
            body.PrintHeader();
            body.PrintProperty();
            body.PrintBrowseList();
            job->finish();
        },
        3);
    return printed;
}

void measure()
{
    const QTemporaryDir folder;
    const QTemporaryDir pdfs;
    sample::SampleFolder sample(folder.path());

    const Printed few = printReport(sample, pdfs.path(), storeSnapshots(sample, 400));
    const Printed many = printReport(sample, pdfs.path(), storeSnapshots(sample, 8000));
    // Per page, 2 s for 100 pages is 20 ms and 50 s for 2,000 pages is 25 ms: a ratio of 1.25,
    // within the target.
    bench::reportRatio(
        QString("print 8,000 snapshots (%1 pages) against 400 (%2 pages), per page").arg(many.pages).arg(few.pages),
        many.perPage(), few.perPage(), 1.5);
}

} // namespace
} // namespace kt410

int main(int argc, char** argv)
{
    kt410::installCauseTexts();
    const QApplication application(argc, argv);
    kt410::measure();
    return 0;
}

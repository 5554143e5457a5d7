#include "printing/print_fixture.h"

#include "graph/graph_widget.h"
#include "records/log_queries.h"

#include <QPushButton>

#include <cstdio>

namespace kt410 {
namespace {

const DateTime kDay = at(2024, 3, 5, 9);

int inkedRows(const QImage& page)
{
    int rows = 0;
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        rows += std::any_of(line, line + page.width(), [](QRgb pixel) { return qGray(pixel) < 128; });
    }
    return rows;
}

TEST_F(PrintTest, ThePreviewDrawsThePageInItsProportions)
{
    printer.Preview(requestFor(writer.powerEvents({{1, kDay, true}})));
    ASSERT_TRUE(printer.isVisible());
    // Without a printer of its own the page is A4.
    EXPECT_NEAR(double(printer.height()) / printer.width(), 297.0 / 210, 0.01);
    EXPECT_GT(inkedRows(printer.previewPage()), 20);
    EXPECT_TRUE(printer.PreviewIdle());
    screenshot(&printer, "print_preview_events");

    // Only the width counts.
    printer.resize(printer.width(), printer.height() / 2);
    EXPECT_NEAR(double(printer.height()) / printer.width(), 297.0 / 210, 0.01);
    auto* print = printer.findChild<QPushButton*>("cmdPrint");
    EXPECT_NEAR(print->geometry().right(), 0.95 * printer.width(), 2);
}

TEST_F(PrintTest, ThePreviewOfAGraphReportDrawsTheGraphButNeverShowsAGraphControl)
{
    printer.Preview(requestFor(writer.intervalTrend({.values = sample::wave(100)}), true));
    const QImage page = printer.previewPage();
    // The graph fills the page from 0.4 to 0.85 of its height.
    const QImage lower = page.copy(0, int(page.height() * 0.42), page.width(), int(page.height() * 0.4));
    EXPECT_GT(inkedRows(lower), 50);
    screenshot(&printer, "print_preview_graph");
    for (const uclOtkGraph* graph : printer.findChildren<uclOtkGraph*>())
        EXPECT_FALSE(graph->isVisible());
    EXPECT_THAT(dialogs.messageTexts(), testing::IsEmpty());
}

TEST_F(PrintTest, ThePreviewRecoversFromAFailure)
{
    const LogRef log = writer.alarmEvents({{0, kDay, GasValueCode::Alarm}});
    PrintRequest missing = requestFor(log);
    missing.SeqNo = 999;
    printer.Preview(missing);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_THAT(dialogs.messages[0].text, HasText("The preview could not be drawn."));
    EXPECT_TRUE(printer.PreviewIdle());

    const int before = inkedRows(printer.previewPage());
    printer.Preview(requestFor(log));
    EXPECT_GT(inkedRows(printer.previewPage()), before);
    EXPECT_EQ(dialogs.messages.size(), 1);
}

/// The two reports that read their log from the database, the calibration history and the event list, each of a log
/// that the view is to have read.
struct StoredLogPreviews : PrintTest {
    std::vector<PrintRequest> requests = {requestFor(writer.calibrations({{kDay, 2, 50}})),
                                          requestFor(writer.alarmEvents({{0, kDay, GasValueCode::Alarm}}))};

    /// Each preview draws nothing and says why, once.
    void expectEachRefused(const QString& cause)
    {
        for (const PrintRequest& request : requests) {
            SCOPED_TRACE(int(request.DataType));
            dialogs.messages.clear();
            printer.Preview(request);
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_THAT(dialogs.messages[0].text, HasText("The preview could not be drawn."));
            EXPECT_THAT(dialogs.messages[0].text, HasText(cause));
        }
    }
};

// What the views read from the file before is never looked up by its SeqNo in another put in its place.
TEST_F(StoredLogPreviews, OfALogReadFromAReplacedFileDrawNothingOfTheNewOne)
{
    for (PrintRequest& request : requests)
        request.generation = logDatabase.generation();
    const QString backupPath = path("backup.mdb");
    ASSERT_TRUE(QFile::copy(logDatabase.path(), backupPath));
    ASSERT_EQ(std::rename(QFile::encodeName(backupPath), QFile::encodeName(logDatabase.path())), 0);

    expectEachRefused("another program has changed it since");

    // Nor is it printed from the preview's Print button, which no view stands behind: the printer says it itself.
    dialogs.messages.clear();
    whenChoosing(choosePdf);
    click(printer.findChild<QPushButton*>("cmdPrint"));
    EXPECT_THAT(documents(), testing::IsEmpty());
    EXPECT_THAT(dialogs.messageTexts(),
                testing::ElementsAre(testing::AllOf(HasText("The report has not been printed."),
                                                    HasText("another program has changed it"))));
}

// A log that the view showed is printed only while it is still the one under its SeqNo.
TEST_F(StoredLogPreviews, OfALogWhoseSeqNoAnotherHasTakenDrawNothingOfIt)
{
    const auto connection = logDatabase.connection();
    for (PrintRequest& request : requests) {
        request.shown = identityOf(*logHeadRow(*connection, request.SeqNo, request.ModelName));
        printer.Preview(request);
        ASSERT_THAT(dialogs.messages, testing::IsEmpty());
        connection->execute("UPDATE Log_head SET Names = 'other' WHERE SeqNo = ?", {request.SeqNo});
    }

    expectEachRefused("The log is not in the database.");
}

TEST_F(PrintTest, ThePreviewsPrintButtonPrintsItsReport)
{
    printer.Preview(requestFor(writer.powerEvents({{1, kDay, true}})));
    whenChoosing(choosePdf);
    click(printer.findChild<QPushButton*>("cmdPrint"));
    ASSERT_EQ(documents().size(), 1);
    EXPECT_THAT(PrintedDocument::read(documents()[0]).text(), HasText("(Power Event)"));
}

// The report window's own due text, which nothing calls, words a date as the latest tables do.
TEST(DueText, SaysWhenADateIsDue)
{
    const DateTime now = at(2024, 3, 5, 12);
    struct Case {
        DateTime date;
        int days;
        QString text;
    };
    const Case cases[] = {
        {DateTime(), 10, ""},
        {at(1999, 12, 31), 10000, ""},
        {now.addDays(1), 10, "Now"},
        {now.addDays(-11), 10, "Now"},
        {now, 0, "Remaining 0 Day"},
        {now, 7, "Remaining 7 Day"},
        {now.addSecs(-DateTime::kSecondsPerDay / 2), 3, "Remaining 2 Day"},
        {now.addSecs(-DateTime::kSecondsPerDay / 2), 4, "Remaining 4 Day"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(GetDueText(test.date, test.days, now), test.text) << test.date.storageText().toStdString();
}

} // namespace
} // namespace kt410

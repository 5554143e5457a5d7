#include "main_window_fixture.h"

#include "browse/browse_fixture.h"
#include "navigator/data_page.h"
#include "sample_data/sample_folder.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>

namespace kt410 {
namespace {

struct PrintButtons : MainWindowTest {
    PrintButtons() { run.gPdfFolder = pdfs.path(); }

    /// Presses the button, chooses the PDF printer, and gives the text of what was printed.
    QString printWith(QWidget* button)
    {
        whenModal([](QWidget* dialog) {
            auto* list = dialog->findChild<QComboBox*>("cmbList");
            list->setCurrentIndex(list->findText("PDF"));
            click(dialog->findChild<QPushButton*>("cmdOK"));
        });
        click(button);
        const QStringList files = QDir(pdfs.path()).entryList({"*.pdf"}, QDir::Files, QDir::Time);
        if (files.size() != ++printed) {
            ADD_FAILURE() << "nothing was printed: " << dialogs.messageTexts().join(u'\n').toStdString();
            return {};
        }
        QProcess reader;
        reader.start("pdftotext", {"-layout", QDir(pdfs.path()).filePath(files.first()), "-"});
        if (!reader.waitForFinished(kPatienceMs)) {
            ADD_FAILURE() << "pdftotext did not end";
            return {};
        }
        return QString::fromUtf8(reader.readAllStandardOutput());
    }

    QTemporaryDir pdfs;
    int printed = 0;
};

TEST_F(PrintButtons, ThePrintButtonsOfTheDataViewsAndTheLatestCalibrationsPrintTheirReports)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    open();
    choose(MainMenu::Data);
    emit find<DataPage>("fraMenu2")->viewRequested(logs.powerEvents);
    const BrowseControls ui(find<BrowsePage>("fraMenu3"));
    EXPECT_THAT(printWith(ui.printButton), HasText("(Power Event)"));

    // The Data View window that an event opens prints the same way.
    emit find<DataPage>("fraMenu2")->viewRequested(logs.intervalTrend);
    QString windowReport;
    whenModal([&](QWidget* trendWindow) {
        const BrowseControls trendUi(trendWindow);
        windowReport = printWith(trendUi.printButton);
        click(trendUi.returnButton);
    });
    click(ui.eventOnly);
    clickCell(ui.grid, 2, 2);
    EXPECT_THAT(windowReport, HasText("al05090000"));

    choose(MainMenu::LastCalibration);
    EXPECT_THAT(printWith(find("cmdLastCal")), HasText("(Last Calibration)"));
    EXPECT_THAT(dialogs.messageTexts(), testing::IsEmpty());
}

// Found replaced while the printer is being chosen: the log that the report would read is one of the file before.
TEST_F(PrintButtons, ALogOfAFileReplacedWhileThePrinterIsChosenIsNotPrintedAndIsDropped)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    const QString backup = path("backup.mdb");
    ASSERT_TRUE(QFile::copy(logDatabase.path(), backup));
    openLogDatabase(backup).execute("UPDATE cLatestHist SET StationID = 'copied'");
    open();
    choose(MainMenu::Data);
    // With the generation that the Data page gives the logs that it lists.
    LogRef log = logs.powerEvents;
    log.generation = services.database.generation();
    emit find<DataPage>("fraMenu2")->viewRequested(log);
    auto* page = find<BrowsePage>("fraMenu3");
    whenModal([&](QWidget* dialog) {
        writeOverInPlace(logDatabase.path(), backup);
        auto* list = dialog->findChild<QComboBox*>("cmbList");
        list->setCurrentIndex(list->findText("PDF"));
        click(dialog->findChild<QPushButton*>("cmdOK"));
    });
    click(BrowseControls(page).printButton);
    EXPECT_THAT(QDir(pdfs.path()).entryList({"*.pdf"}, QDir::Files), testing::IsEmpty());
    EXPECT_EQ(page->title(), "Data View");
    screenshot(window.get(), QString("data_view_replaced_%1").arg(QLocale().name()));
    QCoreApplication::processEvents();
    EXPECT_THAT(dialogs.messageTexts(),
                testing::ElementsAre(
                    "The log database " + logDatabase.path() +
                    " was changed by another program while this one ran, so the report was not printed: the log "
                    "shown was one of the file before. It is no longer shown."));
}

} // namespace
} // namespace kt410

#include "main_window_fixture.h"

#include "browse/browse_fixture.h"
#include "navigator/data_page.h"
#include "sample_data/sample_folder.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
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

    enum class Change { RenamedOver, CopiedOver, Removed };
    static constexpr Change kChanges[] = {Change::RenamedOver, Change::CopiedOver, Change::Removed};
    static const char* nameOf(Change change)
    {
        return change == Change::RenamedOver  ? "renamed over"
               : change == Change::CopiedOver ? "copied over"
                                              : "removed";
    }
    /// What the user is told of the change, as the command refuses to go on.
    static QString wordsOf(Change change, const QString& refusal)
    {
        return change == Change::Removed ? "is no longer there" : refusal;
    }

    /// A copy of the log database that differs from it in a row that no view shows, and the ways to put it there; or
    /// the file taken away.
    void changeFile(Change change)
    {
        const QString copy = path("copy.mdb");
        EXPECT_TRUE(QFile::copy(logDatabase.path(), copy));
        if (change == Change::Removed) {
            removeFile(logDatabase.path());
            return;
        }
        openLogDatabase(copy).execute("UPDATE cLatestHist SET StationID = 'copied'");
        if (change == Change::RenamedOver) {
            EXPECT_EQ(std::rename(QFile::encodeName(copy), QFile::encodeName(logDatabase.path())), 0);
        } else {
            writeOverInPlace(logDatabase.path(), copy);
            removeFile(copy);
        }
    }

    /// After a removal, the file put back, and read again (and told) by the Data page.
    void putBackAfter(Change change)
    {
        if (change != Change::Removed)
            return;
        EXPECT_EQ(std::rename(QFile::encodeName(path("copy.mdb")), QFile::encodeName(logDatabase.path())), 0);
        choose(MainMenu::Data);
        QCoreApplication::processEvents();
    }

    /// The log opened on the Data View page from the Data page, as a click on View Data opens it.
    BrowseControls viewLog(LogRef log, bool graph)
    {
        choose(MainMenu::Data);
        log.generation = services.database.generation();
        emit find<DataPage>("fraMenu2")->viewRequested(log);
        const BrowseControls ui(find<BrowsePage>("fraMenu3"));
        EXPECT_TRUE(ui.pane->isVisible());
        if (graph)
            click(ui.graphOption);
        return ui;
    }

    /// Runs `command` on the Data View window that the first event of the interval trend opens.
    void inTrendWindow(const sample::SampleLogs& logs, const std::function<void(const BrowseControls& window)>& command)
    {
        const BrowseControls ui = viewLog(logs.intervalTrend, false);
        whenModal([&](QWidget* trendWindow) {
            const BrowseControls windowUi(trendWindow);
            command(windowUi);
            click(windowUi.returnButton);
        });
        // The events only, the first of which leads to the alarm trend.
        if (!ui.eventOnly->isChecked())
            click(ui.eventOnly);
        clickCell(ui.grid, 2, 2);
    }

    QTemporaryDir pdfs;
    int printed = 0;
};

enum class PrintPath {
    CalibrationHistory,
    EventList,
    IntervalTable,
    IntervalGraph,
    AlarmTable,
    AlarmGraph,
    Window,
    Latest
};

// The file is renamed over, copied over or taken away while the printer list is open, and OK is pressed: every Print
// button prints nothing of what it read of the file before, and says once that the report was not printed, or that the
// file is gone.
TEST_F(PrintButtons, NoPrintButtonPrintsALogOfAFileChangedWhileThePrinterIsChosen)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    open();
    const struct {
        const char* name;
        PrintPath path;
    } cases[] = {
        {"calibration history", PrintPath::CalibrationHistory},
        {"power events", PrintPath::EventList},
        {"interval trend, table", PrintPath::IntervalTable},
        {"interval trend, graph", PrintPath::IntervalGraph},
        {"alarm trend, table", PrintPath::AlarmTable},
        {"alarm trend, graph", PrintPath::AlarmGraph},
        {"Data View window", PrintPath::Window},
        {"Last Calibration page", PrintPath::Latest},
    };
    for (const Change change : kChanges) {
        for (const auto& [name, printPath] : cases) {
            SCOPED_TRACE(QString("%1, %2").arg(name, nameOf(change)).toStdString());
            dialogs.messages.clear();
            const auto changeAndPrint = [&](QWidget* dialog) {
                changeFile(change);
                auto* list = dialog->findChild<QComboBox*>("cmbList");
                list->setCurrentIndex(list->findText("PDF"));
                click(dialog->findChild<QPushButton*>("cmdOK"));
            };
            QString words =
                "so the report was not printed: the log shown was one of the file before. It is no longer shown.";
            switch (printPath) {
            case PrintPath::CalibrationHistory:
            case PrintPath::EventList:
            case PrintPath::IntervalTable:
            case PrintPath::IntervalGraph:
            case PrintPath::AlarmTable:
            case PrintPath::AlarmGraph: {
                const bool alarm = printPath == PrintPath::AlarmTable || printPath == PrintPath::AlarmGraph;
                const LogRef log = printPath == PrintPath::CalibrationHistory ? logs.calibrations
                                   : printPath == PrintPath::EventList        ? logs.powerEvents
                                   : alarm                                    ? logs.alarmTrend
                                                                              : logs.intervalTrend;
                const BrowseControls ui =
                    viewLog(log, printPath == PrintPath::IntervalGraph || printPath == PrintPath::AlarmGraph);
                whenModal(changeAndPrint);
                click(ui.printButton);
                EXPECT_EQ(find<BrowsePage>("fraMenu3")->title(), "Data View");
                break;
            }
            case PrintPath::Window:
                inTrendWindow(logs, [&](const BrowseControls& window) {
                    whenModal(changeAndPrint);
                    click(window.printButton);
                    EXPECT_EQ(window.pane->findChild<QGroupBox*>("fraMenu")->title(), "Data View");
                });
                break;
            case PrintPath::Latest:
                words = "so the report was not printed: the entries shown were those of the file before";
                choose(MainMenu::LastCalibration);
                whenModal(changeAndPrint);
                click(find("cmdLastCal"));
                break;
            }
            QCoreApplication::processEvents();
            EXPECT_THAT(QDir(pdfs.path()).entryList({"*.pdf"}, QDir::Files), testing::IsEmpty());
            EXPECT_THAT(dialogs.messageTexts(), testing::ElementsAre(testing::AllOf(HasText(logDatabase.path()),
                                                                                    HasText(wordsOf(change, words)))));
            putBackAfter(change);
        }
    }
}

// The file is changed or taken away while Save As is open: Export writes nothing of what it read of the file before,
// and says why, once; never that the file gone is one that could not be written.
TEST_F(PrintButtons, NoExportWritesALogOfAFileChangedWhileTheFileIsChosen)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    open();
    const QString exported = path("exported.csv");
    for (const Change change : kChanges) {
        for (const char* where : {"table", "graph", "window"}) {
            SCOPED_TRACE(QString("%1, %2").arg(where, nameOf(change)).toStdString());
            dialogs.messages.clear();
            dialogs.files = {FileChoice{exported, 1}};
            dialogs.whileChoosingFile = [&] { changeFile(change); };
            if (QString(where) == "window") {
                inTrendWindow(logs, [&](const BrowseControls& window) { click(window.exportButton); });
            } else {
                const BrowseControls ui = viewLog(logs.intervalTrend, QString(where) == "graph");
                click(ui.exportButton);
                EXPECT_EQ(find<BrowsePage>("fraMenu3")->title(), "Data View");
            }
            dialogs.whileChoosingFile = {};
            QCoreApplication::processEvents();
            EXPECT_FALSE(QFileInfo::exists(exported));
            EXPECT_THAT(dialogs.messageTexts(),
                        testing::ElementsAre(testing::AllOf(HasText(logDatabase.path()),
                                                            HasText(wordsOf(change, "so the file was not written")))));
            putBackAfter(change);
        }
    }
}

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

} // namespace
} // namespace kt410

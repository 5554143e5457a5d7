/*
 * Checks a whole print run, from the request through the printer dialog to the text of the
 * finished PDF. Most tests store a log with `writer`, turn it into a request, set up an answer to
 * the modal dialog and then compare the document and the recorded messages with what they expect.
 * The others look at the dialog alone, or use a table that reports on the windows, the pointer and
 * the screen at the moment the report reads it. Failed runs are judged by two things together:
 * what is left in the PDF folder and which message was shown.
 */
#include "printing/print_fixture.h"

#include "printing/printer_dialog.h"
#include "records/log_kinds.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace kt410 {
namespace {

using namespace GasValueCode;

// One kind of log: how to store a sample of it and what its report must show. `store` runs anew
// for each language, so a kind gets a second log in the second round. `kindText` and `shows` are
// English and are compared only in that language.
struct KindCase {
    const char* name;
    std::function<LogRef(sample::LogWriter&)> store;
    QString kindText;
    bool landscape;
    QStringList shows; ///< texts of the body
};

const DateTime kDay = at(2024, 3, 5, 9);

const KindCase kKinds[] = {
    {"interval trend",
     [](auto& w) {
         return w.intervalTrend({.values = {1, 2, 3}});
     },
     "(Interval Trend)",
     false,
     {"Data Count", "Max Date/Time", "CH4(100%LEL)"}},
    {"alarm trend",
     [](auto& w) {
         return w.alarmTrend({.Dates = kDay, .values = {4, 5}});
     },
     "(Alarm Trend)",
     false,
     {"Alarm Date/Time", "Warning"}},
    {"calibrations",
     [](auto& w) {
         return w.calibrations({{kDay, 0, 50}});
     },
     "(Calibration History)",
     false,
     {"Last Download", "Ch6"}},
    {"alarm events",
     [](auto& w) {
         return w.alarmEvents({{0, kDay, Alarm}});
     },
     "(Alarm Event)",
     false,
     {"ALARM", "Last Download"}},
    {"trouble events",
     [](auto& w) {
         return w.troubleEvents({{0, kDay, -132}});
     },
     "(Trouble Event)",
     false,
     {"Fail(Sens.)", "Gas/Body"}},
    {"power events",
     [](auto& w) {
         return w.powerEvents({{1, kDay, true}, {2, kDay.addSecs(60), false}});
     },
     "(Power Event)",
     false,
     {"ON", "OFF"}},
    {"sensor history", [](auto& w) { return w.sensorHistory(kDay); }, "(Sensor History)", false, {"Serial No."}},
    {"bar hole",
     [](auto& w) {
         return w.barHole({.values = {1, 2}});
     },
     "(Bar Hole)",
     false,
     {"Interval Time (sec)"}},
    {"bump tests",
     [](auto& w) {
         return w.bumpTests({{kDay, 45, 50, BumpJudge::Pass}});
     },
     "(Bump Test)",
     false,
     {"Ch1"}},
    {"snapshot", [](auto& w) { return w.snapShot(kDay, 12); }, "(Normal Op Snap Log)", true, {"Sampling (Month/Year)"}},
    {"leak check", [](auto& w) { return w.leakCheck(kDay, 7, 3); }, "(Leak Check Snap Log)", false, {"Bar Mark"}},
    {"setting changes",
     [](auto& w) {
         return w.settingChanges({{kDay, sample::settingBytes()}});
     },
     "(Setting Event)",
     false,
     {"Setting"}},
};

TEST_F(PrintTest, PrintsTheTableReportOfEveryKindInItsOrientation)
{
    for (const QString language : {"en_US", "ja_JP"}) {
        // Set before the log is stored and the request is built, since the table's texts are made
        // there, and kept until all kinds are printed in this language.
        const ScopedLocale locale(language);
        const bool english = language == "en_US";
        for (const KindCase& kind : kKinds) {
            SCOPED_TRACE(testing::Message() << kind.name << " in " << language.toStdString());
            // print() returns the newest document, so those of the kinds before can stay in the
            // folder.
            const std::optional<PrintedDocument> printed = print(requestFor(kind.store(writer)));
            ASSERT_TRUE(printed) << dialogs.messageTexts().join(u'\n').toStdString();
            ASSERT_FALSE(printed->pages.isEmpty());
            EXPECT_THAT(printed->pages[0], HasText("KT-410 Data Logger"));
            EXPECT_EQ(printed->landscape(), kind.landscape);
            EXPECT_THAT(printed->text(), HasText("410A0001"));
            // In Japanese the title, the orientation and the serial number are checked; the
            // remaining texts are given in English alone.
            if (!english)
                continue;
            EXPECT_THAT(printed->pages[0], HasText(kind.kindText));
            for (const QString& text : kind.shows)
                EXPECT_THAT(printed->text(), HasText(text));
        }
    }
    EXPECT_THAT(dialogs.messageTexts(), testing::IsEmpty());
}

TEST_F(PrintTest, PrintsTheLatestTablesInLandscape)
{
    writer.latestCalibration({kDay, 1, 50});
    writer.latestBumpTest({kDay, 45, 50, BumpJudge::Pass});
    for (const LogKind kind : {LogKind::LastCalibration, LogKind::LastBumpTest}) {
        auto table = std::make_shared<CellTable>(QStringList{"No.", "SerialNo", "UserID", "StationID", "CH4", "-----",
                                                             "-----", "-----", "-----", "Last Download"});
        table->addRow({"1", "410A0001", "SMITH", "PLANT-1", "3/5/2024 9:00:00 AM", "-----", "-----", "-----", "-----",
                       "3/5/2024 9:10:00 AM"});
        // These reports are given only their kind and a ready table: there is no single log behind
        // them, so the request names no SeqNo.
        const std::optional<PrintedDocument> printed = print({.DataType = kind, .table = table});
        ASSERT_TRUE(printed);
        EXPECT_TRUE(printed->landscape());
        EXPECT_THAT(printed->pages[0],
                    HasText(kind == LogKind::LastCalibration ? "(Last Calibration)" : "(Last Bump Test)"));
        // The serial number stands in one row of the table, so exactly one line shows that the row
        // was neither lost nor printed twice.
        EXPECT_EQ(printed->linesWith("410A0001").size(), 1);
    }
}

/// The latest calibrations, which note, as the report reads their first cell, the pointer and whether the printer list
/// is still shown, and do there what they are given.
class WatchedTable : public CellTable {
public:
    explicit WatchedTable(std::function<void()> atFirstRead = {})
        : CellTable(QStringList{"No.", "SerialNo", "UserID", "StationID", "CH4", "Last Download"}),
          mAtFirstRead(std::move(atFirstRead))
    {
        addRow({"1", "410A0001", "SMITH", "PLANT-1", "3/5/2024 9:00:00 AM", "3/5/2024 9:10:00 AM"});
    }

    // Mutable because makeCell() is const and yet has to note what it sees. `pointer` stays empty
    // when no override cursor is set.
    mutable std::optional<Qt::CursorShape> pointer;
    mutable bool listShown = false;
    // Tests check this first: if the report never read the table, `listShown` would still be false
    // and prove nothing.
    mutable bool read = false;

protected:
    Cell makeCell(int row, int col) const override
    {
        // The exchange sets the flag and returns its old value, so the block runs for the first
        // cell alone. The flag is already set when mAtFirstRead runs, so a read from within it
        // would not start the block again.
        if (!std::exchange(read, true)) {
            const QCursor* cursor = QApplication::overrideCursor();
            pointer = cursor ? std::optional(cursor->shape()) : std::nullopt;
            const QWidgetList windows = QApplication::topLevelWidgets();
            listShown = std::ranges::any_of(windows, [](const QWidget* window) {
                return qobject_cast<const frmSetPrinter*>(window) && window->isVisible();
            });
            // Runs in the middle of the report, before the first cell is handed over, so what it
            // measures is the state during the printing.
            if (mAtFirstRead)
                mAtFirstRead();
        }
        return CellTable::makeCell(row, col);
    }

private:
    std::function<void()> mAtFirstRead;
};

// The report can take a while: the printer list is gone by then, and the hourglass shows until the printing ends.
TEST_F(PrintTest, ThePrinterListIsGoneAndTheHourglassShowsWhileTheReportIsMade)
{
    const auto table = std::make_shared<WatchedTable>();
    ASSERT_TRUE(print({.DataType = LogKind::LastCalibration, .table = table}));
    ASSERT_TRUE(table->read);
    EXPECT_FALSE(table->listShown);
    EXPECT_EQ(table->pointer, Qt::WaitCursor);
    // The pointer seen during the report was an override cursor; none may be left on the stack, or
    // the hourglass would stay over the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

/// The screen within `area`, as the display shows it, other programs' windows included.
QImage screenAt(const QRect& area)
{
    // Window 0 stands for the whole screen, so `area` is in screen coordinates and the picture
    // includes whatever lies on top.
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

/// How many of the screen's points within `area` are not of the colour.
qsizetype pointsNotOf(const QColor& colour, const QRect& area)
{
    // One picture is taken for the whole count, so that the points all belong to the same moment.
    const QImage screen = screenAt(area);
    qsizetype count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x)
            count += screen.pixelColor(x, y).rgb() != colour.rgb();
    }
    return count;
}

void keepPicture(const QRect& area, const QString& name)
{
    // Without KT410_SCREENSHOTS this does nothing, and the test is judged by the counts alone. The
    // picture is a fresh grab, taken after the count.
    const QString folder = qEnvironmentVariable("KT410_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(QDir().mkpath(folder) && screenAt(area).save(QDir(folder).filePath(name + ".png")));
    }
}

// On an X display without a compositor, the windows beneath the printer list draw again what it covered only when
// asked to. The list must be gone from the screen, not only unmapped, while the report is made; under it here is a
// window covered by a child that draws all of itself, as the tables of the Data View page are. Run on a virtual
// display of its own by the test "PrintTest.OnAVirtualDisplay".
TEST_F(PrintTest, ThePrinterListIsGoneFromTheScreenWhileTheReportIsMade)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X display";
    // The checks need a colour that occurs nowhere in the printer list, as each point of the list
    // has to differ from it.
    const QColor colour(32, 160, 96);
    QWidget page;
    auto* cover = new QWidget(&page);
    cover->setAutoFillBackground(true);
    QPalette palette = cover->palette();
    palette.setColor(QPalette::Window, colour);
    cover->setPalette(palette);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    page.setGeometry(screen);
    cover->setGeometry(QRect(QPoint(), screen.size()));
    page.show();
    // Starts from a screen that is this colour at every point. A panel or a foreign window would
    // keep the count above 0 until the wait runs out, hence the display of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pointsNotOf(colour, screen) == 0; }, kPatienceMs));

    // Hides the fixture's `printer`: this one has `page` as its parent, so the dialog opens over
    // the coloured window.
    frmPrint printer(context, &page);
    QRect list;
    whenChoosing([&](QWidget* dialog) {
        list = dialog->frameGeometry();
        // The list has to be seen in full before it is closed. If it was never painted, no point
        // of it could be left over and the check at the end would pass for nothing.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return pointsNotOf(colour, list) == list.width() * list.height(); }, kPatienceMs))
            << "the list was never shown";
        keepPicture(list.adjusted(-40, -40, 40, 40), "printer_list_shown");
        choosePdf(dialog);
    });
    // Differs from 0, so a measurement that never took place cannot pass as a clean screen.
    qsizetype leftOver = -1;
    const auto table = std::make_shared<WatchedTable>([&] {
        // Measured at once, without qWaitFor: waiting would let the event loop run, and a repaint
        // that came too late would count as one in time.
        leftOver = pointsNotOf(colour, list);
        keepPicture(list.adjusted(-40, -40, 40, 40), "printer_list_gone");
    });
    EXPECT_EQ(printer.GoPrinter({.DataType = LogKind::LastCalibration, .table = table}), PrintOutcome::Printed);
    ASSERT_TRUE(table->read);
    EXPECT_EQ(leftOver, 0) << "of the list's " << list.width() * list.height() << " points";
}

// Only OK prints; the title bar's close button, Escape and Cancel are all Cancel.
TEST_F(PrintTest, EveryCloseOfThePrinterDialogButOkPrintsNothing)
{
    const PrintRequest request = requestFor(writer.powerEvents({{1, kDay, true}}));
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> closes = {
        {"Cancel", [](QWidget* dialog) { click(dialog->findChild<QPushButton*>("cmdCan")); }},
        {"title bar", [](QWidget* dialog) { dialog->close(); }},
        {"Escape", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
        {"OK without a printer",
         [](QWidget* dialog) {
             // With no entry selected, OK has to behave like Cancel, not fall back on the printer
             // chosen in the run before.
             dialog->findChild<QComboBox*>("cmbList")->setCurrentIndex(-1);
             click(dialog->findChild<QPushButton*>("cmdOK"));
         }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        // A choice made before must not count for this run.
        ASSERT_TRUE(print(request));
        whenChoosing(close);
        printer.GoPrinter(request);
        EXPECT_EQ(documents().size(), 1);
        removeFile(documents().last());
    }
    EXPECT_THAT(dialogs.messageTexts(), testing::IsEmpty());
}

TEST(PrinterDialog, ListsThePrintersAndSelectsTheLastOneNamedAsTheCurrent)
{
    // "Office" stands at 0 and 2, and the last match wins, so index 2 is selected. A current
    // printer that is not listed leaves the list without a selection, at -1.
    frmSetPrinter dialog({"Office", "PDF", "Office"}, "Office", FontSetting());
    auto* list = dialog.findChild<QComboBox*>("cmbList");
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(dialog.windowTitle(), "Printer List");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblTitle")->text(), "Printer");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("cmdOK")->isDefault());

    frmSetPrinter unknown({"Office"}, "Elsewhere", FontSetting());
    EXPECT_EQ(unknown.findChild<QComboBox*>("cmbList")->currentIndex(), -1);

    dialog.show();
    EXPECT_THAT(layoutProblems(&dialog), testing::IsEmpty());
    click(dialog.findChild<QPushButton*>("cmdOK"));
    // chosenPrinter() alone could not tell the two "Office" entries apart; SelNo() shows that the
    // selected one was kept.
    EXPECT_EQ(dialog.SelNo(), 2);
    EXPECT_EQ(dialog.chosenPrinter(), "Office");
}

// The job is dropped whole, and one message names the cause.
TEST_F(PrintTest, AFailureAnywhereAbortsTheJobWithOneMessage)
{
    const LogRef events = writer.alarmEvents({{0, kDay, Alarm}});
    struct Case {
        const char* name;
        std::function<void()> arrange;
        PrintRequest request;
        const char* message;
    };
    // Only the SeqNo is changed, to one that no log has. The request still carries its table, so
    // the failure comes from looking up the head row.
    PrintRequest missingLog = requestFor(events);
    missingLog.SeqNo = 999;
    PrintRequest noTable = requestFor(writer.snapShot(kDay, 1));
    noTable.table = nullptr;
    const Case cases[] = {
        {"printer gone while choosing",
         [&] {
             whenChoosing([&](QWidget* dialog) {
                 dialog->findChild<QComboBox*>("cmbList")->setCurrentIndex(0);
                 // Emptied while the dialog is open: the PDF printer is already in the list and
                 // can be chosen, but is gone by the time OK is to open it.
                 run.gPdfFolder.clear();
                 click(dialog->findChild<QPushButton*>("cmdOK"));
             });
         },
         requestFor(events), "PDF: the printer is no longer installed"},
        {"missing header row", [&] { whenChoosing(choosePdf); }, missingLog, "The log is not in the database."},
        {"no table", [&] { whenChoosing(choosePdf); }, noTable, "There is no table to print."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        dialogs.messages.clear();
        // Sets up the dialog's answer, so it has to come right before GoPrinter(), in each round
        // anew.
        test.arrange();
        printer.GoPrinter(test.request);
        // Put back because the first case empties it; the later ones need the PDF printer again.
        // documents() reads pdfFolder itself, so it looks in the right place either way.
        run.gPdfFolder = pdfFolder.path();
        EXPECT_THAT(documents(), testing::IsEmpty());
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_THAT(dialogs.messages[0].text, HasText("The report has not been printed."));
        EXPECT_THAT(dialogs.messages[0].text, HasText(test.message));
    }
}

// A report reads the file without its write lock: another program may be writing to it meanwhile, and the event
// list prints the head and the events as the file holds them, nothing of what the other has yet to commit.
TEST_F(PrintTest, AnEventListPrintsWhileAnotherProgramWritesAsTheFileHoldsIt)
{
    const LogRef events = writer.powerEvents({{1, kDay, true}, {2, kDay.addSecs(60), false}});
    // Built before the other connection starts to write, so that only the printing itself meets
    // the open transaction.
    const PrintRequest request = requestFor(events);
    Database other = database();
    // Stays open past the print() below. Both changes are uncommitted meanwhile, so a report that
    // waited for the lock or saw them would fail the checks.
    Transaction writing(other);
    other.execute("DELETE FROM " + findLogKind(events.Types)->itemTables.first());
    other.execute("UPDATE Log_head SET SerialNo = 'OTHER'");

    const std::optional<PrintedDocument> printed = print(request);
    ASSERT_TRUE(printed) << dialogs.messageTexts().join(u'\n').toStdString();
    EXPECT_THAT(printed->text(), testing::AllOf(HasText("410A0001"), HasText("ON"), HasText("OFF")));
    EXPECT_THAT(printed->text(), testing::Not(HasText("OTHER")));
    EXPECT_THAT(dialogs.messages, testing::IsEmpty());
}

TEST_F(PrintTest, APrinterThatDoesNotTakeTheWholeDocumentIsAFailure)
{
    const PrintRequest request = requestFor(writer.intervalTrend({.values = sample::wave(2000)}));
    {
        // Applies within this block only. The log and the request are made before it, so that the
        // limit hits the document and not the database.
        const ScopedFileSizeLimit fullDisk(4096);
        whenChoosing(choosePdf);
        printer.GoPrinter(request);
    }
    // No document at all is fine here. One that was cut off could not be larger than the limit of
    // 4096 bytes, so any that is left must exceed it.
    for (const QString& path : documents())
        EXPECT_GT(QFileInfo(path).size(), 4096) << "a cut document was left";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_THAT(dialogs.messages[0].text, HasText("PDF: "));
    EXPECT_THAT(dialogs.messages[0].text, HasText("report-0001.pdf"));
}

TEST_F(PrintTest, WithoutAnyPrinterSaysSoAndAsksNothing)
{
    run.gPdfFolder.clear();
    // Emptying the folder takes away the PDF printer but not those that the system has, with which
    // the dialog would open.
    if (!Printers::names(run.gPdfFolder).isEmpty())
        GTEST_SKIP() << "this machine has printers";
    // No answer is set up with whenChoosing(), since no dialog may open: the message has to come
    // before the choice.
    printer.GoPrinter(requestFor(writer.powerEvents({{1, kDay, true}})));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_THAT(dialogs.messages[0].text, HasText("No printer is installed"));
}

TEST_F(PrintTest, JapaneseReportsShowTheirTexts)
{
    const ScopedLocale japanese("ja_JP");
    // A second writer whose station and user are Japanese, so that stored texts are tested as well
    // as the report's own labels.
    sample::LogWriter own(run, services, {.StationID = "第一工場", .UserID = "山田"});
    const std::optional<PrintedDocument> printed = print(requestFor(own.snapShot(kDay, 12)));
    ASSERT_TRUE(printed);
    EXPECT_THAT(printed->pages[0], HasText("(通常測定スナップログ)"));
    EXPECT_THAT(printed->text(), HasText("第一工場"));
    EXPECT_THAT(printed->text(), HasText("山田"));
    EXPECT_THAT(printed->text(), HasText("シリアル番号"));

    // Every kanji reads back as itself, so that a reader finds and copies the texts: not as a radical of the same
    // shape.
    const std::optional<PrintedDocument> trend = print(requestFor(own.intervalTrend({.values = {1, 2, 3}})));
    ASSERT_TRUE(trend);
    // The expected labels come from GetResString() in the current language, so `japanese` has to
    // be in force until the loop ends.
    for (const Text text : {Text::Property, Text::ColumnDateTime, Text::Maximum, Text::MaxDateTime, Text::Average,
                            Text::SamplingDateTime})
        EXPECT_THAT(trend->text(), HasText(GetResString(text)));
}

} // namespace
} // namespace kt410

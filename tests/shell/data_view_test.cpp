#include "main_window_fixture.h"

#include "browse/browse_fixture.h"
#include "navigator/data_page.h"
#include "sample_data/sample_folder.h"
#include "support/table_lines.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include <cstdio>

namespace kt410 {
namespace {

/// Clicks the first row of the tree or list with this text, opening every branch on the way.
void clickText(QTreeView* view, const QString& text)
{
    view->expandAll();
    const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    view->scrollTo(found.front());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.front()).center());
}

struct DataViewInWindow : MainWindowTest {
    /// The Data View page, after View Data on the interval trend chosen on the Data page.
    BrowsePage* viewIntervalTrend()
    {
        choose(MainMenu::Data);
        clickText(find<QTreeView>("tvwLog"), "Interval Trend");
        click(find("cmdDetail"));
        return find<BrowsePage>("fraMenu3");
    }
};

TEST_F(DataViewInWindow, ALogLeadsToItsPageAndAnEventToItsTrendAndReturnLeadsBack)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    run.gDebugMode = true;
    open();
    choose(MainMenu::Data);
    auto* dataPage = find<DataPage>("fraMenu2");
    auto* page = find<BrowsePage>("fraMenu3");
    const BrowseControls ui(page);

    emit dataPage->viewRequested({LogKind::IntervalTrend, 9999, kModelName});
    EXPECT_THAT(dialogs.messageTexts(), testing::ElementsAre("The log is no longer in the log database."));
    EXPECT_TRUE(dataPage->isVisible() && !page->isVisible());

    click(find("chkRawData"));
    emit dataPage->viewRequested(logs.intervalTrend);
    ASSERT_TRUE(page->isVisible() && !dataPage->isVisible());
    EXPECT_TRUE(QFile::exists(TrendWorkFile::path(run.gTrendFolder, "03/24", "iv05080000", ".csv")));
    EXPECT_THAT(layoutProblems(window.get()), testing::IsEmpty());
    screenshot(window.get(), "main_data_view");

    QString shownTrend;
    whenModal([&](QWidget* trendWindow) {
        const BrowseControls trendUi(trendWindow);
        shownTrend = trendUi.summary->table().text(1, 1);
        EXPECT_FALSE(trendUi.summary->isVisible());
        click(trendUi.returnButton);
    });
    click(ui.summaryButton);
    click(ui.eventOnly);
    clickCell(ui.grid, 2, 2);
    EXPECT_EQ(shownTrend, "al05090000");

    click(ui.returnButton);
    EXPECT_TRUE(dataPage->isVisible() && !page->isVisible());
}

TEST_F(DataViewInWindow, AfterAPowerOffAnExportProposesItsDefaultNameAgain)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    openConnected();
    const BrowseControls ui(find<BrowsePage>("fraMenu3"));
    const auto proposed = [&](const QString& chosen) {
        choose(MainMenu::Data);
        emit find<DataPage>("fraMenu2")->viewRequested(logs.snapShot);
        dialogs.files = {FileChoice{path(chosen)}};
        click(ui.exportButton);
        return QFileInfo(dialogs.fileRequests.back().proposedPath).fileName();
    };
    EXPECT_EQ(proposed("day.csv"), "Sample.csv");
    EXPECT_EQ(proposed("night.csv"), "day.csv");

    choose(MainMenu::Download);
    dialogs.answers = {true};
    press(DownloadCommand::PowerOff);
    EXPECT_EQ(proposed("morning.csv"), "Sample.csv");
}

TEST_F(DataViewInWindow, ViewDataOnALogDeletedFromOutsideSaysThatItIsNoLongerStored)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    open();
    choose(MainMenu::Data);
    clickText(find<QTreeView>("tvwLog"), "Interval Trend");
    // By the program itself, past the page: another connection's change would count as the file replaced.
    services.database.connection()->execute("DELETE FROM Log_head WHERE SeqNo = ?", {logs.intervalTrend.SeqNo});
    click(find("cmdDetail"));
    EXPECT_THAT(dialogs.messageTexts(), testing::ElementsAre("The log is no longer in the log database."));
    EXPECT_TRUE(find("fraMenu2")->isVisible());
}

TEST_F(DataViewInWindow, WhatThePagesReadFromAReplacedFileIsDroppedAndNotActedOn)
{
    sample::writeSampleData(run, services);
    // The same logs in another file: a backup put back over the one that the pages have read.
    const QString backupPath = path("backup.mdb");
    ASSERT_TRUE(QFile::copy(logDatabase.path(), backupPath));
    open();
    auto* page = viewIntervalTrend();
    ASSERT_TRUE(page->isVisible());
    ASSERT_EQ(page->title(), "Data View(Interval Trend)");
    choose(MainMenu::LastCalibration);
    auto* grid = find<Grid>("vfgHistory");
    const int rows = rowCount("cLatestHist");
    const QStringList shown = tableLines(grid->table());
    ASSERT_GT(rows, 0);

    ASSERT_EQ(std::rename(QFile::encodeName(backupPath), QFile::encodeName(logDatabase.path())), 0);
    grid->setCurrentCell(grid->table().FixedRows(), 1);
    whenModal([](QWidget* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPass"), "mxw");
        click(dialog->findChild<QWidget*>("cmdPass0"));
    });
    find<QAction>("mnuHistDel")->trigger();
    EXPECT_THAT(dialogs.messageTexts(),
                testing::ElementsAre(testing::AllOf(HasText(logDatabase.path()), HasText("so nothing was deleted"))));
    EXPECT_EQ(rowCount("cLatestHist"), rows);
    // Read again from the file now there, which holds the same rows.
    EXPECT_EQ(tableLines(grid->table()), shown);

    // The Data View page learns it once the event loop runs again, and keeps nothing of the old file. The change has
    // been told: the Data page reads its tree again from the file now there without a second word, and so does the
    // Data View page opened from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->title() == "Data View"; }, kPatienceMs));
    EXPECT_EQ(page->shownLog().Types, LogKind::None);
    ASSERT_EQ(viewIntervalTrend(), page);
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->title(), "Data View(Interval Trend)");
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

/// A copy of the log database that differs from it in a row that no view shows.
QString changedCopy(const QString& database, const QString& copy)
{
    EXPECT_TRUE(QFile::copy(database, copy));
    openLogDatabase(copy).execute("UPDATE cLatestHist SET StationID = 'copied'");
    return copy;
}

// With the Data View window open over the page, the window says it once for both.
TEST_F(DataViewInWindow, AReplacementWhileTheWindowIsOpenIsToldOnceByTheWindow)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    const QString backup = changedCopy(logDatabase.path(), path("backup.mdb"));
    open();
    choose(MainMenu::Data);
    emit find<DataPage>("fraMenu2")->viewRequested(logs.intervalTrend);
    auto* page = find<BrowsePage>("fraMenu3");
    const BrowseControls ui(page);
    ASSERT_TRUE(page->isVisible());

    QString windowTitle;
    whenModal([&](QWidget* trendWindow) {
        auto* pane = trendWindow->findChild<QGroupBox*>("fraMenu");
        writeOverInPlace(logDatabase.path(), backup);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
        windowTitle = pane->title();
        screenshot(trendWindow, "data_view_window_replaced");
        click(BrowseControls(trendWindow).returnButton);
    });
    click(ui.eventOnly);
    clickCell(ui.grid, 2, 2);
    EXPECT_EQ(windowTitle, "Data View");
    EXPECT_EQ(page->title(), "Data View");
    QCoreApplication::processEvents();
    EXPECT_THAT(dialogs.messageTexts(),
                testing::ElementsAre("The log database " + logDatabase.path() +
                                     " was changed by another program while this one ran. The log shown "
                                     "was one of the file before, so it is no longer shown."));
}

// One change is told once, in the view where the user is: the Data View page says it, and the Data page that Return
// leads to reads its tree again without a second word. The Instrument Information page opened on a log drops the log's
// IDs and gas table and says so too.
TEST_F(DataViewInWindow, OneChangeIsToldOnceInTheViewWhereTheUserIs)
{
    sample::writeSampleData(run, services);
    open();
    auto* page = viewIntervalTrend();
    ASSERT_TRUE(page->isVisible());
    writeOverInPlace(logDatabase.path(), changedCopy(logDatabase.path(), path("first.mdb")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
    EXPECT_EQ(page->title(), "Data View");
    click(BrowseControls(page).returnButton);
    ASSERT_TRUE(find("fraMenu2")->isVisible());
    QCoreApplication::processEvents();
    EXPECT_THAT(dialogs.messageTexts(), testing::ElementsAre(HasText("so it is no longer shown")));
    EXPECT_GT(find<QTreeView>("tvwLog")->model()->rowCount(), 0);

    dialogs.messages.clear();
    clickText(find<QTreeView>("tvwLog"), "Interval Trend");
    // No control shows the button in this mode; its command is the same.
    qobject_cast<QAbstractButton*>(find("cmdLogInst"))->click();
    auto* instrument = find<Frame>("fraMenu1");
    ASSERT_TRUE(instrument->isVisible());
    ASSERT_EQ(instrument->title(), "Instrument Information [Sample data]");
    writeOverInPlace(logDatabase.path(), changedCopy(logDatabase.path(), path("second.mdb")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
    QCoreApplication::processEvents();
    EXPECT_THAT(dialogs.messageTexts(),
                testing::ElementsAre(testing::AllOf(HasText(logDatabase.path()),
                                                    HasText("The instrument information shown was that of a log"))));
    EXPECT_NE(instrument->title(), "Instrument Information [Sample data]");
}

// Found changed while the password for a deletion is asked for: once the password is accepted, the deletion is refused
// at once, without the question about what was chosen in the file before, and says why once: a file taken away as
// gone. The page in view waits for the deletion to say it.
TEST_F(DataViewInWindow, AChangeWhileTheDeletionPasswordIsAskedForRefusesTheDeletionBeforeItsQuestion)
{
    sample::writeSampleData(run, services);
    const int logs = rowCount("Log_head");
    const int calibrations = rowCount("cLatestHist");
    // The Data page's menu on the interval trend: in the list, its sample; in the tree, its folder.
    const auto offerIntervalTrendMenu = [&](const QString& view) {
        choose(MainMenu::Data);
        clickText(find<QTreeView>("tvwLog"), "Interval Trend");
        auto* shown = find<QTreeView>(view);
        QTest::mouseClick(shown->viewport(), Qt::RightButton, {}, shown->visualRect(shown->currentIndex()).center());
        find<QMenu>("mnuDeletes")->hide();
    };
    const struct {
        const char* name;
        /// Leaves the row to be deleted chosen and its menu offered.
        std::function<void()> chooseRow;
        QString deleteItem;
    } deletions[] = {
        {"a sample", [&] { offerIntervalTrendMenu("lvwLog"); }, "mnuDelete"},
        {"a folder", [&] { offerIntervalTrendMenu("tvwLog"); }, "mnuDelete"},
        {"a latest calibration",
         [&] {
             choose(MainMenu::LastCalibration);
             auto* grid = find<Grid>("vfgHistory");
             grid->setCurrentCell(grid->table().FixedRows(), 1);
         },
         "mnuHistDel"},
    };
    int changes = 0;
    for (const bool removed : {false, true}) {
        for (const auto& deletion : deletions) {
            SCOPED_TRACE(QString("%1, %2").arg(deletion.name, removed ? "removed" : "copied over").toStdString());
            open();
            deletion.chooseRow();
            const QString backup = changedCopy(logDatabase.path(), path(QString("backup%1.mdb").arg(++changes)));
            const QString away = path("away.mdb");
            whenModal([&](QWidget* dialog) {
                const quint64 generation = services.database.generation();
                if (removed)
                    renameFile(logDatabase.path(), away);
                else
                    writeOverInPlace(logDatabase.path(), backup);
                EXPECT_TRUE(QTest::qWaitFor([&] { return services.database.generation() != generation; }, kPatienceMs));
                // Its notice reaches the pages while the dialog is still open.
                QCoreApplication::processEvents();
                QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPass"), "mxw");
                click(dialog->findChild<QWidget*>("cmdPass0"));
            });
            dialogs.messages.clear();
            // No answer is queued: a question would fail the test.
            find<QAction>(deletion.deleteItem)->trigger();
            QCoreApplication::processEvents();
            EXPECT_THAT(
                dialogs.messageTexts(),
                testing::ElementsAre(testing::AllOf(
                    HasText(logDatabase.path()), HasText(removed ? "is no longer there" : "so nothing was deleted"))));
            if (removed)
                renameFile(away, logDatabase.path());
            EXPECT_EQ(rowCount("Log_head"), logs);
            EXPECT_EQ(rowCount("cLatestHist"), calibrations);
        }
    }
}

// View Data and the Instrument button hand the chosen log to another page, which checks it again as it reads it. A log
// no longer as listed, or one of a file replaced in between, is refused there and has the Data page read its list
// again, with one message.
TEST_F(DataViewInWindow, ALogRefusedByThePageThatItIsHandedToHasTheListReadAgain)
{
    sample::writeSampleData(run, services);
    open();
    auto* dataPage = find<DataPage>("fraMenu2");
    LogRef chosen;
    QObject::connect(dataPage, &DataPage::viewRequested, [&](const LogRef& log) { chosen = log; });
    const QString listed = "The log is no longer in the log database.";
    const QString replaced = "so the log chosen was not opened";
    const struct {
        const char* name;
        bool replace;
        void (DataPage::*request)(const LogRef&);
        QString told;
    } cases[] = {
        {"view, another log in its place", false, &DataPage::viewRequested, listed},
        {"view, the file replaced", true, &DataPage::viewRequested, replaced},
        {"instrument, another log in its place", false, &DataPage::instrumentRequested, listed},
        {"instrument, the file replaced", true, &DataPage::instrumentRequested, replaced},
    };
    int changes = 0;
    for (const auto& [name, replace, request, told] : cases) {
        SCOPED_TRACE(name);
        choose(MainMenu::Data);
        clickText(find<QTreeView>("tvwLog"), "Interval Trend");
        click(find("cmdDetail"));
        ASSERT_NE(chosen, LogRef());
        choose(MainMenu::Data);
        // Past the Data page's own check, before the other page reads the log.
        const QString other = QString("other%1").arg(++changes);
        if (replace) {
            writeOverInPlace(logDatabase.path(), changedCopy(logDatabase.path(), path(other + ".mdb")));
        } else {
            services.database.connection()->execute("UPDATE Log_head SET Names = ? WHERE SeqNo = ?",
                                                    {other, chosen.SeqNo});
        }
        dialogs.messages.clear();
        emit(dataPage->*request)(chosen);
        EXPECT_THAT(dialogs.messageTexts(), testing::ElementsAre(HasText(told)));
        EXPECT_TRUE(dataPage->isVisible());
        // Read again: the whole tree, or the list with the log that is there now.
        const auto* list = find<QTreeView>("lvwLog");
        EXPECT_EQ(list->model()->rowCount(), replace ? 0 : 1);
        if (!replace) {
            EXPECT_EQ(list->model()->index(0, 0).data(), other);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.messages.size(), 1u);
    }
}

// The file is taken away, or something that is no database is written over it, while a view that reads it again at
// once is in view: it is told when the watch sees it, in one box, which says what is wrong with the file now there
// and not that the list was read again.
TEST_F(DataViewInWindow, AFileGoneOrUnreadableIsToldOnceInTheViewWhereTheUserIs)
{
    sample::writeSampleData(run, services);
    run.gDebugMode = true;
    open();
    const QString copy = path("copy.mdb");
    const QString garbage = path("garbage");
    writeFileAtomically(garbage, QByteArray(4096, 'x'));
    const struct {
        const char* name;
        MainMenu::Item page;
    } views[] = {{"Data page", MainMenu::Data},
                 {"Last Calibration page", MainMenu::LastCalibration},
                 {"time line", MainMenu::Timeline}};
    for (const bool removed : {true, false}) {
        for (const auto& [name, page] : views) {
            SCOPED_TRACE(QString("%1, %2").arg(name, removed ? "removed" : "no database").toStdString());
            ASSERT_TRUE(QFile::copy(logDatabase.path(), copy));
            choose(page);
            dialogs.messages.clear();
            if (removed)
                removeFile(logDatabase.path());
            else
                writeOverInPlace(logDatabase.path(), garbage);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
            QCoreApplication::processEvents();
            EXPECT_THAT(dialogs.messageTexts(), testing::ElementsAre(testing::AllOf(
                                                    HasText(logDatabase.path()),
                                                    HasText(removed ? "is no longer there" : "file is not a database"),
                                                    testing::Not(HasText("read again")))));

            // The file put back, for the next view.
            choose(MainMenu::Download);
            ASSERT_EQ(std::rename(QFile::encodeName(copy), QFile::encodeName(logDatabase.path())), 0);
            services.database.probe();
            QCoreApplication::processEvents();
        }
    }
}

} // namespace
} // namespace kt410

#include "main_window_fixture.h"

#include "browse/browse_fixture.h"
#include "navigator/data_page.h"
#include "sample_data/sample_folder.h"
#include "support/table_lines.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <cstdio>

namespace kt410 {
namespace {

using DataViewInWindow = MainWindowTest;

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
    choose(MainMenu::Data);
    clickText(find<QTreeView>("tvwLog"), "Interval Trend");
    click(find("cmdDetail"));
    auto* page = find<BrowsePage>("fraMenu3");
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
    dialogs.answers = {true};
    find<QAction>("mnuHistDel")->trigger();
    EXPECT_THAT(dialogs.messageTexts(),
                testing::ElementsAre(testing::AllOf(HasText("Nothing was deleted."), HasText(logDatabase.path()),
                                                    HasText("another file has been put in its place"))));
    EXPECT_EQ(rowCount("cLatestHist"), rows);
    // Read again from the file now there, which holds the same rows.
    EXPECT_EQ(tableLines(grid->table()), shown);

    // The Data View page learns it once the event loop runs again, and keeps nothing of the old file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->title() == "Data View"; }, kPatienceMs));
    EXPECT_EQ(page->shownLog().Types, LogKind::None);
}

} // namespace
} // namespace kt410

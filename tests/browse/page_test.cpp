/*
 * Checks how the browse page behaves as logs are opened, switched between table and graph,
 * printed, and lost. Most tests open a log through the fixture and then read the state of the
 * widgets, the recorded messages or the requests caught by a substitute printer. What one log
 * leaves behind for the next matters throughout, so the order of opening and clicking is part of
 * the tests. The later ones change the database file under the page and check the layout in two
 * languages.
 */
#include "browse_fixture.h"

#include "records/log_kinds.h"
#include "sample_data/sample_folder.h"
#include "support/table_lines.h"

#include <QApplication>
#include <QScrollBar>

namespace kt410 {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;

using Page = PageTest;

TEST_F(Page, EachKindGetsItsCaptionAndItsViews)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    // The order matters: a log with a graph is followed by one without, which brings the table
    // view back. Two with graphs in a row would leave the second in the graph view and fail the
    // check for a visible grid. The short trends show the limit for a graph: five readings are
    // enough and four are not, where Over counts as a reading and NoData does not.
    const struct {
        LogRef log;
        const char* caption;
        bool hasGraph = false;
    } cases[] = {
        {logs.intervalTrend, "Interval Trend", true},
        {logs.calibrations, "Calibration History"},
        {logs.alarmTrend, "Alarm Trend", true},
        {logs.bumpTests, "BumpTest"},
        {alarmTrend(start, 5, 2), "Interval Trend", true},
        {alarmTrend(start.addDays(1), 4), "Alarm Trend"},
        {writer.intervalTrend({.Dates = start.addDays(1), .values = {0, 1, 2, 3, GasValueCode::Over}}),
         "Interval Trend", true},
        {writer.intervalTrend({.Dates = start.addDays(2), .values = {0, 1, 2, 3, GasValueCode::NoData}}),
         "Interval Trend"},
        {logs.alarmEvents, "Alarm Events"},
        {logs.troubleEvents, "Trouble Events"},
        {logs.powerEvents, "Power Events"},
        {logs.settingChanges, "Change Settings"},
        {logs.snapShot, "Normal Op Snap Log"},
        {logs.leakCheck, "Leak Check Snap Log"},
    };
    for (const auto& [log, caption, hasGraph] : cases) {
        SCOPED_TRACE(caption);
        open(log);
        EXPECT_EQ(page.title(), QString("Data View(%1)").arg(caption));
        EXPECT_TRUE(ui.grid->isVisible() && ui.summary->isVisible() && !ui.graph->isVisible());
        EXPECT_GT(ui.grid->table().Rows(), 1);
        EXPECT_EQ(ui.eventOnly->isEnabled(), log.Types == LogKind::IntervalTrend);
        EXPECT_EQ(ui.condensed->isEnabled(), log.Types == LogKind::IntervalTrend);
        EXPECT_EQ(ui.graphOption->isEnabled(), hasGraph);
        // On a disabled option the click has no effect, so the graph must stay hidden for a log
        // without one.
        click(ui.graphOption);
        EXPECT_EQ(ui.graph->isVisible(), hasGraph);
    }
}

TEST_F(Page, ABarHoleIsItsSummaryAlone)
{
    const LogRef trend = trendWithAlarm();
    open(trend);
    // The summary is hidden and the graph chosen beforehand, so that the bar hole has to undo both
    // to show its summary alone.
    click(ui.summaryButton);
    EXPECT_FALSE(ui.summary->isVisible());
    click(ui.graphOption);

    open(writer.barHole({.values = sample::wave(60)}));
    EXPECT_EQ(page.title(), "Data View(BarHole)");
    EXPECT_TRUE(ui.summary->isVisible());
    EXPECT_GT(ui.summary->height(), page.height() * 3 / 4);
    EXPECT_FALSE(ui.grid->isVisible() || ui.graph->isVisible() || ui.zoom->isVisible());
    EXPECT_FALSE(ui.tableOption->isEnabled() || ui.graphOption->isEnabled() || ui.summaryButton->isEnabled());

    open(trend);
    // The bar hole has ended the graph view, so the trend comes back as a table although its graph
    // was chosen before.
    EXPECT_TRUE(ui.tableOption->isChecked() && ui.grid->isVisible() && ui.summaryButton->isEnabled());
}

TEST_F(Page, ALogThatCannotBeLoadedGetsOneMessageAndLeavesNothingOfTheLast)
{
    const LogRef good = mixedTrend();
    const LogRef withoutFile = alarmTrend(alarmTime);
    // The head stays in the database and only the file of samples goes. Its folder and name follow
    // from alarmTime: March 2024 gives 03/24, and 09:00 on the 5th gives the digits 050900.
    removeFile(TrendWorkFile::path(run.gTrendFolder, "03/24", "al05090000"));
    const auto expectRefused = [&](const LogRef& log, const QString& message) {
        // Cleared first, so that the one message expected below comes from this attempt.
        dialogs.messages.clear();
        EXPECT_FALSE(page.BrowseData(log));
        EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(message)));
        EXPECT_EQ(page.title(), "Data View");
        // Column counts are not negative, so a sum of 0 means that both grids are empty.
        EXPECT_EQ(ui.grid->table().Cols() + ui.summary->table().Cols(), 0);
        EXPECT_FALSE(ui.printButton->isEnabled() || ui.exportButton->isEnabled() || ui.condensed->isEnabled());
        EXPECT_FALSE(QApplication::overrideCursor());
    };

    // A log of a kind that is not shown is none; one that the list named may have gone since.
    for (const auto& [missing, message] :
         {std::pair(LogRef(), "No data selected."),
          {LogRef{LogKind::LastCalibration, good.SeqNo, good.ModelName}, "No data selected."},
          {LogRef{good.Types, 999, good.ModelName}, "no longer in the log database"}}) {
        // A good log is shown before each attempt, so that there is something for the refusal to
        // clear away.
        open(good);
        expectRefused(missing, message);
    }
    open(good);
    expectRefused(withoutFile, "al05090000.Das");
    open(good);
    // This has to come last, as it destroys the database that the other cases read.
    writeFileAtomically(services.database.path(), "not a database");
    expectRefused(good, kDatabaseFileName);
}

TEST_F(Page, AnAlarmTrendOpensAtItsAlarm)
{
    open(alarmTrend(alarmTime));
    // The alarm is sample 360, which is row 361 below the headings, and it should stand in the
    // middle: rows 351 to 371 in view give (351 + 371) / 2 = 361. One row of difference is allowed
    // for rounding.
    EXPECT_NEAR((ui.grid->TopRow() + ui.grid->BottomRow()) / 2, 361, 1);
    open(alarmTrend(start, 720, 2));
    EXPECT_EQ(ui.grid->TopRow(), 1);
    // With 360 samples the last row is 360, so there is no row 361 to go to and the table stays at
    // its top.
    open(alarmTrend(start.addDays(1), 360));
    EXPECT_EQ(ui.grid->TopRow(), 1);

    click(ui.graphOption);
    // Loaded while the table is hidden. The position must still be right when the table comes into
    // view.
    open(alarmTrend(start.addDays(2)));
    click(ui.tableOption);
    EXPECT_NEAR((ui.grid->TopRow() + ui.grid->BottomRow()) / 2, 361, 1);
}

TEST_F(Page, ALeakTableLeavesNeitherItsHiddenColumnNorItsTallRows)
{
    open(writer.leakCheck(start, 2, 3));
    EXPECT_TRUE(ui.grid->isColumnHidden(7));
    EXPECT_GE(ui.grid->rowHeight(0), 64);
    open(mixedTrend());
    // Qt reports a width of 0 for a hidden column, so this also proves that column 7 is shown
    // again.
    EXPECT_GT(ui.grid->columnWidth(7), 0);
    EXPECT_LT(ui.grid->rowHeight(0), 32);
}

TEST_F(Page, CondensedShowsHowTheTrendWasLoaded)
{
    const LogRef flat = writer.intervalTrend({.values = std::vector<float>(20, 3)});
    open(flat);
    // Twenty samples and the heading row. Condensed, the twenty equal readings shrink to two rows,
    // which makes 3.
    EXPECT_EQ(ui.grid->table().Rows(), 21);
    click(ui.condensed);
    EXPECT_EQ(ui.grid->table().Rows(), 3);
    click(ui.eventOnly);
    EXPECT_FALSE(ui.condensed->isEnabled());

    open(flat);
    // Opening a log again keeps the choice of events only but not that of the condensed form,
    // which is taken from the settings anew.
    EXPECT_TRUE(ui.condensed->isEnabled() && !ui.condensed->isChecked() && ui.eventOnly->isChecked());
    settings.gCompletelyView = false;
    open(flat);
    EXPECT_TRUE(ui.condensed->isChecked());

    settings.gCompletelyView = true;
    // With 54,001 samples the trend is loaded condensed although the settings ask for the complete
    // view, and the click below cannot switch that off.
    open(writer.intervalTrend({.Dates = start.addDays(1), .values = std::vector<float>(54'001, 3)}));
    EXPECT_TRUE(ui.condensed->isChecked());
    click(ui.condensed);
    EXPECT_TRUE(ui.condensed->isChecked());
}

TEST_F(Page, TheBoxesAndTheZoomSteerTheGraph)
{
    // One reference serves for the whole test, since the graph keeps its model when another log is
    // opened.
    const GraphModel& graph = ui.graph->model();
    open(trendWithAlarm());
    EXPECT_FALSE(ui.seriesBox->isVisible() || ui.eventBox->isVisible() || ui.zoom->isVisible());
    click(ui.graphOption);
    EXPECT_EQ(ui.seriesBox->text(), "CH4(100%LEL)");
    EXPECT_FALSE(ui.find<QCheckBox>("chkBrowse1")->isVisible());
    EXPECT_TRUE(graph.series(0).Visible && graph.EventVisible(0) && graph.CursorVisible);

    click(ui.seriesBox);
    click(ui.cursorBox);
    // The event box has not been touched: the events of a gas vanish together with its series.
    EXPECT_FALSE(graph.series(0).Visible || graph.EventVisible(0) || graph.CursorVisible);
    // One step down the list goes from zoom 1 to 3, and the focus then passes to the graph.
    QTest::keyClick(ui.zoom, Qt::Key_Down);
    EXPECT_EQ(graph.Zoom(), 3);
    EXPECT_EQ(page.focusWidget(), ui.graph);

    click(ui.tableOption);
    click(ui.graphOption);
    EXPECT_EQ(graph.Zoom(), 3);
    // A visit to the table keeps the zoom but switches the series on again.
    EXPECT_TRUE(ui.seriesBox->isChecked() && graph.series(0).Visible);

    click(ui.eventBox);
    open(alarmTrend(alarmTime));
    EXPECT_TRUE(ui.graph->isVisible());
    EXPECT_THAT(graph.TitleTop, HasText("al05090000"));
    EXPECT_EQ(graph.Zoom(), 1);
    EXPECT_EQ(ui.zoom->currentText(), "1");
    // The event and cursor boxes were switched off under the previous log and stay off for this
    // one, while the zoom has gone back to 1.
    EXPECT_FALSE(graph.EventVisible(kSampleLabels) || graph.CursorVisible);
    click(ui.eventBox);
    EXPECT_TRUE(graph.EventVisible(kSampleLabels));
}

TEST_F(Page, PrintHandsOverTheCurrentTableFromEitherView)
{
    std::vector<PrintRequest> requests;
    // Records the requests instead of printing them, so that they can be examined after the page
    // has moved on.
    page.setPrinter([&](const PrintRequest& r) {
        requests.push_back(r);
        return PrintOutcome::Printed;
    });
    const LogRef trend = trendWithAlarm();
    open(alarmTrend(alarmTime));
    click(ui.graphOption);
    // Opened in the graph view, so the trend's table has not been in view when the first print
    // asks for it.
    open(trend);
    click(ui.eventOnly);
    click(ui.printButton);
    click(ui.tableOption);
    click(ui.printButton);
    // The page is emptied before the requests are read, so each request must itself keep its
    // record and table alive.
    page.showNothing();

    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].PrintType);
    EXPECT_FALSE(requests[1].PrintType);
    for (const PrintRequest& request : requests) {
        // The inner parentheses keep the commas between the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((LogRef{request.DataType, request.SeqNo, request.ModelName}), trend);
        EXPECT_EQ(request.record->header.Names, "iv05080000");
        EXPECT_THAT(columnTexts(*request.table, 2), ElementsAre("ALARM", "NORMAL"));
    }
}

// Another program may be writing to the file while a log is opened: opening takes no write lock, so it neither waits
// for the other nor fails, and it shows the head and the events as the file holds them, nothing of what the other
// has yet to commit.
TEST_F(Page, ALogOpensWhileAnotherProgramWritesAndShowsWhatTheFileHolds)
{
    const LogRef events = writer.troubleEvents({{0, start, -132}, {1, start.addSecs(60), -133}});
    open(events);
    const QStringList table = tableLines(ui.grid->table());
    const QStringList summary = tableLines(ui.summary->table());
    // The headings and two events. Without this check, two empty tables would pass the comparison
    // below.
    ASSERT_EQ(table.size(), 3);

    Database other = database();
    // Left uncommitted until the test ends, so that the log is opened while the changes are
    // pending.
    Transaction writing(other);
    other.execute("DELETE FROM " + findLogKind(events.Types)->itemTables.first());
    other.execute("UPDATE Log_head SET Dates = '2030-01-01 00:00:00'");
    // Emptied first, so that the tables compared below come from a new reading and not from the
    // last one.
    page.showNothing();
    open(events);
    EXPECT_EQ(tableLines(ui.grid->table()), table);
    EXPECT_EQ(tableLines(ui.summary->table()), summary);
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

// A log read from a file that another has replaced since is dropped: in view with one message, out of view without
// one, as the page is opened again only on a log chosen anew on the Data page, which tells it.
TEST_F(Page, ALogOfAReplacedFileIsDroppedAndToldOnceWhereItIsSeen)
{
    const QString before = path("before.mdb");
    std::vector<PrintRequest> requests;
    page.setPrinter([&](const PrintRequest& r) {
        requests.push_back(r);
        return PrintOutcome::Printed;
    });
    const auto replace = [&] {
        // The copy is taken before the log is added, so the file put back later does not hold the
        // log on show. QFile::copy() does not overwrite, which is why the copy is removed at the
        // end of each round.
        ASSERT_TRUE(QFile::copy(services.database.path(), before));
        // With the generation that the Data page gives the logs that it lists.
        LogRef log = mixedTrend();
        log.generation = services.database.generation();
        open(log);
        writeOverInPlace(services.database.path(), before);
        removeFile(before);
    };
    const auto expectDropped = [&](const QStringList& told) {
        EXPECT_EQ(page.title(), "Data View");
        EXPECT_FALSE(ui.printButton->isEnabled() || ui.exportButton->isEnabled() || ui.condensed->isEnabled());
        EXPECT_EQ(dialogs.messageTexts(), told);
        // Holds for the print button too: its click must not reach the printer once the file has
        // been replaced.
        EXPECT_THAT(requests, IsEmpty());
        dialogs.messages.clear();
    };
    // From here on the name hides the workspace's path() function, which is why the name of the
    // copy was formed above.
    const QString path = services.database.path();

    replace();
    // Nothing is clicked here. The wait lets events run until the page notices the replacement by
    // itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
    expectDropped(
        {"The log database " + path +
         " was changed by another program while this one ran. The log shown was one of the file before, so it is no "
         "longer shown."});

    // Used before the replacement has been noticed.
    const struct {
        const char* name;
        QAbstractButton* button;
        QString told;
    } uses[] = {
        {"print", ui.printButton, "so the report was not printed"},
        {"condensed", ui.condensed, "so it is no longer shown"},
    };
    for (const auto& [name, button, told] : uses) {
        SCOPED_TRACE(name);
        replace();
        // Clicked at once, with no return to the event loop, so that the button's own check finds
        // the replacement first.
        button->click();
        // Has to stop the test on failure, since the first message is read next.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_THAT(dialogs.messages[0].text, AllOf(HasText(path), HasText(told)));
        expectDropped({dialogs.messages[0].text});
    }

    replace();
    page.hide();
    // Out of view there is no message to wait for, so the cleared title tells that the log has
    // been dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.title() == "Data View"; }, kPatienceMs));
    open(mixedTrend());
    EXPECT_THAT(dialogs.messageTexts(), IsEmpty());

    // As it is seen then, in either language.
    for (const QString language : {"en_US", "ja_JP"}) {
        const ScopedLocale locale(language);
        // Built after the locale is set, so that its captions are in that language. The steps of
        // replace() are repeated because that one opens its log on the fixture's page.
        BrowsePage seen(context);
        CopyFont(&seen, settings.gFont);
        seen.resize(kSmallestPage);
        ASSERT_TRUE(QFile::copy(services.database.path(), before));
        LogRef log = mixedTrend();
        log.generation = services.database.generation();
        ASSERT_TRUE(seen.BrowseData(log));
        seen.show();
        writeOverInPlace(services.database.path(), before);
        removeFile(before);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
        EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(path)));
        screenshot(&seen, "data_view_replaced_" + language);
        dialogs.messages.clear();
    }
}

TEST_F(Page, EverythingFitsTheSmallestPageInBothLanguages)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    for (const QString language : {"en_US", "ja_JP"}) {
        const ScopedLocale locale(language);
        BrowsePage localPage(context);
        const BrowseControls controls(&localPage);
        // The font of fresh settings, so the layout is measured with the default one.
        CopyFont(&localPage, Settings().gFont);
        localPage.resize(kSmallestPage);
        localPage.show();
        const auto check = [&](const QString& name) {
            EXPECT_THAT(layoutProblems(&localPage), IsEmpty()) << name.toStdString();
            EXPECT_THAT(cutTexts(*controls.summary) + cutTexts(*controls.grid), IsEmpty());
            screenshot(&localPage, "browse_" + name + u'_' + language);
        };

        // The interval trend comes last because the checks after the loop need a log with a graph
        // on the page.
        for (const LogRef& log : {logs.barHole, logs.snapShot, logs.leakCheck, logs.bumpTests, logs.alarmEvents,
                                  logs.settingChanges, logs.alarmTrend, logs.intervalTrend}) {
            localPage.BrowseData(log);
            // The number of the kind keeps the pictures apart, and the language is added to the
            // name in check().
            check("kind" + QString::number(int(log.Types)));
        }
        EXPECT_FALSE(controls.grid->horizontalScrollBar()->isVisible());
        click(controls.graphOption);
        check("graph");
        // Hides the summary, which leaves the graph the whole page for the last layout check.
        click(controls.summaryButton);
        check("graph_alone");
    }
}

} // namespace
} // namespace kt410

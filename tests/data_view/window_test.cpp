/*
 * Opens stored trends in their own window and checks what it takes over, shows, prints and
 * exports. showTrend() blocks while the window is open, so whileShowing() registers the steps
 * beforehand and ends with the Return button. A trend that cannot be loaded opens no window and
 * leaves a message, so that test calls showTrend() directly. The fixture's one window is shown
 * repeatedly, which also checks what it carries over from one trend to the next.
 */
#include "browse/browse_fixture.h"
#include "data_view/data_view_window.h"
#include "presentation/log_images.h"
#include "sample_data/sample_folder.h"

#include <QApplication>
#include <QClipboard>

namespace kt410 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct DataViewWindow : StoredLogs {
    // Runs after the members are built, so the trend window already exists when the main window
    // gets its title and size, and cannot have taken them over in its constructor.
    DataViewWindow()
    {
        mainWindow.setWindowTitle("Main title");
        mainWindow.resize(790, 570);
        mainWindow.show();
    }

    /// Opens the window, runs `steps` in it and presses Return.
    void whileShowing(const LogRef& log, const BrowseSwitches& switches, const std::function<void()>& steps)
    {
        bool opened = false;
        whenModal([&](QWidget*) {
            opened = true;
            steps();
            click(ui.returnButton);
        });
        window.showTrend(log, switches);
        // Without this a window that never opened would let the test pass with none of its steps
        // run.
        EXPECT_TRUE(opened);
    }

    bool hasIcon(const QString& key) const
    {
        // QIcon has no comparison, so both icons are drawn at 16 pixels and their images compared.
        return window.windowIcon().pixmap(16).toImage() == logIcon(key).pixmap(16).toImage();
    }

    QWidget mainWindow;
    // Has mainWindow as its parent and so must be declared after it: members are destroyed in
    // reverse order, and the parent would otherwise delete this one first.
    frmIntermittence window{context, &mainWindow};
    BrowseControls ui{&window};
};

TEST_F(DataViewWindow, OpensLikeThePageThatItCameFrom)
{
    const LogRef trend = alarmTrend(alarmTime);
    whileShowing(trend, {.graph = true, .summary = false, .events = false}, [&] {
        EXPECT_EQ(window.windowTitle(), "Main title");
        EXPECT_EQ(window.size(), mainWindow.size());
        EXPECT_EQ(ui.find<QGroupBox>("fraMenu")->title(), "Data View(Alarm Trend)");
        EXPECT_TRUE(ui.graph->isVisible() && ui.graph->model().CursorVisible && hasIcon("Alarm0"));
        EXPECT_FALSE(ui.summary->isVisible() || ui.graph->model().EventVisible(kSampleLabels));
        EXPECT_FALSE(ui.eventOnly->isEnabled() || ui.find<QCheckBox>("chkBrowse1")->isVisible());

        QTest::keyClick(ui.zoom, Qt::Key_Down);
        // Zooms in, so that the return to 1 after a visit to the table shows that the graph starts
        // afresh.
        EXPECT_EQ(ui.graph->model().Zoom(), 3);
        click(ui.tableOption);
        EXPECT_TRUE(hasIcon("AlarmG"));
        click(ui.graphOption);
        EXPECT_EQ(ui.graph->model().Zoom(), 1);
    });
    whileShowing(alarmTrend(start, 720, 2), {}, [&] {
        EXPECT_TRUE(ui.grid->isVisible() && ui.summary->isVisible() && hasIcon("IntervalG"));
        // The table opens with the alarm row, 361, in the middle; the tolerance of one allows for
        // rounding and partly visible rows.
        EXPECT_NEAR((ui.grid->TopRow() + ui.grid->BottomRow()) / 2, 361, 1);
        EXPECT_THAT(ui.summary->table().rowTexts(11),
                    ElementsAre("STEL", "*****", "*****", "-----", "-----", "*****", "*****"));
    });
    // Four samples are too few for a graph: the table is shown although the graph was asked for,
    // and the choice is disabled.
    whileShowing(alarmTrend(start.addDays(1), 4), {.graph = true},
                 [&] { EXPECT_TRUE(ui.grid->isVisible() && !ui.graphOption->isEnabled()); });
}

TEST_F(DataViewWindow, StaysShutWhenTheTrendCannotBeLoaded)
{
    LogRef trend = alarmTrend(alarmTime);
    // The first attempt fails because the work file is gone, the second because no log has the
    // next number. No handler is registered, as no window may open.
    removeFile(TrendWorkFile::path(run.gTrendFolder, "03/24", "al05090000"));
    window.showTrend(trend, {});
    ++trend.SeqNo;
    window.showTrend(trend, {});
    EXPECT_THAT(dialogs.messageTexts(),
                ElementsAre(HasText("al05090000.Das"), HasText("no longer in the log database")));
}

TEST_F(DataViewWindow, AnIntervalTrendEndsAtAFatalFailureAndIsPrintedSo)
{
    constexpr int kBatteryFailure = -150;
    PrintRequest request;
    // Catches the request instead of printing, and must be in place before the window is shown.
    window.setPrinter([&](const PrintRequest& r) {
        request = r;
        return PrintOutcome::Printed;
    });
    whileShowing(writer.intervalTrend({.values = {1, 2, 3}, .events = {eventAt(start.addSecs(5), kBatteryFailure)}}),
                 {}, [&] { click(ui.printButton); });
    ASSERT_TRUE(request.table);
    // The failure comes at five seconds, between the first reading and the one at ten, so the
    // table ends after two rows. The printed table is cut in the same way as the one shown.
    EXPECT_THAT(columnTexts(*request.table, 2), ElementsAre("1 %LEL", "Fail(ALK.)"));
    EXPECT_EQ(request.table->cell(2, 2).back, QColor(128, 128, 128));
}

TEST_F(DataViewWindow, ExportsItsOwnTextAndRemembersTheFileButNotItsType)
{
    const LogRef trend = shortAlarmTrend();
    // Exports under a .txt name, so that the next export can show that the name is remembered
    // while the suffix goes back to .csv.
    whileShowing(mixedTrend(), {},
                 [&] { EXPECT_EQ(exported(ui, 1, "first.txt"), readFile(TEST_SOURCE_DIR "/golden/interval.csv")); });
    whileShowing(trend, {}, [&] {
        // Applies to this one export, which must write decimal commas. The copy further down is
        // made after it has ended and has a point again.
        const ScopedLocale german("de_DE");
        EXPECT_EQ(exported(ui, 5), readFile(TEST_SOURCE_DIR "/golden/alarm_decimal_comma.csv"));
        EXPECT_EQ(dialogs.fileRequests.back().proposedPath, path("first.csv"));
    });
    whileShowing(trend, {}, [&] {
        ui.copyButton->click();
        EXPECT_THAT(QApplication::clipboard()->text(), HasText("\t0.5 ppm\r\n"));
    });
}

TEST_F(DataViewWindow, EverythingFitsItsSmallestSizeInBothLanguages)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    // Far smaller than the window allows, so that it opens at its smallest size, 776 by 550,
    // instead of taking over this one.
    mainWindow.resize(100, 100);
    for (const QString language : {"en_US", "ja_JP"}) {
        const ScopedLocale locale(language);
        // Takes the font from a fresh Settings made under the new locale, before the window is
        // built, so that the font of the previous language is not carried on.
        settings.gFont = Settings().gFont;
        frmIntermittence localWindow(context, &mainWindow);
        const BrowseControls controls(&localWindow);
        for (const LogRef& trend : {logs.alarmTrend, logs.intervalTrend}) {
            whenModal([&](QWidget*) {
                EXPECT_EQ(localWindow.size(), QSize(776, 550));
                // Both views are checked in turn, because each shows other controls and either
                // could be the one that does not fit.
                for (QRadioButton* view : {controls.tableOption, controls.graphOption}) {
                    click(view);
                    EXPECT_THAT(layoutProblems(&localWindow), IsEmpty());
                    EXPECT_THAT(cutTexts(*controls.summary) + cutTexts(*controls.grid), IsEmpty());
                    screenshot(
                        &localWindow,
                        QString("data_view_kind%1_%2_%3").arg(int(trend.Types)).arg(view->objectName(), language));
                }
                localWindow.close();
            });
            localWindow.showTrend(trend, {});
        }
    }
}

} // namespace
} // namespace kt410

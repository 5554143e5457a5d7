/*
 * Checks the Set page by driving the main window's widgets by object name. One test follows the
 * instrument's number from the read to an option field and back to the instrument page, and sees
 * the menu locked in between. The other follows a chosen colour into both the shown graph's series
 * and the stored settings.
 */
#include "main_window_fixture.h"

#include "graph/graph_widget.h"
#include "navigator/data_page.h"
#include "sample_data/sample_folder.h"

#include <QLineEdit>

namespace kt410 {
namespace {

using SettingsPages = MainWindowTest;

TEST_F(SettingsPages, TheSetPageShowsTheReadInstrumentAndItsCalibrationPanelLocksTheMenu)
{
    run.gServiceMode = true;
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    choose(MainMenu::Set);
    ASSERT_TRUE(find("fraMenu5")->isVisible());
    EXPECT_EQ(find<QLineEdit>("txtOption0")->text(), "KT410-0001");
    EXPECT_THAT(layoutProblems(window.get()), testing::IsEmpty());
    screenshot(window.get(), "main_set");

    click(find("cmdOption2"));
    EXPECT_FALSE(find("cmdInst0")->isEnabled());
    click(find("cmdCal2"));
    EXPECT_TRUE(find("cmdInst0")->isEnabled());

    choose(MainMenu::InstrumentInfo);
    EXPECT_TRUE(find("fraMenu1")->isVisible());
    EXPECT_EQ(find<QLabel>("lblInst3")->text(), "KT410-0001");
}

TEST_F(SettingsPages, ATraceColourGoesToItsSeriesOfTheShownGraph)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    open();
    choose(MainMenu::Data);
    emit find<DataPage>("fraMenu2")->viewRequested(logs.intervalTrend);
    const GraphModel& graph = find<uclOtkGraph>("otkGraph")->model();
    ASSERT_EQ(graph.SampleDataCount(), 1);

    choose(MainMenu::Set);
    dialogs.colors = {QColor(Qt::blue), QColor(Qt::cyan)};
    // QPushButton::click() works on a button that is not visible, as long as it is enabled, so
    // neither needs to be on screen here.
    for (const char* hidden : {"cmdOptionDisp1", "cmdOptionDisp6"})
        find<QPushButton>(hidden)->click();
    EXPECT_EQ(graph.series(0).Color, Qt::blue);
    EXPECT_EQ(settings.gTraceColors[0], Qt::blue);
}

} // namespace
} // namespace kt410

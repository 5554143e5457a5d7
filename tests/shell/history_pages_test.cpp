/*
 * Drives two pages of the real main window against the simulated instrument: a downloaded
 * calibration is listed and deleted after a password and a question, and the time line opens in
 * debug mode.
 */
#include "main_window_fixture.h"

#include "sample_data/log_writer.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace kt410 {
namespace {

using HistoryPages = MainWindowTest;

TEST_F(HistoryPages, ADownloadedCalibrationIsListedAndDeletedBehindThePassword)
{
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    choose(MainMenu::LastCalibration);
    EXPECT_FALSE(find("fraMenu0")->isVisible());
    auto* grid = find<Grid>("vfgHistory");
    ASSERT_TRUE(grid->isVisible());
    const int row = grid->table().FixedRows();
    EXPECT_THAT(grid->table().rowTexts(row), testing::Contains("KT410-0001"));

    grid->setCurrentCell(row, 1);
    // Set up before the action is triggered, because the password dialog is modal and trigger()
    // does not return until it has been dealt with.
    whenModal([](QWidget* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPass"), "mxw");
        click(dialog->findChild<QWidget*>("cmdPass0"));
    });
    dialogs.answers = {true};
    find<QAction>("mnuHistDel")->trigger();
    EXPECT_EQ(rowCount("cLatestHist"), 0);
}

TEST_F(HistoryPages, TheTimeLineOpensInDebugMode)
{
    run.gDebugMode = true;
    // Written before open(), so that the serial number is there to choose.
    sample::LogWriter(run, services).powerEvents({{.Dates = sample::at(2024, 3, 5, 8)}});
    open();
    click(find("cmdInst6"));
    EXPECT_TRUE(find("vfgTimeSummary")->isVisible());
    EXPECT_EQ(find<QComboBox>("cmbSerial")->currentText(), "410A0001");
}

} // namespace
} // namespace kt410

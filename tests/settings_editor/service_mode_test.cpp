/*
 * Drives the Set page through its widgets with service mode on and checks the outcome in the
 * grids, the held instrument and settings, the requests that reached the simulated instrument, the
 * dialogs and the screen log. A test starts from an instrument that has been read and an empty
 * request list. The calibration tests open the panel with its button first, because the grid's
 * live readings run only while it is open.
 */
#include "platform/files.h"
#include "set_page_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace kt410 {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

enum CalColumn { Use = 1, SpanGas, Reading };
// Service mode puts the Enable check box at column 1, so the columns after it move up by one:
// Normal is 2 instead of 1 and AutoCal 6 instead of 5.
enum OptionColumn { Enable = 1, Normal, Stel = 4, AutoCal = 6, Channel };

constexpr char kCalibration[] = "cmdOption2";
constexpr char kDumpList[] = "cmdOptionDisp8";
constexpr char kZero[] = "cmdCal0";
constexpr char kSpan[] = "cmdCal1";
constexpr char kExit[] = "cmdCal2";

class ServiceModeTest : public SetPageTest {
protected:
    ServiceModeTest()
    {
        // Must come before the read, which fills the option grid: the base class has already built
        // the page by now, and the columns depend on this flag.
        run.gServiceMode = true;
        read();
    }

    Grid* calibration() { return control<Grid>(page, "vfgCal"); }

    void toggleSensor()
    {
        clickCell(options(), kChannelRow, Enable);
        QCoreApplication::processEvents();
    }

    // Changes what the device answers, then waits for the panel to fetch and show it, so true
    // proves that polling is running. The text must differ from the one already shown, or the wait
    // ends at once and proves nothing.
    [[nodiscard]] bool waitForReading(const QString& text)
    {
        device.reading = text;
        return rig.waitFor([&] { return calibration()->table().text(1, Reading) == text; });
    }
};

TEST_F(ServiceModeTest, TheOptionGridEditsTheSameSettingsOneColumnFurther)
{
    EXPECT_FALSE(openEditor(options(), kChannelRow, Stel));
    typeIntoCell(options(), kChannelRow, Normal, "6");
    typeIntoCell(options(), kChannelRow, AutoCal, "30");
    typeIntoCell(options(), kChannelRow, Channel, "2");

    EXPECT_EQ(options()->table().Rows(), 3);
    // Column 1 is the check box and has no text, the 3 is the alarm set by the fixture, and Stel
    // at column 4 shows dashes, in line with its editor not opening.
    EXPECT_THAT(options()->table().rowTexts(kChannelRow),
                ElementsAre("CH4", "", "6", "3", "-----", "-----", "30", "2"));
    EXPECT_EQ(instrument.Warning(0), 6);
    EXPECT_EQ(instrument.AutoCalib(0), 30);
}

TEST_F(ServiceModeTest, ASensorIsSwitchedOffAfterAQuestionAndOnWithAGas)
{
    // Declining keeps the sensor on; accepting the second time switches it off, which blanks its
    // limits and clears its Use mark in the calibration grid.
    dialogs.answers = {false, true};
    toggleSensor();
    EXPECT_TRUE(instrument.GasEnabled(0));
    toggleSensor();
    EXPECT_EQ(options()->table().text(kChannelRow, Normal), "-----");
    EXPECT_EQ(calibration()->table().cell(1, Use).checked, false);

    settings.gGasTable[1] = {.Enabled = true, .Name = "H2", .Unit = "ppm", .FullScale = 2000, .Warning = 4};
    // Closing the dialog with no gas picked leaves the sensor off. Only the second dialog, which
    // picks entry 1, switches it on with that entry's Warning of 4.
    whenModal([](QWidget* dialog) { click(control(*dialog, "cmdGasSel0")); });
    toggleSensor();
    EXPECT_EQ(options()->table().cell(kChannelRow, Enable).checked, false);

    whenModal([](QWidget* dialog) {
        click(control(*dialog, "optGasList1"));
        click(control(*dialog, "cmdGasSel0"));
    });
    toggleSensor();
    EXPECT_EQ(options()->table().text(kChannelRow, Normal), "4");
    EXPECT_EQ(calibration()->table().text(1, 0), "H2(2000ppm)");

    settings.gGasLocked[0] = true;
    toggleSensor();
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("This sensor is not removed."));
    EXPECT_TRUE(instrument.GasEnabled(0));
}

TEST_F(ServiceModeTest, ThePanelLocksTheMenuAndShowsReadingsWhileItIsOpen)
{
    // Spied from before the panel opens. The final check wants exactly one true and one false, so
    // unplugging with the panel open must not release the lock.
    const QSignalSpy locks(&page, &SetPage::menuLockChanged);
    press(kCalibration);
    EXPECT_FALSE(control(page, "cmdOption0")->isVisible());
    EXPECT_TRUE(waitForReading("12"));
    EXPECT_FALSE(openEditor(calibration(), 1, Reading));
    press(kDumpList);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("can not be performed")));

    rig.unplug();
    EXPECT_FALSE(control(page, kZero)->isEnabled());
    EXPECT_EQ(calibration()->table().Rows(), 3);
    EXPECT_FALSE(openEditor(calibration(), 1, SpanGas));
    press(kExit);
    EXPECT_FALSE(rig.link.RunDensty());
    EXPECT_TRUE(control(page, "cmdOption0")->isVisible());
    EXPECT_THAT(locks, ElementsAre(QVariantList{true}, QVariantList{false}));
}

TEST_F(ServiceModeTest, TheSpanGasIsTheFactoryValueAndClearingItDeselectsTheChannel)
{
    press(kCalibration);
    typeIntoCell(calibration(), 1, SpanGas, "40");
    // The 101 is refused and the cell keeps 40. In service mode the value goes to the factory
    // setting, so the instrument's own auto cal stays at 50.
    typeIntoCell(calibration(), 1, SpanGas, "101");
    EXPECT_EQ(openEditor(calibration(), 1, SpanGas)->text(), "40");
    EXPECT_EQ(settings.gFactoryAutoCal[0], 40);
    EXPECT_EQ(instrument.AutoCalib(0), 50);

    run.gServiceMode = false;
    typeIntoCell(calibration(), 1, SpanGas, "");
    EXPECT_EQ(options()->table().text(kChannelRow, AutoCal), "-----");
    press(kSpan);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("No sensors selected.")));
    EXPECT_THAT(writes(), IsEmpty());
}

TEST_F(ServiceModeTest, ZeroAndSpanReportEachChannel)
{
    press(kCalibration);
    ASSERT_TRUE(waitForReading("7"));
    press(kZero);
    press(kSpan);
    // From here the device still accepts the commands but reports a bad result. The requests are
    // therefore the same as before, and only the message changes, naming the channel with its last
    // reading, 7.
    device.zeroResult = device.spanResult = "10000";
    press(kZero);
    press(kSpan);

    EXPECT_THAT(writes(), ElementsAre("SZ,W,1111", "S1,W,1", "SZ,W,1111", "S1,W,1"));
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("CH4  Adjustment Complete.\r\n", "CH4  Adjustment Complete.\r\n",
                                                    "CH4(7) Failed\r\n", "CH4(7) Failed\r\n"));
    EXPECT_TRUE(waitForReading("8"));
}

TEST_F(ServiceModeTest, ARefusedCalibrationIsRedAndASpanStillStoresTheLatestUnderTheInstrumentsOwnIds)
{
    // Leaves an unsent edit in the station box. The stored row must still carry STATION 001, the
    // id the instrument itself holds.
    QTest::keyClicks(box(1), "X");
    press(kCalibration);
    // Each injected fault is used up by one matching request, which is why the last span in this
    // test completes.
    rig.simulator.inject({Fault::Refuse, "SZ,W,"});
    rig.simulator.inject({Fault::Refuse, "S1,W,"});
    press(kZero);
    EXPECT_EQ(rowCount("cLatestHist"), 0);
    press(kSpan);

    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_THAT(rig.screenLines(LogColor::Red), ElementsAre("KT-410 Calibration Fail.", HasText("SZ,W,"),
                                                            "KT-410 Calibration Fail.", HasText("S1,W,")));
    EXPECT_EQ(rowCount("cLatestHist", "StationID = 'STATION 001' AND Gas1Before = 48"), 1);

    // With the database file gone the row can't be stored. That is told in a message of its own,
    // and the calibration still counts as complete.
    removeFile(services.database.path());
    press(kSpan);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("could not be stored"), HasText("Complete")));
}

TEST_F(ServiceModeTest, TheDumpListIsDownloadedAfterAQuestionAndItsFailureIsRed)
{
    dialogs.answers = {false};
    press(kDumpList);
    EXPECT_THAT(rig.screenLog, IsEmpty());

    rig.simulator.inject({Fault::Refuse, "EF,R,0001,"});
    confirm(kDumpList);
    EXPECT_THAT(rig.screenLines(LogColor::Red), Contains(HasText("EF,R,0001,")));

    confirm(kDumpList);
    EXPECT_THAT(readFile(path(kDumpListFileName)), HasText(device.dumpList.last()));
}

} // namespace
} // namespace kt410

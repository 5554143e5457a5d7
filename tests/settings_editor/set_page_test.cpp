/*
 * Checks the Set page in its normal mode: filling from a read, editing ids, limits and lists,
 * uploading, setting the clock, and what happens to edits when the instrument is swapped. Tests
 * prepare the simulated device, call read(), work the widgets and then compare the write requests
 * in order. An update sends its values first and "DW,W," last, and the device takes the values
 * over only with that last request.
 */
#include "link/upload_dialog.h"
#include "set_page_fixture.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace kt410 {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

enum Box { Serial, Station, User };
// Column numbers outside service mode, where Enable has no column before Normal.
enum Column { Gas, Normal, Differential, AutoCal = 5 };

constexpr char kUpdate[] = "cmdOption0";
constexpr char kSetClock[] = "cmdOption1";

// Selecting first makes the keys replace the old text. An empty text sends no keys and so leaves
// the box as it was.
void typeOver(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

QStringList shownTitles(const Table& table)
{
    // Row 1 holds the column titles. Hidden columns keep their index, so a test can go on using
    // the Column values whatever the unit type hides.
    QStringList titles;
    for (int col = 0; col < table.Cols(); ++col) {
        if (!table.ColHidden(col))
            titles += table.text(1, col);
    }
    return titles;
}

TEST_F(SetPageTest, FillingSelectsTheLastEqualEntryAndNeverChangesAnId)
{
    device.stationId = "not/listed";
    device.userId = "TWICE";
    // Entries 4 and 9 both equal the user id once the leading space is ignored, and the later one,
    // 9, is selected. The id written back stays "TWICE", without the space of the selected entry.
    device.userList[4] = "TWICE";
    device.userList[9] = " TWICE";
    read();

    EXPECT_EQ(control<QComboBox>(page, "cmbStation")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>(page, "cmbUser")->currentIndex(), 9);
    EXPECT_EQ(box(Station)->text(), "not/listed");
    confirm(kUpdate);
    // The unlisted id goes back exactly as read, slash and lower case included, although typing
    // would refuse the one and change the other.
    EXPECT_THAT(writes(), ElementsAre("XZ,W,****,TWICE", "XS,W,****,not/listed", "DW,W,"));
}

TEST_F(SetPageTest, UpdateWritesWhatWasTypedChosenAndEditedInTheDialog)
{
    read();
    whenModal([](QWidget* dialog) {
        // Row 6 of the dialog is entry 6 of the user combo box, but the instrument counts from 1,
        // so it is written as 0007.
        typeIntoCell(control<Grid>(*dialog, "vfgUser"), 6, 1, "NEW HIRE");
        click(control(*dialog, "cmdOK"));
    });
    press("cmdOptionDisp7");
    QTest::keyClick(control(page, "cmbStation"), Qt::Key_Down);
    typeOver(box(User), "lee");
    typeOver(box(Serial), "sn-7");
    typeIntoCell(options(), kChannelRow, Normal, "3.6");
    typeIntoCell(options(), kChannelRow, AutoCal, "");
    // This editor is left open on purpose: pressing the update button has to commit the 5 before
    // the values are collected, or "A2,W,5" would be absent.
    QTest::keyClicks(openEditor(options(), kChannelRow, Differential), "5");
    EXPECT_EQ(box(Station)->text(), "STATION 002");
    EXPECT_EQ(control<QComboBox>(page, "cmbUser")->itemText(6), "NEW HIRE");
    confirm(kUpdate);

    EXPECT_THAT(writes(), ElementsAre("XZ,W,****,LEE", "XS,W,****,STATION 002", "IN,W,SN-7", "A1,W,4", "A2,W,5",
                                      "SA,W,", "XZ,W,0007,NEW HIRE", "DW,W,"));
    EXPECT_THAT(options()->table().rowTexts(kChannelRow), ElementsAre("CH4", "4", "5", "-----", "-----", "-----", ""));
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("Upload Complete."));
    EXPECT_THAT(rig.screenLines(LogColor::Green), ElementsAre(HasText("Information Upload."), HasText("Complete.")));
    EXPECT_THAT(rig.serialLog(), HasText("Instrument Upload Start Sequence"));
}

TEST_F(SetPageTest, AutoCalReadsAsTheInstrumentHoldsItWithTheDecimalsOfItsStep)
{
    device.sensor = "0,100,0.5,1,CH4"; // the gas itself shows no decimals
    read();
    // The step is 0.5, and 2.4 / 0.5 = 4.8 rounds to 5 steps, so 2.5 is stored, shown and sent.
    // The redraw and the second read must not lose the decimal.
    typeIntoCell(options(), kChannelRow, AutoCal, "2.4");
    EXPECT_EQ(options()->table().text(kChannelRow, AutoCal), "2.5");
    confirm(kUpdate);
    EXPECT_THAT(writes(), Contains("SA,W,2.5"));

    page.DispOption();
    EXPECT_EQ(options()->table().text(kChannelRow, AutoCal), "2.5");
    read();
    EXPECT_EQ(options()->table().text(kChannelRow, AutoCal), "2.5");
}

TEST_F(SetPageTest, TypedAndPastedIdsObeyTheSameRules)
{
    device.stationId = "A/B";
    read();
    // Typed characters are judged one by one: the slash and underscore are dropped, c becomes C
    // and the star stays. A paste is taken whole or not at all, so "x,y" and the twelve characters
    // leave nothing behind, while " ok" is added as " OK".
    QTest::keyClicks(box(Station), "/_c*");
    pasteInto(box(Station), "x,y");
    pasteInto(box(Station), "twelve chars");
    pasteInto(box(Station), " ok");
    EXPECT_EQ(instrument.StationID(), "A/BC* OK");

    typeOver(box(Serial), QString(25, u'9'));
    typeOver(box(User), QString(25, u'9'));
    EXPECT_EQ(instrument.SerialNo(), QString(20, u'9'));
    EXPECT_EQ(instrument.UserID(), QString(16, u'9'));
}

TEST_F(SetPageTest, NothingOfOneInstrumentCanBeWrittenIntoTheNext)
{
    read();
    typeOver(box(Station), "UNSENT");
    rig.unplug();
    EXPECT_FALSE(control(page, kSetClock)->isEnabled());
    device.serialNo = "SECOND";
    rig.replug();

    // The clock can be set on an instrument that has not been read, but an update needs a read
    // first, since otherwise there are no values of this instrument to send.
    EXPECT_TRUE(control(page, kSetClock)->isEnabled());
    EXPECT_FALSE(control(page, kUpdate)->isEnabled());
    EXPECT_EQ(box(Station)->text(), "");
    EXPECT_EQ(options()->table().text(kChannelRow, Normal), "-----");
    EXPECT_FALSE(openEditor(options(), kChannelRow, Normal));
    typeOver(box(Serial), "X");
    EXPECT_FALSE(instrument.Change_SerialNo);

    read();
    EXPECT_EQ(box(Serial)->text(), "SECOND");
    confirm(kUpdate);
    EXPECT_EQ(device.stationId, "STATION 001");
}

TEST_F(SetPageTest, ListEditsMadeForOneInstrumentDoNotGoIntoTheNext)
{
    read();
    const auto editUserList = [this](bool swap) {
        // Swapping inside the dialog makes OK arrive for another connection than the one it was
        // opened on. Even a read of the new one before OK does not make the edits valid.
        whenModal([this, swap](QWidget* dialog) {
            typeIntoCell(control<Grid>(*dialog, "vfgUser"), 2, 1, "MEANT FOR A");
            if (swap) {
                rig.unplug();
                rig.replug();
                read();
            }
            click(control(*dialog, "cmdOK"));
        });
        press("cmdOptionDisp7");
    };
    editUserList(true);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("The edits were not kept.")));
    EXPECT_NE(instrument.UserList(2), "MEANT FOR A");
    EXPECT_FALSE(instrument.Change_UserList.any());

    editUserList(false);
    EXPECT_EQ(instrument.UserList(2), "MEANT FOR A");
    EXPECT_EQ(instrument.Change_UserList.count(), 1);
}

TEST_F(SetPageTest, AnInstrumentSwappedDuringTheQuestionIsNotWrittenTo)
{
    read();
    // Runs while the question is open, so the yes that follows was meant for the connection that
    // is now gone.
    dialogs.whileAsking = [this] {
        rig.unplug();
        rig.replug();
    };
    confirm(kUpdate);

    EXPECT_THAT(writes(), IsEmpty());
    EXPECT_THAT(rig.screenLines(LogColor::Red), Contains(HasText("Upload Failed")));
}

TEST_F(SetPageTest, ATransferHoldsTheBusyStateAndLocksThePage)
{
    read();
    int looks = 0;
    rig.simulator.onRequest = [&](const QString&) {
        ++looks;
        EXPECT_TRUE(rig.session.isBusy());
        EXPECT_EQ(page.findChild<frmUpload*>()->lblUpload->text(), "Now Uploading");
        for (const char* name : {kUpdate, kSetClock, "txtOption0", "vfgOption", "cmdOptionDisp7"})
            EXPECT_FALSE(control(page, name)->isEnabled()) << name;
    };
    confirm(kUpdate);
    confirm(kSetClock);

    // An update without edits sends three requests, user id, station id and "DW,W,", and setting
    // the clock sends one. The count also proves that the checks in the callback ran.
    EXPECT_EQ(looks, 4);
    EXPECT_FALSE(rig.session.isBusy());
    EXPECT_TRUE(control(page, kUpdate)->isEnabled());
}

TEST_F(SetPageTest, AFailedUpdateIsRedAndCanBeRepeated)
{
    read();
    typeIntoCell(options(), kChannelRow, Normal, "6");
    // Refusing the closing request leaves the device at its old 2 although the new limit was
    // already sent. The edit stays pending, so repeating the update brings the 6 across.
    rig.simulator.inject({Fault::Refuse, "DW,W,"});
    confirm(kUpdate);

    EXPECT_EQ(device.warning, "2");
    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_THAT(rig.screenLines(LogColor::Green), Not(Contains(HasText("Complete"))));
    EXPECT_THAT(rig.screenLines(LogColor::Red), ElementsAre(HasText("Upload Failed"), HasText("DW,W,")));

    confirm(kUpdate);
    EXPECT_EQ(device.warning, "6");

    // With nothing left to write, that is neither a success nor a failure.
    rig.screenLog.clear();
    confirm(kUpdate);
    EXPECT_EQ(rig.screenLog.size(), 1);
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(SetPageTest, UpdateSendsNothingWhenRefusedOrDeclined)
{
    read();
    dialogs.answers = {false};
    press(kUpdate);

    // The only queued answer is used up by now, so this press must stop at the blank limit before
    // any question is asked.
    typeIntoCell(options(), kChannelRow, Normal, "");
    press(kUpdate);
    EXPECT_EQ(openEditor(options(), kChannelRow, Normal)->text(), "-----");

    page.DispOption();
    rig.session.editInstrument([](clsInstrument& edited) { edited.setGasEnabled(0, false); });
    press(kUpdate);
    // These values are set past the grid, whose cells would not take them, to reach the check made
    // by the update itself.
    rig.session.editInstrument([](clsInstrument& edited) {
        edited.setGasName(0, "O2");
        edited.setAutoCalib(0, 101);
    });
    press(kUpdate);

    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("No available sensor.", "Improper Auto Cal."));
    EXPECT_THAT(writes(), IsEmpty());
    EXPECT_THAT(rig.screenLog, IsEmpty());
}

TEST_F(SetPageTest, TheInstrumentClockFollowsThePcOnlyOnceItHasBeenSet)
{
    // 1098 days, a little over three years, so the shown year must differ from the PC's. The
    // expected year is computed from the rig's clock, as near the end of a year it can be four
    // ahead.
    constexpr qint64 kYears = 3 * 366 * DateTime::kSecondsPerDay;
    // Redraws first, because the labels show the time of their last filling.
    const auto clocksAgree = [&] {
        page.DispOption();
        return control<QLabel>(page, "lblOption5")->text() == control<QLabel>(page, "lblOption6")->text();
    };
    device.clockOffset = kYears;
    read();
    EXPECT_THAT(control<QLabel>(page, "lblOption6")->text(),
                HasText(QString::number(rig.clock.now().addSecs(kYears).date().year())));

    rig.simulator.inject({Fault::Refuse, "HC,W,"});
    confirm(kSetClock);
    EXPECT_FALSE(clocksAgree());
    EXPECT_THAT(rig.screenLines(LogColor::Red), Contains(HasText("Upload Failed")));

    confirm(kSetClock);
    EXPECT_TRUE(clocksAgree());
    EXPECT_LT(std::abs(device.clockOffset), 600);

    rig.unplug();
    EXPECT_EQ(control<QLabel>(page, "lblOption6")->text(), "");
}

TEST_F(SetPageTest, TheGridFollowsTheUnitType)
{
    read();
    EXPECT_THAT(shownTitles(options()->table()), ElementsAre("Gas", "Normal", "Differential", "Auto Cal. CH4"));
    EXPECT_FALSE(openEditor(options(), kChannelRow, Gas));

    device.unit = "3,0,D0001";
    device.sensor = "4,5000,10,0, H2 ";
    read();
    EXPECT_THAT(shownTitles(options()->table()), ElementsAre("Gas", "Normal", "Auto Cal. H2(ppm)"));
}

TEST_F(SetPageTest, RedMarksFollowTheStoredValuesAfterEveryEdit)
{
    device.warning = "5";
    read();
    const auto colorOf = [&](int col) { return options()->table().cell(kChannelRow, col).back; };
    typeIntoCell(options(), kChannelRow, Differential, "1");
    EXPECT_EQ(colorOf(Normal), kRed);
    EXPECT_FALSE(colorOf(Differential).isValid());

    // The 3 is refused, so 5 stays stored. The 4 is accepted, and the mark goes away with it.
    typeIntoCell(options(), kChannelRow, Normal, "3");
    EXPECT_EQ(instrument.Warning(0), 5);
    typeIntoCell(options(), kChannelRow, Normal, "4");
    EXPECT_FALSE(colorOf(Normal).isValid());
}

TEST_F(SetPageTest, ALockedSensorIsSwitchedOnAfterTheRead)
{
    settings.gGasLocked[0] = true;
    device.gas = "0,%LEL,100,1,0,CH4";
    read();
    EXPECT_TRUE(instrument.GasEnabled(0));
}

TEST_F(SetPageTest, TheFontAndTheTraceColorGoIntoTheSettings)
{
    // An empty entry stands for a cancelled dialog: the second press must leave the font from the
    // first in place.
    dialogs.fonts = {toFont({.Name = "Serif", .Size = 9.75, .Bold = true}), std::nullopt};
    press("cmdOptionDisp0");
    press("cmdOptionDisp0");
    EXPECT_EQ(control<QPushButton>(page, "cmdOptionDisp0")->text(), "Serif(9.75)");
    EXPECT_TRUE(settings.gFont.Bold);

    const QSignalSpy colors(&page, &SetPage::traceColorChanged);
    dialogs.colors = {QColor(Qt::blue), std::nullopt, QColor(Qt::cyan)};
    for (const char* hidden : {"cmdOptionDisp1", "cmdOptionDisp1", "cmdOptionDisp6"})
        control<QPushButton>(page, hidden)->click();
    EXPECT_EQ(settings.gTraceColors[0], Qt::blue);
    EXPECT_THAT(colors, ElementsAre(QVariantList{0, QColor(Qt::blue)}, QVariantList{5, QColor(Qt::cyan)}));
}

TEST_F(SetPageTest, FitsInBothLanguagesWithOrWithoutServiceMode)
{
    read();
    for (const QString locale : {"en_US", "ja_JP"}) {
        // Must be in place before the page is built, so that its texts are made in this language.
        const ScopedLocale language(locale);
        SetPage shown(context, rig.session);
        CopyFont(&shown, settings.gFont);
        shown.resize(kSmallestPage);
        shown.show();
        const auto check = [&](const char* name, bool service) {
            run.gServiceMode = service;
            shown.DispOption();
            EXPECT_THAT(layoutProblems(&shown), IsEmpty()) << name;
            EXPECT_THAT(cutColumns(control<Grid>(shown, "vfgOption")), IsEmpty()) << name;
            EXPECT_EQ(control(shown, "cmdOptionDisp8")->isVisible(), service);
            screenshot(&shown, name + locale);
        };
        check("set_", false);
        EXPECT_FALSE(control(shown, "cmdOption2")->isVisible());
        check("set_service_", true);
        click(control(shown, "cmdOption2"));
        check("set_calibration_", true);
    }
}

} // namespace
} // namespace kt410

/*
 * Checks how stored logs become the rows of a time line, first on the Timeline object and then
 * through the page that shows and exports it. The first fixture writes log heads and their items
 * into a scratch database, tied together by a running number, so a log has to be started before
 * its items are added. The page fixture builds on it: a test stores its logs, opens the page, then
 * works its controls and compares the grid, the exported text and the recorded messages. The last
 * tests remove, replace or overwrite the database while the page is showing it.
 */
#include "history_views/timeline.h"

#include "foundation/log_kind.h"
#include "history_views/timeline_page.h"
#include "platform/files.h"
#include "sample_data/sample_folder.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QTest>

#include <cstdio>

namespace kt410 {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;

// The title row as the export writes it, line end included. An export without any logs must equal
// exactly this, and half its length serves as a file size limit that even the titles exceed.
const QByteArray kTitleLine =
    "No,Date Time,Power Event,Trouble Event,Interval Trend,Alarm Event,Alarm Trend,Calibration,Bump Test,"
    "Setting Event\r\n";

// Seconds past 59 run on into the following minutes, so at(2000) is 14:40:20 on the same day.
DateTime at(int second)
{
    return dateOf("2024-03-05 14:07:00").addSecs(second);
}

class TimelineTest : public testing::Test, public Workspace {
protected:
    /// Starts a log; the items that follow are its own.
    void log(LogKind kind, SqlFields fields = {}, const QString& serialNo = "O'NEIL")
    {
        // Incremented before use, so the first log gets number 1 and mSeqNo keeps the number of
        // the log started last, which item() then writes as RelNo.
        fields.insert(fields.end(), {{"SeqNo", ++mSeqNo}, {"SerialNo", serialNo}, {"Types", kind}});
        db.insert("Log_head", fields);
    }

    void item(const QString& table, SqlFields fields)
    {
        // Ties the item to the log started last. Before any log() this would be 0, a number that
        // no log has.
        fields.emplace_back("RelNo", mSeqNo);
        db.insert(table, fields);
    }

    void power(int second, bool on) { item("Power_Event", {{"Dates", at(second)}, {"Power_Type", on}}); }

    void event(const QString& table, int second, int gasNo, const SqlValue& gas, int code)
    {
        item(table, {{"Dates", at(second)}, {"GasNo", gasNo}, {"GasName", gas}, {"Alarm_Type", code}});
    }

    // Stores the logs mostly from late to early, so the order of the rows has to come from their
    // dates. O'NEIL gets eleven rows, seconds 0 to 10, which makes 12 with the titles; Z2 gets
    // one, which makes 2. Tests compare against these counts, so an item added here changes them.
    void storeEveryKind()
    {
        log(LogKind::BumpTest);
        item("Bump", {{"Dates", at(9)}, {"Gas1Name", "CH4"}, {"Gas1Before", -101}});
        log(LogKind::CalibrationHistory);
        // A reading of 0 still counts: CH4 is listed, as is CO in the sixth place. O2 has a name
        // but no reading and is left out, which gives "CH4(%LEL);CO(ppm)".
        item("cHistory", {{"Dates", at(8)},
                          {"Gas1Name", "CH4"},
                          {"Gas1Unit", "%LEL"},
                          {"Gas1Before", 0},
                          {"Gas2Name", "O2"},
                          {"Gas6Name", "CO"},
                          {"Gas6Unit", "ppm"},
                          {"Gas6Before", 48}});
        log(LogKind::AlarmTrend, {{"Dates", at(7)}});
        log(LogKind::AlarmEvents);
        // The comma and the quotes in the name make the export quote the field and double the
        // inner quotes.
        event("Alarm_Event", 6, 15, "1,3-\"B\"", -104);
        log(LogKind::IntervalTrend, {{"Dates", at(4)}, {"Last", at(5)}});
        log(LogKind::TroubleEvents);
        // Without a gas name the text keeps the space that would follow it: " Fail(Sens.)".
        event("Trouble_Event", 3, 0, SqlValue(), -132);
        // Gives "Body Fail(PUMP)", without the CH4. The alarm event above has the same gas number,
        // 15, and still shows its gas name.
        event("Trouble_Event", 2, 15, "CH4", -159);
        log(LogKind::SettingChanges);
        // The two dates differ to show which one counts: the row is expected at second 1, from
        // ChangeDate, not at 59.
        item("Setting_Event", {{"ChangeDate", at(1)}, {"Dates", at(59)}});
        log(LogKind::PowerEvents);
        power(10, false);
        power(0, true);
        // Adds no row: the time line of O'NEIL ends with the power event of second 10.
        log(LogKind::SnapShot, {{"Dates", at(11)}});
        log(LogKind::PowerEvents, {}, "Z2");
        power(12, true);
    }

    /// The text of each row, whichever column it is in.
    QStringList texts()
    {
        // Built anew on each call, so it holds whatever has been stored up to then.
        const Timeline timeline(db, "O'NEIL");
        QStringList all;
        // Row 0 holds the titles. Cutting off the number and time columns and joining the rest
        // leaves the one event text of the row.
        for (int row = 1; row < timeline.Rows(); ++row)
            all += timeline.rowTexts(row).mid(Timeline::PowerEvent).join("");
        return all;
    }

    Database db = database();

private:
    int mSeqNo = 0;
};

TEST_F(TimelineTest, ColoursEventsByTheirCodeAndPowerOnAcrossTheRow)
{
    storeEveryKind();
    const Timeline timeline(db, "O'NEIL");
    QStringList colored;
    for (int row = 0; row < timeline.Rows(); ++row) {
        for (int col = 0; col < timeline.Cols(); ++col) {
            const QColor back = timeline.cell(row, col).back;
            // Row 1 is the power-on of second 0, green in every column but the first. Its first
            // cell falls through to the next branch, so a colour there would turn up in the list,
            // as would one on a title.
            if (row == 1 && col > 0)
                EXPECT_EQ(back, QColor(0, 255, 0));
            else if (back.isValid())
                colored += timeline.text(row, col) + back.name();
        }
    }
    // The sensor failure is grey and the alarm red. "Body Fail(PUMP)" and "OFF" are missing here
    // because they have no colour.
    EXPECT_THAT(colored, ElementsAre(" Fail(Sens.)#808080", "1,3-\"B\" ALARM#ff0000"));
}

TEST_F(TimelineTest, WordsAnIntervalEventByItsGasesOrByTheBodyAlone)
{
    // Case 1 leaves out O2, whose code is -101. In case 2 both gases are worded, and the colour is
    // that of the warning, not the red of the alarm. In case 3 the code -152 replaces the texts of
    // all gases, and in case 4 -182 leaves neither text nor colour. In case 5 the gas with a blank
    // name and the one without a name are skipped, CO has no unit and so shows empty brackets, and
    // the alarm of the sixth gas is not worded.
    const struct {
        SqlFields codes;
        QString text;
        QColor color;
    } cases[] = {
        {{{"Gas1Event", -104}, {"Gas2Event", -101}}, "CH4(%LEL) ALARM", {255, 0, 0}},
        {{{"Gas1Event", -104}, {"Gas2Event", -103}}, "CH4(%LEL) ALARM;O2(%) WARNING", {255, 128, 0}},
        {{{"Gas1Event", -104}, {"Gas2Event", -152}, {"Gas5Event", -103}}, "Fail(FLOW)", {128, 128, 128}},
        {{{"Gas1Event", -104}, {"Gas2Event", -182}}, "", {}},
        {{{"Gas3Event", -109}, {"Gas4Event", -104}, {"Gas5Event", -173}, {"Gas6Event", -104}}, "CO() LEL", {}},
    };
    // The names and units stand in the log head, while the events carry just the codes. With
    // kNoDate as its last date the log gets no "End" row.
    log(LogKind::IntervalTrend, {{"Dates", at(0)},
                                 {"Last", kNoDate},
                                 {"Gas1Name", "CH4"},
                                 {"Gas1Unit", "%LEL"},
                                 {"Gas2Name", "O2"},
                                 {"Gas2Unit", "%"},
                                 {"Gas3Name", "  "},
                                 {"Gas5Name", "CO"},
                                 {"Gas6Name", "H2S"}});
    int row = 1;
    for (auto [codes, text, color] : cases) {
        // The first event goes to second 2 and row 2, behind the titles and the start. Events of
        // earlier cases stay stored, and each new one is later than those, so it is the last row.
        codes.emplace_back("Datetimes", at(++row));
        item("Interval_Event", codes);
        const Timeline timeline(db, "O'NEIL");
        // Stops the test here if the row is missing, as the checks below read its cells.
        ASSERT_EQ(timeline.Rows(), row + 1) << "a start, the events and no end";
        EXPECT_EQ(timeline.text(row, Timeline::IntervalTrend), text);
        EXPECT_EQ(timeline.cell(row, Timeline::IntervalTrend).back, color) << row;
    }
}

TEST_F(TimelineTest, OrdersTheRowsOfOneSecond)
{
    // Everything falls on second 0, so the dates cannot decide. The interval log comes first
    // though it is stored last, with its event between start and end. "OFF" precedes "ON" against
    // the order of storing, while the two troubles keep theirs: by name CH4 would come before O2.
    log(LogKind::AlarmTrend, {{"Dates", at(0)}});
    log(LogKind::PowerEvents);
    power(0, true);
    power(0, false);
    log(LogKind::TroubleEvents);
    event("Trouble_Event", 0, 0, "O2", -131);
    event("Trouble_Event", 0, 0, "CH4", -131);
    log(LogKind::IntervalTrend, {{"Dates", at(0)}, {"Last", at(0)}, {"Gas1Name", "H2S"}});
    item("Interval_Event", {{"Datetimes", at(0)}, {"Gas1Event", -102}});

    EXPECT_THAT(texts(),
                ElementsAre("Start", "H2S() NORMAL", "End", "O2 Fail(Span)", "CH4 Fail(Span)", "Trend", "OFF", "ON"));
}

TEST_F(TimelineTest, JoinsTheLogsOfEveryUserWithoutRepeatingEvents)
{
    log(LogKind::PowerEvents, {{"UserID", "JOHN"}});
    power(0, true);
    power(1, false);
    // The power-on of second 0 stands in both logs and gives one row. The two power-offs of second
    // 2 stand in the same log and both stay.
    log(LogKind::PowerEvents, {{"UserID", "MARY"}});
    power(0, true);
    power(1, true);
    power(2, false);
    power(2, false);
    log(LogKind::TroubleEvents);
    // Same second, gas and code as the alarm event below, but in another table, so both rows are
    // kept.
    event("Trouble_Event", 3, 0, "CH4", -107);
    log(LogKind::AlarmEvents);
    event("Alarm_Event", 3, 0, "CH4", -107);

    EXPECT_THAT(texts(), ElementsAre("ON", "OFF", "ON", "OFF", "OFF", "CH4 OVER", "CH4 OVER"));
}

class TimelinePageTest : public TimelineTest {
protected:
    // Logs must be stored before this, as it reads the list of serial numbers. Tests call it again
    // on the same page to have the list read anew.
    void open()
    {
        CopyFont(&page, settings.gFont);
        page.resize(kSmallestPage);
        page.LoadSerialCombo();
        page.show();
    }

    void exportTo(const QString& file)
    {
        // The answer to the file dialog has to be in place before the click that asks for it.
        dialogs.files = {FileChoice{file}};
        click(save);
    }

    QList<int> hiddenColumns() const
    {
        QList<int> hidden;
        for (int col = 0; col < Timeline::ColumnCount; ++col) {
            if (grid->isColumnHidden(col))
                hidden += col;
        }
        return hidden;
    }

    // Declared before the three pointers, because members are initialised in this order and the
    // pointers are looked up in the finished page. The page owns the widgets they point to.
    TimelinePage page{context};
    QComboBox* serials = page.findChild<QComboBox*>("cmbSerial");
    Grid* grid = page.findChild<Grid*>("vfgTimeSummary");
    QWidget* save = page.findChild<QWidget*>("cmdSave");
};

TEST_F(TimelinePageTest, ShowsAndExportsEveryKindOfTheFirstSerialNumber)
{
    storeEveryKind();
    open();
    EXPECT_THAT(layoutProblems(&page), IsEmpty());
    screenshot(&page, "timeline");
    // Hides the power column on the screen. The export below still contains "ON" and "OFF": it
    // writes every column, hidden or not.
    click(page.findChild<QWidget*>("chkItem1"));
    exportTo(path("out.csv"));

    EXPECT_EQ(readFile(path("out.csv")), kTitleLine + "1,3/5/2024 2:07:00 PM,ON,,,,,,,\r\n"
                                                      "2,3/5/2024 2:07:01 PM,,,,,,,,Change\r\n"
                                                      "3,3/5/2024 2:07:02 PM,,Body Fail(PUMP),,,,,,\r\n"
                                                      "4,3/5/2024 2:07:03 PM,, Fail(Sens.),,,,,,\r\n"
                                                      "5,3/5/2024 2:07:04 PM,,,Start,,,,,\r\n"
                                                      "6,3/5/2024 2:07:05 PM,,,End,,,,,\r\n"
                                                      "7,3/5/2024 2:07:06 PM,,,,\"1,3-\"\"B\"\" ALARM\",,,,\r\n"
                                                      "8,3/5/2024 2:07:07 PM,,,,,Trend,,,\r\n"
                                                      "9,3/5/2024 2:07:08 PM,,,,,,CH4(%LEL);CO(ppm),,\r\n"
                                                      "10,3/5/2024 2:07:09 PM,,,,,,,,\r\n"
                                                      "11,3/5/2024 2:07:10 PM,OFF,,,,,,,\r\n");

    exportTo(path("missing/out.csv"));
    {
        // The limit is smaller than the title line, so writing fails part way. It ends with this
        // block, before anything else is written.
        const ScopedFileSizeLimit fullDisk(kTitleLine.size() / 2);
        exportTo(path("out.csv"));
    }
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("missing/out.csv"), HasText("out.csv")));
    // The export that failed has left the complete one from before in place.
    EXPECT_TRUE(readFile(path("out.csv")).endsWith("11,3/5/2024 2:07:10 PM,OFF,,,,,,,\r\n"));
    EXPECT_EQ(dialogs.fileRequests.back().proposedPath, path("Time.csv"));
    EXPECT_TRUE(dialogs.fileRequests.back().confirmOverwrite);
}

TEST_F(TimelinePageTest, ShowsTheSampleDataInBothLanguages)
{
    sample::writeSampleData(run, services);
    for (const QString locale : {"en_US", "ja_JP"}) {
        // Set before the page is opened, so that its texts are made in this language; the former
        // locale returns at the end of each round.
        const ScopedLocale language(locale);
        open();
        EXPECT_EQ(serials->currentText(), "410A0001");
        EXPECT_GT(grid->table().Rows(), 20);
        EXPECT_THAT(layoutProblems(&page), IsEmpty()) << locale.toStdString();
        screenshot(&page, "timeline_" + locale);
    }
}

TEST_F(TimelinePageTest, EachBoxHidesItsColumnWhicheverSerialNumberIsChosen)
{
    storeEveryKind();
    open();
    // Indexed by the number in the box's name. Box 0 belongs to the last column, the setting
    // events, and boxes 1 to 7 to columns 2 to 8.
    const int columnOfBox[] = {9, 2, 3, 4, 5, 6, 7, 8};
    for (int index = 0; index < 8; ++index) {
        QWidget* box = page.findChild<QWidget*>("chkItem" + QString::number(index));
        click(box);
        // Even rounds move down to Z2 with 2 rows, odd ones back up to O'NEIL with 12. The column
        // must stay hidden although the grid is filled again.
        QTest::keyClick(serials, index % 2 == 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(grid->table().Rows(), index % 2 == 0 ? 2 : 12);
        EXPECT_THAT(hiddenColumns(), ElementsAre(columnOfBox[index]));
        // Shows the column again, so the next round finds no other column hidden.
        click(box);
        EXPECT_GT(grid->ColWidth(columnOfBox[index]), 0);
    }
}

TEST_F(TimelinePageTest, FitsAColumnToATextFarDown)
{
    const QString gas(20, u'W');
    // Puts some 1500 inserts into one transaction. It is committed before the page opens, since
    // other connections do not see rows that are not committed.
    Transaction transaction(db);
    log(LogKind::PowerEvents);
    for (int second = 0; second < 1500; ++second)
        power(second, false);
    log(LogKind::AlarmEvents);
    // Lands in row 1501, behind all the power events, so a width measured from the first rows
    // alone would be too small.
    event("Alarm_Event", 2000, 0, gas, -104);
    transaction.commit();

    open();
    EXPECT_GT(grid->columnWidth(Timeline::AlarmEvent), grid->fontMetrics().horizontalAdvance(gas));
}

TEST_F(TimelinePageTest, WithoutLogsOnlyTheTitlesAreLeft)
{
    storeEveryKind();
    // Fills the page first, so that the second opening has something to clear.
    open();
    // Through the program's own connection, as its deletions go: another's change would count as the file replaced.
    services.database.connection()->execute("DELETE FROM Log_head");
    open();
    EXPECT_EQ(serials->count(), 0);
    exportTo(path("out.csv"));
    EXPECT_EQ(readFile(path("out.csv")), kTitleLine);
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

// A file taken away is told once, as gone; while none is there the page shows nothing, leaves nothing to export and
// says nothing more; the file put back is read as a changed file.
TEST_F(TimelinePageTest, ARemovalIsToldOnceAndTheFilePutBackIsReadAsAChangedFile)
{
    storeEveryKind();
    open();
    // Moved rather than deleted, so that the same file can be put back below.
    renameFile(services.database.path(), path("away"));
    QTest::keyClick(serials, Qt::Key_Down);
    EXPECT_THAT(dialogs.messageTexts(),
                ElementsAre(AllOf(HasText("is no longer there"), HasText(services.database.path()))));
    // Only the title row is left.
    EXPECT_EQ(grid->table().Rows(), 1);
    EXPECT_FALSE(save->isEnabled());
    open();
    // Lets a message that is still waiting in the event loop come out before they are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages.size(), 1u);

    dialogs.messages.clear();
    renameFile(path("away"), services.database.path());
    open();
    EXPECT_EQ(grid->table().Rows(), 12);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("The list was read again from the new file.")));
}

// A serial number listed from one file is never looked up in another put in its place: the list is read again from
// the new file, and what is shown and exported is all of that file.
TEST_F(TimelinePageTest, AReplacedFileGetsItsOwnListOfSerialNumbers)
{
    storeEveryKind();
    const QString backupPath = path("backup.mdb");
    ASSERT_TRUE(QFile::copy(services.database.path(), backupPath));
    Database backup = openLogDatabase(backupPath);
    // Makes the two files distinguishable: Z2 exists only in the old one, S7 only in the new one,
    // and the new one has no power-off left.
    backup.execute("UPDATE Log_head SET SerialNo = 'S7' WHERE SerialNo = 'Z2'");
    backup.execute("DELETE FROM Power_Event WHERE Power_Type = 0");
    open();
    ASSERT_EQ(serials->count(), 2);

    // std::rename replaces an existing target on POSIX systems, which QFile::rename refuses to do.
    // The open backup connection follows its file to the new name.
    ASSERT_EQ(std::rename(QFile::encodeName(backupPath), QFile::encodeName(services.database.path())), 0);
    // Chooses Z2, which the new file does not contain.
    QTest::keyClick(serials, Qt::Key_Down);
    const QStringList listed = loggedSerialNumbers(backup);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QStringList shown;
            for (int index = 0; index < serials->count(); ++index)
                shown += serials->itemText(index);
            return shown == listed;
        },
        kPatienceMs));
    EXPECT_THAT(
        dialogs.messageTexts(),
        ElementsAre(
            "The log database " + services.database.path() +
            " was changed by another program while this one ran, so the time line of the serial number chosen was "
            "not shown: it was one of the file before. The list was read again from the new file."));
    dialogs.messages.clear();
    exportTo(path("out.csv"));
    const QString exported = QString::fromUtf8(readFile(path("out.csv")));
    EXPECT_EQ(exported, Timeline(backup, serials->currentText()).csvText());
    // An "OFF" could only come from the old file.
    EXPECT_THAT(exported, testing::Not(HasText("OFF")));
}

// Under a window that is not its own, such as the box that told the change before, the page says nothing of the next
// change and keeps its list; as soon as the window closes it lists the serial numbers again and says it once. Export
// then writes the new file's time line.
TEST_F(TimelinePageTest, AChangeWhileAnotherWindowIsOverThePageIsToldAsSoonAsTheWindowCloses)
{
    storeEveryKind();
    open();
    ASSERT_EQ(serials->count(), 2);
    const QString copy = path("copy.mdb");
    const QString exported = path("out.csv");
    // The second round shows that having told one change does not silence the next.
    for (int change = 0; change < 2; ++change) {
        SCOPED_TRACE(change);
        dialogs.messages.clear();
        ASSERT_TRUE(QFile::copy(services.database.path(), copy));
        // Takes away one more power event in each round, so the time line expected differs each
        // time. The temporary connection is closed at the end of the statement, before the copy is
        // used.
        openLogDatabase(copy).execute("DELETE FROM Power_Event WHERE rowid = (SELECT MIN(rowid) FROM Power_Event)");
        QDialog over(&page);
        // Has to be arranged before exec(), which does not return until the window closes.
        whenModal([&](QWidget*) {
            // Read before the overwriting, so the wait below ends once the change has been
            // noticed. Without that wait the silence checked next would prove nothing.
            const quint64 before = services.database.generation();
            writeOverInPlace(services.database.path(), copy);
            EXPECT_TRUE(QTest::qWaitFor([&] { return services.database.generation() != before; }, kPatienceMs));
            QCoreApplication::processEvents();
            EXPECT_THAT(dialogs.messageTexts(), testing::IsEmpty());
            EXPECT_EQ(serials->count(), 2);
            over.reject();
        });
        over.exec();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
        QCoreApplication::processEvents();
        EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("The list was read again from the new file.")));
        // QFile::copy does not overwrite, so a copy left behind would fail the next round.
        removeFile(copy);
        exportTo(exported);
        Database now = services.database.freshConnection();
        EXPECT_EQ(QString::fromUtf8(readFile(exported)), Timeline(now, serials->currentText()).csvText());
        EXPECT_EQ(dialogs.messages.size(), 1u);
        // Otherwise the next round could read the export of this one.
        removeFile(exported);
    }
}

} // namespace
} // namespace kt410

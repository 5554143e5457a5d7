/*
 * Stores sample logs through a writer, loads them back and compares the table and summary made
 * from them with the expected texts, colours and pictures. build() does the loading and replaces
 * the fixture's table and summary, so checks after it see the latest log and options. Row 0 of a
 * table holds the titles and columnTexts() leaves it out: its first element belongs to row 1. Rows
 * that a test changes with SQL must be changed before build(), because the table is made from what
 * was loaded then.
 */
#include "browse_fixture.h"

namespace kt410 {
namespace {

using testing::ElementsAre;
using namespace GasValueCode;

constexpr int kFirstGasCol = 2;
constexpr int kPeriodRow = 2;
constexpr int kCountRow = 6;
// The table shows this event as Fail(ALK.), and it ends the table when endsAtFatalFailure is set.
// SensorFailure, shown as Fail(Sen.), does not.
constexpr int kBatteryFailure = -150;

struct Tables : StoredLogs {
    // The summary is made from the finished table as well as the loaded log, so the table has to
    // come first. The returned reference is good until the next build(), which gives up the
    // fixture's hold on the old table.
    const Table& build(const LogRef& log, const TableOptions& options = {})
    {
        const BrowseDatasType loaded = BrowseDatasType::load(run, services, connection(), log).value();
        table = browseTable(connection(), loaded, options);
        summary = browseSummary(loaded, *table, kBrowseSummary);
        return *table;
    }

    std::shared_ptr<const Table> table;
    CellTable summary;
};

TEST_F(Tables, IntervalTrendMergesEventsAndFollowsTheUnit)
{
    const LogRef log = mixedTrend();
    build(log);
    EXPECT_THAT(table->rowTexts(0), ElementsAre("No", "Date/Time", "CH4(100.0%LEL)", kNoGasTitle, kNoGasTitle,
                                                kNoGasTitle, kNoGasTitle, kNoGasTitle));
    // The column mixes readings and events in time order, and the unit after a reading changes
    // along the way from %LEL to ppm and vol%. Five of the eight rows are readings, counting OVER
    // and the dashes.
    EXPECT_THAT(columnTexts(*table, kFirstGasCol), ElementsAre("1.5 %LEL", "12.0 %LEL", "WARNING", "S ID Change:DOCK-2",
                                                               "OVER", "-----", "2.5 ppm", "3.0 vol%"));
    EXPECT_THAT(table->rowTexts(2),
                ElementsAre("2", "3/5/2024 8:00:10 AM", "12.0 %LEL", "-----", "-----", "-----", "-----", "-----"));
    // An event has its text in the first gas column and leaves the rest empty, whereas a reading
    // fills the columns of absent gases with dashes. Both rows here have the same time, and the
    // reading comes first.
    EXPECT_THAT(table->rowTexts(3), ElementsAre("3", "3/5/2024 8:00:10 AM", "WARNING", "", "", "", "", ""));
    EXPECT_EQ(table->cell(3, kFirstGasCol).back, QColor(255, 128, 0));
    EXPECT_EQ(table->cell(3, kFirstGasCol).alignment, Qt::AlignLeft);
    // Rows 4 and 5, the ID change and the OVER reading, stay uncoloured; of the three rows
    // checked, the warning alone has a background.
    EXPECT_FALSE(table->cell(4, kFirstGasCol).back.isValid());
    EXPECT_FALSE(table->cell(5, kFirstGasCol).back.isValid());
    EXPECT_EQ(summary.text(kCountRow, 1), "8");

    build(log, {.eventOnly = true, .listsUnitEvents = true});
    EXPECT_THAT(columnTexts(*table, kFirstGasCol), ElementsAre("WARNING", "S ID Change:DOCK-2", "ppm", "vol"));
    EXPECT_THAT(columnTexts(*table, 0), ElementsAre("1", "2", "3", "4"));
    // The count is not that of the listed rows, which are four. It is the eight from before plus
    // the two unit events that listsUnitEvents adds.
    EXPECT_EQ(summary.text(kCountRow, 1), "10");
}

TEST_F(Tables, AnImplausibleDateEndsTheTableWithoutEmptyRows)
{
    // Readings are ten seconds apart, so the second falls on midnight of 1/1/2099 and is still
    // shown. The third and fourth come after it and get no row, not even an empty one. The summary
    // ends at the second reading and writes midnight as a bare date.
    build(writer.intervalTrend({.Dates = at(2098, 12, 31, 23, 59, 50), .values = {1, 2, 3, 4}}));
    EXPECT_THAT(columnTexts(*table, kFirstGasCol), ElementsAre("1 %LEL", "2 %LEL"));
    EXPECT_EQ(summary.text(kPeriodRow, 1), "12/31/2098 11:59:50 PM to 1/1/2099");
}

TEST_F(Tables, AFatalFailureEndsTheTableOnlyWhereThatIsAskedFor)
{
    const LogRef log = writer.intervalTrend(
        {.values = {1, 2, 3},
         .events = {eventAt(start.addSecs(-1), SensorFailure), eventAt(start.addSecs(10), kBatteryFailure),
                    eventAt(start.addSecs(10), Normal)}});
    // Without the option nothing is cut off: one title row, three readings and three events make
    // seven.
    EXPECT_EQ(build(log).Rows(), 7);

    build(log, {.endsAtFatalFailure = true});
    // The sensor failure one second before the start does not end the table, but the battery
    // failure at ten seconds does. The NORMAL event of that same second is still listed, while the
    // third reading, at twenty seconds, is dropped.
    EXPECT_THAT(columnTexts(*table, kFirstGasCol),
                ElementsAre("Fail(Sen.)", "1 %LEL", "2 %LEL", "Fail(ALK.)", "NORMAL"));
    // The period runs from the first reading, not from the event one second earlier, and ends
    // where the shortened table ends.
    EXPECT_EQ(summary.text(kPeriodRow, 1), "3/5/2024 8:00:00 AM to 3/5/2024 8:00:10 AM");
}

TEST_F(Tables, AlarmTrendMarksTheAlarmAndHasNoReadingsOfMissingGases)
{
    build(alarmTrend(alarmTime));
    // One title row and 720 samples. The sample at the alarm time is in row 361, and the whole row
    // but its number is red.
    EXPECT_EQ(table->Rows(), 721);
    EXPECT_THAT(table->rowTexts(361),
                ElementsAre("361", "3/5/2024 9:00:00 AM", "62 %LEL", "-----", "-----", "-----", "-----", "-----"));
    for (int col = 0; col < table->Cols(); ++col) {
        // A cell without a background holds an invalid colour, which equals a default QColor().
        EXPECT_EQ(table->cell(361, col).back, col == 0 ? QColor() : QColor(Qt::red));
        EXPECT_FALSE(table->cell(360, col).back.isValid());
    }
}

TEST_F(Tables, TestsTakeABandedGroupOfRowsEach)
{
    build(writer.calibrations({{start, 47, 50}, {alarmTime, 101, 50}}));
    EXPECT_THAT(table->rowTexts(0), ElementsAre("No", "Date/Time", "", "Ch1", "Ch2", "Ch3", "Ch4", "Ch5", "Ch6"));
    // A calibration takes three rows and has its number in the first of them. The later test is
    // listed first, so its 101 stands in row 2 and reads OVER on the 100%LEL scale, and the 47 of
    // the earlier test stands in row 5.
    EXPECT_THAT(columnTexts(*table, 0), ElementsAre("1", "", "", "2", "", ""));
    EXPECT_THAT(columnTexts(*table, 3),
                ElementsAre("CH4(100%LEL)", "OVER", "50 %LEL", "CH4(100%LEL)", "47 %LEL", "50 %LEL"));
    EXPECT_THAT(table->rowTexts(5),
                ElementsAre("", "", "Before", "47 %LEL", "-----", "-----", "-----", "-----", "-----"));
    // Row 4 opens the second group. Its band leaves out the number column and does not reach row
    // 5.
    EXPECT_EQ(table->cell(4, 1).back, QColor(240, 240, 240));
    EXPECT_FALSE(table->cell(4, 0).back.isValid());
    EXPECT_FALSE(table->cell(5, 1).back.isValid());

    build(writer.bumpTests({{start, 49, 50, BumpJudge::Pass}}));
    // A bump test takes four rows instead of three, with the judgement in the last.
    EXPECT_THAT(columnTexts(*table, 2), ElementsAre("Gas", "Test Result", "Concentration", "Judge"));
    EXPECT_EQ(table->text(4, 3), "PASS");
    EXPECT_EQ(table->cell(4, 3).alignment, Qt::AlignLeft);
}

TEST_F(Tables, EachSnapshotKeepsItsOwnScale)
{
    constexpr int kGasCol = 4;
    const LogRef first = writer.snapShot(start, 61, 0x03);
    // The gas changes after the first snapshot is stored, so the later two are written with
    // another unit and scale. That is why 31 reads OVER although 61 was an ordinary value in the
    // first.
    writer.gas = sample::hydrogenSulfide();
    writer.snapShot(start.addDays(1), 5.6f);
    writer.snapShot(start.addDays(2), 31);

    // The reference to the first snapshot brings up all three, two rows for each: the reading and
    // below it the alarm state. Row 2 is therefore the first snapshot's alarm, and row 4 the
    // second one's state without alarm.
    EXPECT_EQ(build(first).Cols(), 10);
    EXPECT_THAT(columnTexts(*table, kGasCol), ElementsAre("61 %LEL", "ALARM", "5.6 ppm", "-----", "OVER", "-----"));
    EXPECT_THAT(columnTexts(*table, 0), ElementsAre("1", "", "2", "", "3", ""));
    EXPECT_EQ(table->cell(2, kGasCol).back, QColor(Qt::red));
    EXPECT_FALSE(table->cell(4, kGasCol).back.isValid());
}

TEST_F(Tables, LeakChecksShowTheirLevelAsBarsAndSurviveBadRows)
{
    constexpr int kBarCol = 5;
    constexpr int kLevelCol = 7;
    const LogRef first = writer.leakCheck(start, 2, 0);
    for (const int level : {5, 12, 13, 1})
        writer.leakCheck(start.addDays(level), 2, level);
    // Blanks the row of level 1 by its level, which no other row shares. With its date gone it
    // sorts before the dated rows, so it becomes row 1 below.
    database().execute("UPDATE Leak SET Gas1sts = NULL, Gas1Name = NULL, Dates = NULL WHERE Gas1sts = 1");
    database().execute("UPDATE Leak SET Mode = 'BASE' WHERE Gas1sts = 5");

    // Counts the lit bars down the left edge of the picture. A bar is two pixel lines high, so 24
    // green lines mean level 12. A cell without a picture gives -1, which keeps it apart from a
    // picture with no bar lit.
    const auto litBars = [&](int row) {
        const QImage picture = table->cell(row, kBarCol).picture;
        int litLines = 0;
        for (int y = 0; y < picture.height(); ++y)
            litLines += picture.pixelColor(0, y) == QColor(27, 165, 62);
        return picture.isNull() ? -1 : litLines / 2;
    };
    build(first);
    EXPECT_THAT(columnTexts(*table, kLevelCol), ElementsAre("", "0", "5", "12", "13"));
    // Level 12 is the highest here that gets a picture. 13 gets none, like the missing level in
    // row 1, though its number still stands in the level column.
    EXPECT_THAT((std::array{litBars(1), litBars(2), litBars(3), litBars(4), litBars(5)}),
                ElementsAre(-1, 0, 5, 12, -1));
    EXPECT_THAT(table->rowTexts(1), ElementsAre("1", "SMITH", "PLANT-1", "", "", " ", "Normal", ""));
    // The level column is hidden from the user but keeps its text, which the checks above rely on.
    EXPECT_TRUE(table->ColHidden(kLevelCol));
    // Row 3 is the level 5 check whose mode was set to BASE above; that mode is what colours the
    // row.
    EXPECT_EQ(table->cell(3, 0).back, QColor(Qt::yellow));
    EXPECT_FALSE(table->cell(2, 0).back.isValid());
}

TEST_F(Tables, SettingChangesComeByTheirDateAndSkipAnImageThatCannotBeDecoded)
{
    constexpr int kBacklight = 123;
    QByteArray image(kSettingBytes, '\xFF');
    // Writes into the one shared image before handing it over. The entries of a braced list are
    // evaluated from left to right, so each change goes out with the byte set for it.
    const auto changeOn = [&](DateTime date, char seconds) {
        image[kBacklight] = seconds;
        return sample::SettingChangeData{date, image};
    };
    // As texts, October would come before February and September.
    const LogRef log = writer.settingChanges({changeOn(at(2024, 10, 1), 30), changeOn(at(2024, 2, 1), 10),
                                              changeOn(at(2024, 5, 1), 99), changeOn(at(2024, 9, 1), 10),
                                              changeOn(at(2024, 9, 2), 20)});
    database().execute("UPDATE Setting_Event SET SettingData = 'XYZ' WHERE ChangeDate LIKE '2024-05%'");

    build(log);
    EXPECT_THAT(columnTexts(*table, 0), ElementsAre("1", "2", "3", "4"));
    // Five changes give four rows, newest first. The one of 9/1 has the same 10 as that of 2/1 and
    // gets no row. The one of 5/1 cannot be decoded: it keeps its row with an empty value and does
    // not count as a change between those two.
    EXPECT_THAT(columnTexts(*table, 1), ElementsAre("10/1/2024", "9/2/2024", "5/1/2024", "2/1/2024"));
    EXPECT_THAT(columnTexts(*table, 3), ElementsAre("30", "20", "", "10"));
}

TEST_F(Tables, SensorHistoryWithoutItsTableIsEmpty)
{
    // Just the title row is left, and the summary still lists its labels.
    EXPECT_EQ(build(writer.sensorHistory(start)).Rows(), 1);
    EXPECT_THAT(columnTexts(summary, 0), ElementsAre("Serial No.", "User ID", "Last Download"));
}

} // namespace
} // namespace kt410

/*
 * Checks the text shown for one stored log, kind by kind, through logDetail. Each test writes
 * header and item rows to its workspace's database, turns the detail into one string per table
 * row, with cells parted by "|", and compares those strings. The detail is built anew at each
 * call, so a test can change rows between two calls and see what changed. Many expectations pick a
 * line by its index, so a row added to or taken from a layout shifts them.
 */
#include "navigator/log_detail.h"

#include "foundation/work_file.h"
#include "records/log_kinds.h"
#include "support/log_rows.h"
#include "support/table_lines.h"

namespace kt410 {
namespace {

using enum LogKind;
using testing::AllOf;
using testing::AnyOf;
using testing::ElementsAre;
using testing::Not;

struct LogDetail : testing::Test, Workspace {
    Database db = database();

    QStringList lines(const LogRef& log) { return tableLines(logDetail(db, log, run.gTrendFolder)); }

    /// H2S(2.5ppm) in the channel, and the other fields.
    static SqlFields withGas(SqlFields fields = {}, int channel = 0)
    {
        // Channels count from 0 while the columns count from 1: channel 1 fills Gas2Name, Gas2Full
        // and so on. The fields are appended and replace nothing, so a caller that sets another
        // gas by hand must name a different channel here.
        fields.insert(fields.end(), {{gasColumn(channel, "Name"), "H2S"},
                                     {gasColumn(channel, "Full"), 2.5},
                                     {gasColumn(channel, "Point"), 1},
                                     {gasColumn(channel, "Unit"), "ppm"},
                                     {gasColumn(channel, "Enable"), true}});
        return fields;
    }

    static DateTime march(int day) { return dateOf("2024-03-01").addDays(day - 1); }
};

// A null must come out as blank or dashes, not as the value that stands in for it when read. 1899
// and 1900 are the years of a default DateTime and of kNoDate, and -101 is a reading that counts
// as none.
TEST_F(LogDetail, EveryKindIsShownWithNothingButNullsAndWithoutItsHeader)
{
    for (const LogKindInfo& info : logKinds()) {
        const LogRef log =
            addHeaderRow(db, info.kind, {{"Names", {}}, {"Dates", {}}, {"FolderID", {}}, {"UserID", {}}});
        for (const QString& table : info.itemTables)
            addItemRow(db, table, log);
        EXPECT_THAT(lines(log).join(u'\n'), Not(AnyOf(HasText("1899"), HasText("1900"), HasText("-101"))));

        // The same kind and number under another model matches no header. The title line must stay
        // the same and the lines below it be empty; the check for IsEmpty is there because Each
        // also passes on a list without elements.
        const QStringList missing = lines({log.Types, log.SeqNo, "another model"});
        EXPECT_EQ(missing.first(), lines(log).first());
        EXPECT_THAT(missing.mid(1), AllOf(Not(testing::IsEmpty()), testing::Each("")));
    }
}

TEST_F(LogDetail, ASnapshotShowsItsNewestReading)
{
    const LogRef log = addHeaderRow(db, SnapShot, {{"Gas1Enable", true}});
    // The newer reading goes in first, so taking the last row stored, rather than the latest date,
    // would show 2.0 instead of 1.3.
    addItemRow(db, "SnapShot", log, withGas({{"Dates", march(2)}, {"Gas1val", 1.25}}));
    addItemRow(db, "SnapShot", log, withGas({{"Dates", march(1)}, {"Gas1val", 2}}));
    // 1.25 is exact in binary, so the expected 1.3 also pins that a half is rounded up and not to
    // the even digit.
    EXPECT_THAT(lines(log), ElementsAre("Property|Value|Value|Value|Value|", "Name|log",
                                        "Sampling Date/Time|3/5/2024 2:07:09 PM", "Serial No.|S1", "Station ID|T1",
                                        "User ID|U1", "-----", "-----", "Gas|H2S(2.5ppm)|", "Concentration|1.3 ppm|"));
    // The item row still has Gas1Enable set. That the concentration turns to dashes shows that the
    // header's flag decides here.
    db.execute("UPDATE Log_head SET Gas1Enable = NULL");
    EXPECT_EQ(lines(log).last(), "Concentration|-----|");
}

TEST_F(LogDetail, ALeakCheckShowsItsModeItsBarAndAFourthGas)
{
    const LogRef log = addHeaderRow(db, LeakCheck);
    addItemRow(db, "Leak", log, withGas({{"Dates", march(1)}, {"Gas1sts", 7}}));
    const std::pair<int, QString> modes[] = {{2, "Normal"}, {3, ""}, {4, "Differential(Low)"}, {5, "Differential(Hi)"}};
    for (const auto& [mode, text] : modes) {
        // No WHERE is needed while the test has a single header. The last mode, 5, stays in place
        // for the check after the loop.
        db.execute("UPDATE Log_head SET LunchBreak = ?", {mode});
        EXPECT_THAT(lines(log).mid(6), ElementsAre("MODE|" + text, "-----", "Gas|H2S", "Bar Mark|7"));
    }
    // Channel 3 is the fourth gas. This row is newer, so CH4 and bar 0 replace H2S and 7, and the
    // fourth gas adds a second value column with its concentration instead of a bar. A bar of 0 is
    // a value and is not shown as dashes.
    addItemRow(db, "Leak", log, withGas({{"Dates", march(2)}, {"Gas1Name", "CH4"}, {"Gas1sts", 0}, {"Gas4val", 2}}, 3));
    EXPECT_THAT(lines(log).mid(6),
                ElementsAre("MODE|Differential(Hi)|", "-----|-----|", "Gas|CH4|H2S(2.5ppm)", "Bar Mark|0|2.0 ppm"));
}

TEST_F(LogDetail, AnIntervalTrendShowsTheStatisticsOfEachEnabledGas)
{
    const LogRef log = addHeaderRow(db, IntervalTrend,
                                    withGas({{"Dcount", 720},
                                             {"Interval", 10},
                                             {"Gas1Name", "CH4"},
                                             {"Gas1Full", 100},
                                             {"Gas1Avr", 5},
                                             {"Gas2Avr", 1},
                                             {"Gas2Max", 3},
                                             {"Gas2MaxDate", march(2)},
                                             {"Gas2Min", 0.5},
                                             {"Gas2MinDate", march(3)},
                                             {"Gas2Warning", 1.1},
                                             {"Gas2Alarm", 1.2},
                                             {"Gas2STEL", 1.3},
                                             {"Gas2TWA", 1.4}},
                                            1));
    EXPECT_EQ(lines(log)[2], "Sampling Date/Time|3/5/2024 2:07:09 PM to ");
    // Dash cells are cut out to keep the list short: "Avg|-----|1.0 ppm|-----" becomes "Avg|1.0
    // ppm". The heading "----(---)" survives, having only four dashes in a row. Gas1Avr is 5 but
    // no Gas1Enable is given, so it leaves no trace, and Gas2Max 3 is above the full scale of 2.5,
    // hence OVER.
    EXPECT_THAT(lines(log).mid(6).replaceInStrings("|-----", ""),
                ElementsAre("Data Count|720", "Interval Time (sec)|10", "Gas|CH4(100)|H2S(2.5ppm)|----(---)",
                            "Avg|1.0 ppm", "Max|OVER", "Max Date/Time|03/02 00:00:00", "Min|0.5 ppm",
                            "Min Date/Time|03/03 00:00:00", "Warning|1.1 ppm", "Alarm|1.2 ppm", "STEL|1.3 ppm",
                            "TWA|1.4 ppm"));
}

TEST_F(LogDetail, AnAlarmTrendShowsEveryGasAtTheAlarmIfItsFileReachesIt)
{
    // Enables the first and the third gas only, so that a disabled one lies between them.
    const LogRef log = addHeaderRow(db, AlarmTrend, withGas(withGas(), 2));
    const QString file = TrendWorkFile::path(run.gTrendFolder, "03/24", "log");
    EXPECT_EQ(lines(log)[9], "Value|-----");
    // Showing the detail must not create the work file it looks for.
    EXPECT_FALSE(QFile::exists(file));

    // These fill indexes 0 to 359 and still give dashes. The sample pushed below lands at index
    // 360 and is the one shown.
    std::vector<TrendSample> samples(360, {.values = {1, 1, 1, 1, 1, 1}});
    TrendWorkFile::write(file, samples);
    EXPECT_EQ(lines(log)[9], "Value|-----");

    // The first gas is at 0, which is shown as 0.0 ppm; the second has a value but is disabled;
    // the third exceeds 2.5 and reads OVER.
    samples.push_back({.values = {0, 2, 2.6f, 2, 2, 2}});
    TrendWorkFile::write(file, samples);
    EXPECT_EQ(lines(log)[9], "Value|0.0 ppm|-----|OVER|-----");
}

TEST_F(LogDetail, CalibrationsShowTheTwoNewestAgainstTheFullScaleAsStored)
{
    const LogRef log = addHeaderRow(db, CalibrationHistory, withGas());
    EXPECT_THAT(lines(log), ElementsAre("DateTime|Gas|Before|After", ""));
    // Each calibration takes six lines, one per gas: 1 + 6 = 7, then 1 + 12 = 13. The third,
    // though stored last, is the oldest, so it adds only the total line, 14.
    for (const auto& [day, rows] : {std::pair(2, 7), {3, 13}, {1, 14}}) {
        addItemRow(db, "cHistory", log,
                   {{"Dates", march(day)}, {"Gas1Before", 2.4}, {"Gas1After", day}, {"Gas1Unit", "u"}});
        EXPECT_EQ(lines(log).size(), rows);
    }
    const QStringList shown = lines(log);
    // Name and full scale come from the header, the unit of the readings from the item. With 2.5
    // rounded up to 3, the 3 would not be OVER; cut to 2, the 2.4 would be.
    EXPECT_EQ(shown[1], "3/3/2024|H2S(2.5ppm)|2.4 u|OVER");
    EXPECT_EQ(shown[6], "3/3/2024|----(---)|-----");
    EXPECT_EQ(shown[7], "3/2/2024|H2S(2.5ppm)|2.4 u|2.0 u");
    EXPECT_EQ(shown[13], "...|Total|3|Datas");
}

TEST_F(LogDetail, ABumpTestIsJudgedOnlyWhenItHasAResult)
{
    const LogRef log = addHeaderRow(db, BumpTest, withGas());
    addItemRow(db, "Bump", log, withGas({{"Dates", march(1)}}));
    // Only the first value is held against the full scale: 3 reads OVER, while a concentration of
    // 9 is printed as it is. The last case has a passing judgement but no result, and must not say
    // PASS.
    const std::tuple<float, float, int, QString> cases[] = {{1, 9, 2, "1.0 ppm|9.0 ppm|PASS"},
                                                            {3, 1, 1, "OVER|1.0 ppm|FAIL"},
                                                            {1, 2, 0, "1.0 ppm|2.0 ppm|-----"},
                                                            {-101, -101, 2, "-----|----- |-----"}};
    for (const auto& [result, concentration, judge, cells] : cases) {
        db.execute("UPDATE Bump SET Gas1Before = ?, Gas1After = ?, Gas1Judge = ?", {result, concentration, judge});
        EXPECT_EQ(lines(log)[1], "3/1/2024|H2S(2.5ppm)|" + cells);
    }
    EXPECT_THAT(lines(log).mid(5), ElementsAre("3/1/2024|----(---)|-----|-----|", ""));
}

TEST_F(LogDetail, TenEventsAreShownAndOfMoreEightAndTheTotal)
{
    createSensorHistoryTable(db);
    struct Case {
        LogKind kind;
        QString table;
        SqlFields fields;
        QStringList lines; ///< the titles, the newest event, the total
    };
    // The stored GasNo counts from 0, so 1 is shown as channel 2. Alarm events keep the gas name
    // whole, trouble events cut it before the parenthesis.
    const SqlFields event = {{"GasNo", 1}, {"GasName", "CH4 (%)"}, {"Alarm_Type", -132}};
    const Case cases[] = {
        {AlarmEvents,
         "Alarm_Event",
         event,
         {"DateTime|Ch|Gas|Event", "3/11/2024|2|CH4 (%)|Fail(Sens.)", "...|Total|11 Datas|"}},
        {TroubleEvents,
         "Trouble_Event",
         event,
         {"DateTime|Gas/Body|Event", "3/11/2024|CH4 |Fail(Sens.)", "...|Total|11 Datas"}},
        {PowerEvents, "Power_Event", {{"Power_Type", true}}, {"DateTime|Power", "3/11/2024|ON", "...|Total 11 Datas"}},
        {SettingChanges,
         "Setting_Event",
         {{"ChangeDate", "2023-01-02"}},
         {"DateTime|Setting", "1/2/2023|Change", "...|Total 11 Datas"}},
        {SensorHistory,
         "SensorHistory",
         {{"SensorNo", 3}, {"GasName", "O2"}, {"FullScale", 40}},
         {"DateTime|SensorNO|Gas|FullScale", "3/11/2024|3|O2|40", "...|Total 11 Datas|"}}};
    for (const Case& each : cases) {
        const LogRef log = addHeaderRow(db, each.kind);
        for (int day = 1; day <= 11; ++day) {
            // Checked before the day's event is added, so day - 1 events exist: none or one gives
            // 2 lines, and ten give 11 with no total.
            EXPECT_EQ(lines(log).size(), std::max(day, 2));
            EXPECT_THAT(lines(log).last(), Not(HasText("Total")));
            SqlFields fields = each.fields;
            fields.emplace_back("Dates", march(day));
            addItemRow(db, each.table, log, fields);
        }
        const QStringList shown = lines(log);
        ASSERT_EQ(shown.size(), 11);
        EXPECT_EQ((QStringList{shown[0], shown[1], shown[10]}), each.lines);
        EXPECT_NE(shown[8], "");
        EXPECT_EQ(shown[9], "");
    }
}

} // namespace
} // namespace kt410

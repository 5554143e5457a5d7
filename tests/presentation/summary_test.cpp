/*
 * Checks the property table that sums up a log, for different kinds of log and for the four styles
 * in which it is shown. The tests take one sample log from trend, change a field or two, and
 * compare the table as lines of text. Which rows appear depends on the kind of log; what stands in
 * a cell depends also on the style.
 */
#include "presentation/summary.h"

#include "support/fixtures.h"
#include "support/table_lines.h"

namespace kt410 {
namespace {

using testing::ElementsAre;

// The values are picked to reach the special cases. With a full scale of 30, Max, Min and Alarm
// all lie above it, Twa is a status code, StationID is blank and the date of the minimum is not
// set. Only the first gas slot is filled.
LogSummary trend(LogKind kind = LogKind::IntervalTrend)
{
    return {.kind = kind,
            .header = {.Names = "iv1",
                       .Dates = dateOf("2024-03-05 08:00:00"),
                       .Last = dateOf("2024-03-06 00:00:00"),
                       .UserID = "U1",
                       .StationID = " ",
                       .SerialNo = "S1",
                       .FolderID = "03/24",
                       .Interval = 10,
                       .Sampling = 2,
                       .LunchBreak = 1},
            .gases = {GasSlot{.Name = "H2S",
                              .Full = 30,
                              .Point = 1,
                              .Unit = "ppm",
                              .Max = 31,
                              .Min = 32,
                              .Avr = 2,
                              .MaxDate = dateOf("2024-03-05 09:00:00"),
                              .Enable = true,
                              .Warning = 5,
                              .Alarm = 40,
                              .Stel = 6,
                              .Twa = -101}},
            .dataCount = 720};
}

QStringList lines(const LogSummary& log, const SummaryStyle& style)
{
    return tableLines(summaryTable(log, style));
}

TEST(Summary, OfAnIntervalTrend)
{
    const CellTable table = summaryTable(trend(), kBrowseSummary);
    // Max 31 shows as OVER, but Min 32 and Alarm 40 keep their numbers in this style. The end of
    // the period falls on midnight and so shows without a time.
    EXPECT_THAT(tableLines(table),
                ElementsAre("Property|Value", "Name|iv1",
                            "Sampling Date/Time|3/5/2024 8:00:00 AM (After Lunch break)  to 3/6/2024", "Serial No.|S1",
                            "Station ID|----------------", "User ID|U1", "Data Count|720", "Interval Time (sec)|10",
                            "Gas|H2S(30.0ppm)|----(---)", "Avg|2.0 ppm|-----", "Max|OVER|-----",
                            "Max Date/Time|03/05 09:00:00|-----", "Min|32.0 ppm|-----", "Min Date/Time|*****|-----",
                            "Warning|5.0 ppm|-----", "Alarm|40.0 ppm|-----", "STEL|6.0 ppm|-----", "TWA|-----"));
    // The rows above the gas row hold one value for the whole log and are merged across; from the
    // gas row on, each gas has its own cell.
    EXPECT_TRUE(table.MergeRow(kSummaryGasRow - 1));
    EXPECT_FALSE(table.MergeRow(kSummaryGasRow));
    EXPECT_EQ(table.cell(kSummaryGasRow, 6).back, QColor(224, 224, 224));
    EXPECT_EQ(lines(trend(LogKind::BarHole), kBrowseSummary)[6], "-----");
}

TEST(Summary, TheEndOfThePeriodIsUnknownOrWhereTheTableStopped)
{
    LogSummary log = trend();
    // The cut-off replaces the later end in the header, and the lunch break remark isn't shown
    // with it.
    log.cutOff = dateOf("2024-03-05 09:00:00");
    EXPECT_EQ(lines(log, kBrowseSummary)[2], "Sampling Date/Time|3/5/2024 8:00:00 AM to 3/5/2024 9:00:00 AM");
    // The cut-off is still set here, but with no end in the header the text stops after "to".
    log.header.Last = kNoDate;
    EXPECT_EQ(lines(log, kDataViewWindowSummary)[2], "Sampling Date/Time|3/5/2024 8:00:00 AM to ");
}

TEST(Summary, TheViewsDifferInWhichValuesTheyShow)
{
    LogSummary withoutMaximum = trend();
    // Whether the average is shown can depend on the maximum: without one, two of the four styles
    // show dashes in place of 2.0 ppm.
    withoutMaximum.gases[0].Max = GasValueCode::NoData;
    const std::tuple<SummaryStyle, QString, QString, QString> cases[] = {
        {kDataPageSummary, "2.0 ppm", "40.0 ppm", "6.0 ppm"},
        {kBrowseSummary, "-----", "40.0 ppm", "6.0 ppm"},
        {kDataViewWindowSummary, "-----", "-----", "*****"},
        {kReportSummary, "2.0 ppm", "OVER", "*****"}};
    for (const auto& [style, average, alarm, stel] : cases) {
        const CellTable table = summaryTable(withoutMaximum, style);
        // Rows 9, 15 and 16 are Avg, Alarm and STEL, and column 1 is the first gas. The alarm of
        // 40 is above the full scale, which the report shows as OVER and the browse style as a
        // number.
        EXPECT_THAT((QStringList{table.text(9, 1), table.text(15, 1), table.text(16, 1)}),
                    ElementsAre(average, alarm, stel));
    }
    const QStringList report = lines(trend(), kReportSummary);
    EXPECT_EQ(report[12], "Min|*****|-----|*****");
    EXPECT_EQ(report[17], "TWA|*****|*****|-----|-----|*****");
}

TEST(Summary, OfAnAlarmTrend)
{
    LogSummary log = trend(LogKind::AlarmTrend);
    log.gases[0].Max = GasValueCode::NoData;
    const QStringList window = lines(log, kDataViewWindowSummary);
    // ASSERT stops the test on a wrong size, so the indexes below stay within the list.
    ASSERT_EQ(window.size(), 13);
    EXPECT_EQ(window[2], "Alarm Date/Time|3/5/2024 8:00:00 AM");
    EXPECT_EQ(window[9], "Warning|5.0 ppm|-----");
    // The same date is labelled as the alarm's in the window but as the sampling's in the report.
    EXPECT_EQ(lines(log, kReportSummary)[2], "Sampling Date/Time|3/5/2024 8:00:00 AM");
}

TEST(Summary, OfTheOtherKinds)
{
    const QString station = "Station ID|----------------";
    const QString download = "Last Download|3/5/2024 8:00:00 AM";
    // A leak check takes its month and year from FolderID and not from the start date.
    EXPECT_THAT(lines(trend(LogKind::LeakCheck), kBrowseSummary),
                ElementsAre("Property|Value", "Sampling (Month/Year)|03/24", "Serial No.|S1", station, "User ID|U1"));
    // For the sensor history the start date appears as the last download, and the station is
    // listed in the report but not when browsing.
    EXPECT_THAT(lines(trend(LogKind::SensorHistory), kReportSummary),
                ElementsAre("Property|Value", "Serial No.|S1", station, "User ID|U1", download));
    EXPECT_THAT(lines(trend(LogKind::SensorHistory), kBrowseSummary),
                ElementsAre("Property|Value", "Serial No.|S1", "User ID|U1", download));
    // This kind has no summary, which comes out as a single empty line.
    EXPECT_THAT(lines(trend(LogKind::LastCalibration), kBrowseSummary), ElementsAre(""));
}

} // namespace
} // namespace kt410

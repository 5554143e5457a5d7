/*
 * Checks how stored gas values, event codes and log kinds turn into the texts, colors and pictures
 * shown to the user. Negative codes share the number range with readings, so many cases sit right
 * on a border between the two or between two groups of codes. The event table tests store rows in
 * a workspace database first and then compare the whole table as lines of text.
 */
#include "presentation/event_colors.h"
#include "presentation/event_table.h"
#include "presentation/log_images.h"
#include "presentation/reading_cell.h"
#include "records/log_kinds.h"
#include "support/log_rows.h"
#include "support/table_lines.h"

namespace kt410 {
namespace {

using testing::ElementsAre;

TEST(ReadingCell, OnlyANumberWithinTheScaleGetsItsUnit)
{
    const GasScale scale{2.5f, 1, "ppm"};
    // The reading is rounded to the scale's decimals before it is compared with the range. With a
    // full scale of 2.5, 2.54 becomes 2.5 and is shown, while 2.55 becomes 2.6 and is OVER.
    // Likewise -0.04 becomes 0.0, without a minus sign, but -0.1 is OVER.
    const std::pair<float, QString> cases[] = {{0, "0.0 ppm"},      {2.54f, "2.5 ppm"}, {2.55f, "OVER"},
                                               {-0.04f, "0.0 ppm"}, {-0.1f, "OVER"},    {-101, "-----"},
                                               {-104, "ALARM"},     {-193, "-WARNING"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(readingCell(value, scale), text) << value;
    EXPECT_EQ(readingCell(3, scale, OutOfRange::ShowNumber), "3.0 ppm");
    // A default scale has no range to judge by, so even a plain 1 shows as dashes.
    EXPECT_EQ(readingCell(1, GasScale()), "-----");

    const ScopedLocale german("de_DE");
    EXPECT_EQ(readingCell(1.5f, scale), "1,5 ppm");
    // The decimal comma follows the locale, but the status words do not.
    EXPECT_EQ(readingCell(2.6f, scale), "OVER");
}

TEST(ReadingCell, ASamplesUnitFollowsTheUnitEventsOnlyWithARatio)
{
    // The last number of the scale is the ratio. At 0 the unit event is ignored and the scale's
    // own "%" stays; at 20 the unit is "%LEL" until a UnitVol event turns it into "vol%". The
    // number 5 itself isn't converted.
    EXPECT_EQ(sampleCell(5, {100, 0, "%", 0}, GasValueCode::UnitPpm), "5 %");
    EXPECT_EQ(sampleCell(5, {100, 0, "%", 20}), "5 %LEL");
    EXPECT_EQ(sampleCell(5, {100, 0, "%", 20}, GasValueCode::UnitVol), "5 vol%");
    EXPECT_EQ(sampleCell(101, {100, 0, "%", 20}), "OVER");
}

TEST(EventColors, RangesEndWhereTheyShouldInBothPalettes)
{
    // A default QColor is invalid and stands for no color, which differs from black.
    const QColor none;
    const QColor grey(128, 128, 128);
    // The codes come from both sides of the borders: -158 has no color and -157 is grey, and -138
    // is grey in both palettes while -137 is grey only in the main window.
    const std::tuple<int, QColor, QColor> cases[] = {{-200, none, none}, {-199, {160, 160, 0}, none},
                                                     {-192, none, none}, {-158, none, none},
                                                     {-157, grey, grey}, {-149, none, none},
                                                     {-138, grey, grey}, {-137, grey, none},
                                                     {-129, none, none}, {-108, {255, 64, 64}, none},
                                                     {-101, none, none}, {-107, {255, 64, 64}, {255, 64, 64}},
                                                     {1, none, none},    {-103, {255, 128, 0}, {255, 128, 0}}};
    for (const auto& [code, inMainWindow, inDataView] : cases) {
        EXPECT_EQ(GetEventColor(code), inMainWindow) << code;
        EXPECT_EQ(GetEventColor(code, false, EventPalette::DataViewWindow), inDataView) << code;
    }
    EXPECT_EQ(GetEventColor(-101, true), QColor(192, 192, 192));
    EXPECT_EQ(GetEventColor(-158, true), none);
}

TEST(EventColors, OnlyFatalFailuresEndARecording)
{
    QList<int> stopping;
    for (int code = -200; code <= 0; ++code) {
        // fix001 returns false for a code that ends the recording, so the list gathers those codes
        // in rising order. Note that -152 is not among them.
        if (!fix001(code, 5))
            stopping += code;
    }
    EXPECT_THAT(stopping, ElementsAre(-157, -156, -155, -154, -153, -151, -150, -132));
    // The second argument matters for -132, which stops at 5 but not at 0, whereas -150 stops at
    // both.
    EXPECT_TRUE(fix001(-132, 0));
    EXPECT_FALSE(fix001(-150, 0));
}

TEST(EventTable, NumbersTheEventsFromTheNewestAndLeavesNullsEmpty)
{
    const Workspace workspace;
    Database db = workspace.database();
    const LogRef log = addHeaderRow(db, LogKind::AlarmEvents);
    addItemRow(db, "Alarm_Event", log,
               {{"Dates", "2024-03-05 09:00:00"}, {"GasNo", 0}, {"GasName", "CH4(%)"}, {"Alarm_Type", -103}});
    // A row without values must still be listed. It has no date, so it sorts last and shows
    // nothing but its number.
    addItemRow(db, "Alarm_Event", log);
    addItemRow(db, "Alarm_Event", log,
               {{"Dates", "2024-11-01"}, {"GasNo", 15}, {"GasName", "Body"}, {"Alarm_Type", -109}});

    const EventTable shown(db, log.Types, log.SeqNo);
    // Stored channel 0 shows as 1, and channel 15 shows as a dash. A date at midnight is shown
    // without a time.
    EXPECT_THAT(tableLines(shown), ElementsAre("No|Date/Time|Ch|Gas|Event", "1|11/1/2024|-|Body|PANIC",
                                               "2|3/5/2024 9:00:00 AM|1|CH4(%)|WARNING", "3|"));
    const EventTable printed(db, log.Types, log.SeqNo, EventLayout::Printed);
    // Row 0 is the heading, so row 1 is the newest event. The printed layout has no channel
    // column.
    EXPECT_THAT(printed.rowTexts(1), ElementsAre("1", "11/1/2024", "Body", "PANIC"));
}

TEST(EventTable, SensorChangesHaveRowsOnlyWhereTheDatabaseHasTheirTable)
{
    const Workspace workspace;
    Database db = workspace.database();
    const LogRef log = addHeaderRow(db, LogKind::SensorHistory);
    // With the table missing from the database, only the heading is expected, and no exception.
    EXPECT_THAT(tableLines(EventTable(db, log.Types, log.SeqNo)), ElementsAre("No|Date/Time|SensorNO|Gas|FullScale"));

    createSensorHistoryTable(db);
    addItemRow(db, "SensorHistory", log,
               {{"Dates", "2024-03-05"}, {"SensorNo", 7}, {"GasName", "O2"}, {"FullScale", 0.1f}});
    // The full scale was stored from a float; widened to a double without care it would print as
    // 0.10000000149.
    EXPECT_EQ(tableLines(EventTable(db, log.Types, log.SeqNo)).last(), "1|3/5/2024|7|O2|0.1");
}

TEST(LogImages, OnlyAnAlarmTrendThatNoAlarmStartedIsSampledAndShowsAsAnIntervalTrend)
{
    using enum LogKind;
    struct Case {
        LogKind kind;
        int sampling;
        bool sampled;
        const char* image;
    };
    // The same sampling value gives "Interval0" for an alarm trend but "Interval2" for an interval
    // trend, so the key depends on both arguments.
    const Case cases[] = {{AlarmTrend, kIntervalSampling, true, "Interval0"},
                          {AlarmTrend, 0, false, "Alarm0"},
                          {AlarmTrend, 1, false, "Alarm0"},
                          {AlarmTrend, 3, false, "Alarm0"},
                          {IntervalTrend, kIntervalSampling, false, "Interval2"},
                          {BarHole, kIntervalSampling, false, "Barhole"}};
    for (const Case& c : cases) {
        EXPECT_EQ(isSampledAlarmTrend(c.kind, c.sampling), c.sampled) << int(c.kind) << " " << c.sampling;
        EXPECT_EQ(logImageKey(c.kind, c.sampling), c.image) << int(c.kind) << " " << c.sampling;
    }
}

TEST(LogImages, EveryKindOfLogHasItsPicture)
{
    for (const LogKindInfo& info : logKinds()) {
        // The sampling value can change the key, so each kind is tried with several of them; a key
        // without a picture would give a null one.
        for (const int sampling : {0, 1, 2})
            EXPECT_FALSE(logPicture(logImageKey(info.kind, sampling)).isNull()) << info.imageKey.toStdString();
    }
}

} // namespace
} // namespace kt410

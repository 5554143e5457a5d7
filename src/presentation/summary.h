#pragma once

#include "controls/table.h"
#include "foundation/texts.h"
#include "records/log_record.h"

namespace kt410 {

/// What the Property/Value block says about a log.
struct LogSummary {
    LogKind kind = LogKind::None;
    LogHeader header;
    std::array<GasSlot, kGasColumns> gases;
    int dataCount = 0;
    /// Where a table has stopped short of an interval trend's end; it is then named as the end.
    std::optional<DateTime> cutOff;
    /// The readings at the moment of an alarm trend's alarm, if they are to be shown.
    std::optional<std::array<float, kGasColumns>> alarmMoment;
};

/// Of a loaded log. Its count is that of the samples and the events.
LogSummary summaryOf(const LogRecord& record);

/// Where the views' summaries differ.
struct SummaryStyle {
    /// What makes an interval trend's gas show its values in place of dashes.
    enum ShownIf { Enabled, HasMaximum };

    ShownIf statistics = Enabled;
    ShownIf alarmPoints = Enabled;
    bool notesLunchBreak = false;
    /// The minimum is for the second gas alone, STEL and TWA for the third and fourth; the others show "*****".
    bool starsWhereNotApplicable = false;
    /// An alarm point above the full scale shows "OVER".
    bool checksAlarmPoints = false;
    /// An alarm trend that was recorded by interval sampling is dated as a sampling, not as an alarm.
    bool namesIntervalSampling = false;
    bool sensorHistoryHasStation = true;
    /// The last column under the title "Value", and the first one that is shaded in the row of the gases.
    int lastValueTitleCol = kGasColumns;
    int firstShadedCol = 1;
};

inline constexpr SummaryStyle kDataPageSummary{.notesLunchBreak = true, .lastValueTitleCol = 4};
inline constexpr SummaryStyle kBrowseSummary{
    .statistics = SummaryStyle::HasMaximum, .notesLunchBreak = true, .sensorHistoryHasStation = false};
inline constexpr SummaryStyle kDataViewWindowSummary{.statistics = SummaryStyle::HasMaximum,
                                                     .alarmPoints = SummaryStyle::HasMaximum,
                                                     .starsWhereNotApplicable = true,
                                                     .firstShadedCol = 0};
inline constexpr SummaryStyle kReportSummary{
    .starsWhereNotApplicable = true, .checksAlarmPoints = true, .namesIntervalSampling = true};

/// The row of the gases' titles in a trend's summary. The rows above it are properties: a label, and one value that
/// is repeated in every other column and merged. The rows below it have a cell for each gas.
inline constexpr int kSummaryGasRow = 8;

/// The Property/Value block, title row first. A trend's has a column for each gas; every other log's has two columns
/// and properties only. A kind that no view shows gives one empty cell.
CellTable summaryTable(const LogSummary& log, const SummaryStyle& style);

/// For a block that is laid out like a trend's but has other rows: the title and the properties from the name to the
/// user ID. It is continued with addProperty() twice, addGasTitles(), and a row of addGasRow() for each value.
CellTable beginSummary(const LogHeader& header, int cols, const SummaryStyle& style);
void addProperty(CellTable& table, const QString& label = kNoValueText, const QString& value = kNoValueText);
void addGasTitles(CellTable& table, const QStringList& titles, const SummaryStyle& style);
void addGasRow(CellTable& table, Text label, const QStringList& cells, Qt::Alignment alignment = Qt::AlignHCenter);

/// The title row of the block with `rows` empty rows under it, for a log that is not there.
CellTable emptySummary(int rows, int cols, const SummaryStyle& style);

} // namespace kt410

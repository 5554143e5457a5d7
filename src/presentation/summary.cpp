/*
 * Builds the table of properties that sums up a log: a title row, then rows appended in the order
 * of the calls, so that order is the layout. summaryOf() collects the header, gases and counts of
 * a record in a LogSummary, and summaryTable() picks the layout by kind. Trends go through
 * TrendSummary, which adds gas titles and a column for each gas channel; month logs and running
 * logs get two columns, label and value. The functions at the end build the title row and append
 * single rows for these layouts.
 */
#include "presentation/summary.h"

#include "foundation/dates.h"
#include "presentation/reading_cell.h"
#include "records/log_kinds.h"
#include "records/trend/interval.h"

namespace kt410 {
namespace {

constexpr QRgb kGasTitleShade = qRgb(224, 224, 224);

/// The gas channels, one bit each, that can have a value of some kind.
constexpr unsigned kAnyGas = 0b111111;
// Bit n stands for channel n, counted from 0: this is channel 1, and the toxic gases are channels
// 2 and 3.
constexpr unsigned kOxygen = 0b000010;
constexpr unsigned kToxicGases = 0b001100;

QString dateText(DateTime date)
{
    return date == kNoDate ? QString() : generalDate(date);
}

void addIds(CellTable& table, const LogHeader& header, bool withStation = true)
{
    addProperty(table, GetResString(Text::SerialNo), DashIfBlank(header.SerialNo, IdKind::Serial));
    if (withStation)
        addProperty(table, GetResString(Text::StationId), DashIfBlank(header.StationID, IdKind::Station));
    addProperty(table, GetResString(Text::UserId), DashIfBlank(header.UserID, IdKind::User));
}

CellTable nameDateAndIds(const LogHeader& header, int cols, const SummaryStyle& style, Text dateLabel,
                         const QString& date)
{
    CellTable table = emptySummary(0, cols, style);
    addProperty(table, GetResString(Text::Name), header.Names);
    addProperty(table, GetResString(dateLabel), date);
    addIds(table, header);
    return table;
}

// Builds the table of one trend. It keeps references to the log and the style, so both must
// outlive it, and build() moves the finished table out, so an object serves for one call.
class TrendSummary {
public:
    TrendSummary(const LogSummary& log, const SummaryStyle& style) : mLog(log), mStyle(style) {}

    CellTable build()
    {
        addProperties();
        QStringList titles;
        for (const GasSlot& gas : mLog.gases)
            titles += gas.title();
        addGasTitles(mTable, titles, mStyle);

        // An alarm trend gets no statistics; its row of values needs alarmMoment and is left out
        // without it.
        if (!isAlarmTrend())
            addStatistics();
        else if (mLog.alarmMoment)
            addAlarmMoment();
        addAlarmPoints();
        return std::move(mTable);
    }

private:
    using CellMaker = std::function<QString(int channel)>;

    bool isAlarmTrend() const { return mLog.kind == LogKind::AlarmTrend; }

    QString samplingPeriod() const
    {
        const LogHeader& header = mLog.header;
        // A cut-off counts only when the log has an end date. It then replaces that date, and the
        // lunch break note is dropped.
        const bool cutOff = mLog.cutOff && header.Last != kNoDate;
        QString text = dateText(header.Dates);
        if (mStyle.notesLunchBreak && header.LunchBreak != 0 && !cutOff)
            text += u' ' + GetResString(Text::AfterLunchBreak) + u' ';
        return text + GetResString(Text::PeriodSeparator) + dateText(cutOff ? *mLog.cutOff : header.Last);
    }

    void addProperties()
    {
        const LogHeader& header = mLog.header;
        // An alarm trend is labelled as sampled only if the style asks for it and
        // isSampledAlarmTrend() agrees; its date is the single header date, not a period.
        const bool sampled =
            !isAlarmTrend() || (mStyle.namesIntervalSampling && isSampledAlarmTrend(mLog.kind, header.Sampling));
        mTable = nameDateAndIds(header, 1 + kGasColumns, mStyle, sampled ? Text::SamplingDateTime : Text::AlarmDateTime,
                                isAlarmTrend() ? dateText(header.Dates) : samplingPeriod());
        // A bar hole log gets a placeholder row instead of the count, so the interval time keeps
        // the same row number.
        if (mLog.kind == LogKind::BarHole)
            addProperty(mTable);
        else
            addProperty(mTable, GetResString(Text::DataCount), QString::number(mLog.dataCount));
        addProperty(mTable, GetResString(Text::IntervalTime), QString::number(header.Interval));
    }

    void addStatistics()
    {
        const auto shown = mStyle.statistics;
        addRow(Text::Average, shown, kAnyGas, reading(&GasSlot::Avr, OutOfRange::ShowOver));
        addRow(Text::Maximum, shown, kAnyGas, reading(&GasSlot::Max, OutOfRange::ShowOver));
        addRow(Text::MaxDateTime, shown, kAnyGas, time(&GasSlot::Max, &GasSlot::MaxDate), Qt::AlignLeft);
        addRow(Text::Minimum, shown, kOxygen, reading(&GasSlot::Min, OutOfRange::ShowNumber));
        addRow(Text::MinDateTime, shown, kOxygen, time(&GasSlot::Min, &GasSlot::MinDate), Qt::AlignLeft);
    }

    void addAlarmMoment()
    {
        addRow(Text::Value, SummaryStyle::Enabled, kAnyGas,
               [this](int channel) { return readingCell((*mLog.alarmMoment)[channel], scaleOf(mLog.gases[channel])); });
    }

    void addAlarmPoints()
    {
        const auto shown = isAlarmTrend() ? SummaryStyle::Enabled : mStyle.alarmPoints;
        const auto outOfRange = mStyle.checksAlarmPoints ? OutOfRange::ShowOver : OutOfRange::ShowNumber;
        addRow(Text::Warning, shown, kAnyGas, reading(&GasSlot::Warning, outOfRange));
        addRow(Text::Alarm, shown, kAnyGas, reading(&GasSlot::Alarm, outOfRange));
        addRow(Text::Stel, shown, kToxicGases, reading(&GasSlot::Stel, outOfRange));
        addRow(Text::Twa, shown, kToxicGases, reading(&GasSlot::Twa, outOfRange));
    }

    // Returns a function that addRow() calls for the channels it shows. The member pointer and the
    // range rule are copied into it, but the log is reached through `this`, so it must not outlive
    // the object.
    CellMaker reading(float GasSlot::*value, OutOfRange outOfRange) const
    {
        return [=, this](int channel) {
            const GasSlot& gas = mLog.gases[channel];
            return readingCell(gas.*value, scaleOf(gas), outOfRange);
        };
    }

    CellMaker time(float GasSlot::*value, DateTime GasSlot::*date) const
    {
        return
            [=, this](int channel) { return FormatEventTime(mLog.gases[channel].*value, mLog.gases[channel].*date); };
    }

    // `appliesTo` matters only when the style stars cells that do not apply, and then it wins over
    // a missing value. With kToxicGases, channel 0 tests 0b001100 & 0b000001, which is 0, and gets
    // kNotApplicableText; channel 2 tests 0b000100 and goes on to its value or kNoValueText.
    void addRow(Text label, SummaryStyle::ShownIf shownIf, unsigned appliesTo, const CellMaker& cell,
                Qt::Alignment alignment = Qt::AlignHCenter)
    {
        QStringList cells;
        for (int channel = 0; channel < kGasColumns; ++channel) {
            const GasSlot& gas = mLog.gases[channel];
            // With Enabled the channel's own switch decides; otherwise a stored maximum is taken
            // as the sign that the channel has data.
            const bool shown = shownIf == SummaryStyle::Enabled ? gas.Enable : gas.Max != GasValueCode::NoData;
            if (mStyle.starsWhereNotApplicable && !(appliesTo & (1u << channel)))
                cells += kNotApplicableText;
            else
                cells += shown ? cell(channel) : kNoValueText;
        }
        addGasRow(mTable, label, cells, alignment);
    }

    const LogSummary& mLog;
    const SummaryStyle& mStyle;
    CellTable mTable;
};

/// Of a log that each download adds to.
CellTable runningLogSummary(const LogSummary& log, const SummaryStyle& style)
{
    CellTable table = emptySummary(0, 2, style);
    // The station is left out for a sensor history alone, and there only if the style says so.
    addIds(table, log.header, log.kind != LogKind::SensorHistory || style.sensorHistoryHasStation);
    addProperty(table, GetResString(Text::LastDownload), dateText(log.header.Dates));
    return table;
}

CellTable monthSummary(const LogSummary& log, const SummaryStyle& style)
{
    CellTable table = emptySummary(0, 2, style);
    addProperty(table, GetResString(Text::SamplingMonth), log.header.FolderID);
    addIds(table, log.header);
    return table;
}

} // namespace

LogSummary summaryOf(const LogRecord& record)
{
    LogSummary log{.kind = record.kind(), .header = record.header};
    for (int channel = 0; channel < kGasColumns; ++channel)
        log.gases[channel] = record.gas(channel).shown();
    if (const auto* trend = dynamic_cast<const TrendRecord*>(&record))
        log.dataCount = trend->DataCount();
    // Added to the count assigned above, so this step must come second or the events would be
    // overwritten.
    if (const auto* interval = dynamic_cast<const clsInterval*>(&record))
        log.dataCount += interval->EventCount();
    return log;
}

CellTable summaryTable(const LogSummary& log, const SummaryStyle& style)
{
    using enum LogKind;
    switch (log.kind) {
    case IntervalTrend:
    case BarHole:
    case AlarmTrend: return TrendSummary(log, style).build();
    case SnapShot:
    case LeakCheck: return monthSummary(log, style);
    case CalibrationHistory:
    case BumpTest:
    case AlarmEvents:
    case TroubleEvents:
    case PowerEvents:
    case SensorHistory:
    case SettingChanges: return runningLogSummary(log, style);
    default: return CellTable(1, 1);
    }
}

CellTable beginSummary(const LogHeader& header, int cols, const SummaryStyle& style)
{
    return nameDateAndIds(header, cols, style, Text::SamplingDateTime, dateText(header.Dates));
}

void addProperty(CellTable& table, const QString& label, const QString& value)
{
    const int row = table.addRow();
    table.SetGridRow(row, 0, true, {label, value});
    // Merged only in tables wider than label and value, where the cells after the value have no
    // text.
    table.setMergeRow(row, table.Cols() > 2);
}

void addGasTitles(CellTable& table, const QStringList& titles, const SummaryStyle& style)
{
    addGasRow(table, Text::Gas, titles);
    // Shades the row just added, hence Rows() - 1, from the style's first shaded column to the
    // right edge.
    for (int col = style.firstShadedCol; col < table.Cols(); ++col)
        table.at(table.Rows() - 1, col).back = kGasTitleShade;
}

void addGasRow(CellTable& table, Text label, const QStringList& cells, Qt::Alignment alignment)
{
    const int row = table.addRow(QStringList{GetResString(label)} + cells);
    // Starts at 1, so the label keeps its own alignment.
    for (int col = 1; col < table.Cols(); ++col)
        table.at(row, col).alignment = alignment;
}

CellTable emptySummary(int rows, int cols, const SummaryStyle& style)
{
    CellTable table(1 + rows, cols);
    // QStringList(n, text) repeats the text: with lastValueTitleCol 2, columns 1 and 2 carry the
    // value title.
    table.SetGridRow(0, 0, false,
                     QStringList{GetResString(Text::Property)} +
                         QStringList(style.lastValueTitleCol, GetResString(Text::Value)));
    table.setMergeRow(0);
    for (int col = 0; col < cols; ++col)
        table.at(0, col).alignment = Qt::AlignHCenter;
    return table;
}

} // namespace kt410

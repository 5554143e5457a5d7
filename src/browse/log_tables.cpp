/*
 * Turns a loaded log into the table that is shown and printed, and into the summary above it.
 * recordTable picks the table class by the log's kind; where it gives null, browseTable makes an
 * EventTable over the database instead. The tables of tests, snapshots and leak checks share
 * ownership of the record and make each cell from it on request, while the one for settings works
 * out its lines when it is built. The functions at the end give titles and wording that do not
 * depend on a table.
 */
#include "browse/log_tables.h"

#include "browse/leak_bar.h"
#include "foundation/dates.h"
#include "presentation/event_table.h"

namespace kt410 {
namespace {

constexpr QRgb kTestBandGrey = qRgb(240, 240, 240);
constexpr QRgb kBaseReadingYellow = qRgb(255, 255, 0);

QString dateText(DateTime date)
{
    return date == kNoDate ? QString() : generalDate(date);
}

// Each test takes as many rows as historyLines gives for the kind, with a column for each gas
// channel. The enum follows the order of historyTitles and must change with it.
class HistoryTable : public BrowseTable {
public:
    HistoryTable(std::shared_ptr<const clsHistory> history, LogKind kind)
        : BrowseTable(historyTitles(), {DateCol, LabelCol}), mHistory(std::move(history)), mLines(historyLines(kind))
    {
    }

private:
    enum { NumberCol, DateCol, LabelCol, FirstGasCol };

    int dataRows() const override { return mHistory->DataCount() * int(mLines.size()); }

    Cell dataCell(int index, int col) const override
    {
        const int test = index / int(mLines.size());
        const HistoryLine& line = mLines[index % mLines.size()];
        // GasName leads both lists of lines, so it marks where a test begins.
        const bool firstLine = line.item == HistoryLine::GasName;
        const QColor back = firstLine ? QColor(kTestBandGrey) : QColor();
        switch (col) {
        case NumberCol: return {firstLine ? QString::number(test + 1) : QString()};
        case DateCol: return {firstLine ? dateText(mHistory->Dates(test)) : QString(), back};
        case LabelCol: return {GetResString(line.label), back};
        }

        const int channel = col - FirstGasCol;
        // The titles run to kGasColumns, but a test is read by slot, so a column beyond kGasSlots
        // gets its text without asking the record.
        if (channel >= kGasSlots)
            return {kNoValueText, back};
        const auto reading = [](float value, const GasScale& scale) { return readingCell(value, scale); };
        Cell cell{line.text(mHistory->cell(channel, test), reading), back};
        if (line.item == HistoryLine::Judge && cell.text != kNoValueText)
            cell.alignment = Qt::AlignLeft;
        return cell;
    }

    std::shared_ptr<const clsHistory> mHistory;
    std::span<const HistoryLine> mLines;
};

/// The settings that each change has altered, newest change first.
class SettingTable : public BrowseTable {
public:
    // Each line depends on an earlier image, so all of them are worked out here, and the cells are
    // then made without the log.
    explicit SettingTable(const clsSettingEvent& log)
        : BrowseTable({GetResString(Text::ColumnNo), GetResString(Text::ColumnDateTime), "Setting", "Value"},
                      {DateCol, SettingCol, ValueCol})
    {
        std::vector<SettingChangeItem> changes = log.items;
        // Oldest first, since each image is compared with an earlier one. The stable sort keeps
        // changes of the same date in their stored order.
        std::ranges::stable_sort(changes, {}, &SettingChangeItem::ChangeDate);
        QString previous;
        for (const SettingChangeItem& change : changes) {
            const QStringList altered = alteredSettings(previous, change.SettingData);
            // Backwards, so that turning the list round leaves the settings of one change in their order.
            for (auto line = altered.crbegin(); line != altered.crend(); ++line)
                mLines.push_back({change.ChangeDate, *line});
        }
        // Lines A, B of an older change and C, D of a newer one were stored as B, A, D, C and now
        // read C, D, A, B.
        std::ranges::reverse(mLines);
    }

private:
    enum { NumberCol, DateCol, SettingCol, ValueCol };

    struct Line {
        DateTime date;
        QString labelAndValue;
    };

    /// Moves `previous` on to `image`. An image that cannot be decoded gives one empty line and is not compared with.
    static QStringList alteredSettings(QString& previous, const QString& image)
    {
        try {
            // The first image has none before it and is compared with a text of the same length
            // that is all F.
            const QString blankMemory(image.size(), u'F');
            const QStringList lines =
                clsSettingEvent::getChangeData(previous.isEmpty() ? blankMemory : previous, image);
            // Reached only if the decoding succeeded: after an image that fails, the next is
            // compared with the last good one.
            previous = image;
            return lines;
        } catch (const Failure&) {
            return {QString()};
        }
    }

    int dataRows() const override { return int(mLines.size()); }

    Cell dataCell(int index, int col) const override
    {
        const Line& line = mLines[index];
        switch (col) {
        case NumberCol: return {QString::number(index + 1)};
        case DateCol: return {dateText(line.date)};
        case SettingCol: return {line.labelAndValue.section(u'\t', 0, 0)};
        // Only the first tab separates label and value; any further ones stay in the value.
        default: return {line.labelAndValue.section(u'\t', 1)};
        }
    }

    std::vector<Line> mLines;
};

/// Two rows for each snapshot: its reading, and under that its alarm.
class SnapTable : public BrowseTable {
public:
    explicit SnapTable(std::shared_ptr<const SpotRecord> month)
        : BrowseTable({GetResString(Text::ColumnNo), GetResString(Text::UserId), GetResString(Text::StationId),
                       GetResString(Text::ColumnDateTime)}),
          mMonth(std::move(month))
    {
        // Goes through the member, because the parameter has been moved from by now.
        addGasColumns(*mMonth);
    }

private:
    enum { NumberCol, UserCol, StationCol, DateCol, GasCol };

    int dataRows() const override { return 2 * int(mMonth->rows().size()); }

    Cell dataCell(int index, int col) const override
    {
        // Index 4 is the reading of snapshot 2, shown as number 3, and index 5 is its alarm, which
        // fills one cell only.
        const SpotRow& snap = mMonth->row(index / 2);
        if (index % 2 == 1)
            return col == GasCol ? Cell{snapStatusText(snap), GetEventColor(AlarmBitsToValue(snap.status))} : Cell();
        switch (col) {
        case NumberCol: return {QString::number(index / 2 + 1)};
        case UserCol: return {snap.UserID};
        case StationCol: return {snap.StationID};
        case DateCol: return {dateText(snap.Dates)};
        case GasCol: return {readingCell(snap.value, scaleOf(snap))};
        default: return {};
        }
    }

    std::shared_ptr<const SpotRecord> mMonth;
};

/// The bar level is shown as a picture. A hidden column has it as a number, for the report.
class LeakTable : public BrowseTable {
public:
    explicit LeakTable(std::shared_ptr<const SpotRecord> month)
        : BrowseTable(leakCheckTitles(), {UserCol, StationCol, BarCol}), mMonth(std::move(month))
    {
        // Must come after the seven titles, so that the column gets index 7, which is LevelCol.
        addHiddenColumn();
        // Thirteen pictures, since level 0 has its own with no bar lit. They are drawn once, and
        // dataCell finds them by index.
        for (int level = 0; level <= kLeakBars; ++level)
            il_leakbar += leakBarPicture(level);
    }

    int PictureHeight() const override { return kLeakBarPictureSide; }
    /// The bar mark's column prints the level that its picture shows.
    QList<int> PrintOrder() const override
    {
        return {NumberCol, UserCol, StationCol, GasCol, DateCol, LevelCol, ModeCol};
    }

private:
    enum { NumberCol, UserCol, StationCol, GasCol, DateCol, BarCol, ModeCol, LevelCol };

    int dataRows() const override { return int(mMonth->rows().size()); }

    Cell dataCell(int index, int col) const override
    {
        const SpotRow& check = mMonth->row(index);
        const QColor back = check.Mode == u"BASE" ? QColor(kBaseReadingYellow) : QColor();
        switch (col) {
        case NumberCol: return {QString::number(index + 1), back};
        case UserCol: return {check.UserID, back};
        case StationCol: return {check.StationID, back};
        case GasCol: return {check.Name, back};
        case DateCol: return {dateText(check.Dates), back};
        // A status outside the list, such as one that stands for no data, gets a null picture from
        // value, where at would require a valid index.
        case BarCol: return {.text = " ", .back = back, .picture = il_leakbar.value(check.status)};
        case ModeCol: return {leakModeText(check.Mode), back};
        default: return {leakLevelText(check), back};
        }
    }

    std::shared_ptr<const SpotRecord> mMonth;
    QList<QImage> il_leakbar; ///< by level
};

} // namespace

std::shared_ptr<const Table> browseTable(Database& database, const BrowseDatasType& log, const TableOptions& options)
{
    if (auto table = recordTable(log, options))
        return table;
    return std::make_shared<EventTable>(database, log.Types, log.SeqNo);
}

// The kind must match the class of the record, because the casts give a null pointer for any other
// class.
std::shared_ptr<const Table> recordTable(const BrowseDatasType& log, const TableOptions& options)
{
    using enum LogKind;
    switch (log.Types) {
    case IntervalTrend:
        return std::make_shared<IntervalTable>(std::dynamic_pointer_cast<const clsInterval>(log.record), options);
    case AlarmTrend: return std::make_shared<AlarmTable>(std::dynamic_pointer_cast<const clsAlarm>(log.record));
    case CalibrationHistory:
    case BumpTest:
        return std::make_shared<HistoryTable>(std::dynamic_pointer_cast<const clsHistory>(log.record), log.Types);
    case SettingChanges: return std::make_shared<SettingTable>(*log.SettingData());
    case SnapShot: return std::make_shared<SnapTable>(std::dynamic_pointer_cast<const SpotRecord>(log.record));
    case LeakCheck: return std::make_shared<LeakTable>(std::dynamic_pointer_cast<const SpotRecord>(log.record));
    case AlarmEvents:
    case TroubleEvents:
    case PowerEvents:
    // Null sends browseTable to the database, whereas the empty table below is a result in itself.
    case SensorHistory: return nullptr;
    default: return std::make_shared<CellTable>();
    }
}

CellTable browseSummary(const BrowseDatasType& log, const Table& table, const SummaryStyle& style)
{
    LogSummary summary = summaryOf(*log.record);
    summary.kind = log.Types;
    // An interval table is built with options, so its own count and end replace those taken from
    // the record. For other tables the cast gives null and the record's figures stay.
    if (const auto* trend = dynamic_cast<const IntervalTable*>(&table)) {
        summary.dataCount = trend->dataCount();
        summary.cutOff = trend->cutOff();
    }
    return summaryTable(summary, style);
}

QString HistoryLine::text(const HistoryGasSlot& gas,
                          const std::function<QString(float, const GasScale&)>& reading) const
{
    // Taken from the slot itself, so each gas is written with its own unit and decimals.
    const GasScale scale{.fullScale = gas.FullScale, .decimals = gas.Points, .unit = gas.Unit, .ratio = gas.Ratio};
    switch (item) {
    case GasName: return gas.GasName;
    case Before: return reading(gas.Before, scale);
    case After: return reading(gas.After, scale);
    case Judge: return judgeText(gas.Judge);
    }
    return {};
}

// The arrays are static because the caller gets only a span, which HistoryTable keeps as long as
// it lives. Neither is empty, and its divisions by the line count rely on that.
std::span<const HistoryLine> historyLines(LogKind kind)
{
    using enum HistoryLine::Item;
    static constexpr HistoryLine kCalibration[] = {
        {Text::CalGas, GasName}, {Text::CalBefore, Before}, {Text::CalAfter, After}};
    static constexpr HistoryLine kBumpTest[] = {{Text::CalGas, GasName},
                                                {Text::BumpTestResult, Before},
                                                {Text::BumpConcentration, After},
                                                {Text::BumpJudge, Judge}};
    if (kind == LogKind::BumpTest)
        return kBumpTest;
    return kCalibration;
}

QStringList historyTitles()
{
    // The third title is empty, above the line labels.
    QStringList titles = {GetResString(Text::ColumnNo), GetResString(Text::ColumnDateTime), {}};
    for (int channel = 0; channel < kGasColumns; ++channel)
        titles += "Ch" + QString::number(channel + 1);
    return titles;
}

// In the order of LeakTable's enum up to ModeCol; the hidden level column has no title.
QStringList leakCheckTitles()
{
    return {GetResString(Text::ColumnNo),
            GetResString(Text::UserId),
            GetResString(Text::StationId),
            "Gas",
            GetResString(Text::ColumnDateTime),
            GetResString(Text::BarMark),
            "MODE"};
}

QString leakModeText(const QString& mode)
{
    return GetResString(mode == u"2" ? Text::Normal : mode == u"4" ? Text::DifferentialLow : Text::DifferentialHigh);
}

QString leakLevelText(const SpotRow& check)
{
    return check.status == GasValueCode::NoData ? QString() : QString::number(check.status);
}

// Reduces the alarm bits with the same call that SnapTable uses for the colour, so that text and
// colour speak of the same alarm.
QString snapStatusText(const SpotRow& row)
{
    return GasValueToString(float(AlarmBitsToValue(row.status)), row.Point);
}

} // namespace kt410

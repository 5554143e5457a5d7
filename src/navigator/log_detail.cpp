/*
 * Builds the table that previews one stored log. logDetail reads the header row inside a read
 * transaction, wraps it with the database in a StoredLog, and chooses a builder by the kind of
 * log. Trends are shown from the header, and for alarms also from a work file; the other kinds
 * query their newest items as well. The builders cope with a missing header or missing items by
 * returning a table with blank rows, so the caller gets a table in these cases too.
 */
#include "navigator/log_detail.h"

#include "foundation/schema.h"
#include "foundation/work_file.h"
#include "presentation/event_table.h"
#include "presentation/reading_cell.h"
#include "presentation/summary.h"
#include "records/log_kinds.h"
#include "records/log_queries.h"
#include "records/trend/alarm.h"

#include <QFileInfo>

namespace kt410 {
namespace {

// One column for the captions and one for each gas.
constexpr int kSummaryCols = 1 + kGasColumns;
constexpr int kAlarmSummaryRows = 13;
constexpr int kIntervalSummaryRows = 17;

/// A longer log shows fewer, to leave room for an empty row and the total.
constexpr int kMostEvents = 10;
// Eight events, the empty row and the total fill the same ten rows as the longest list that is
// shown whole.
constexpr int kEventsAboveTotal = 8;
constexpr int kMostTests = 2;
constexpr int kBumpTestGases = 5;
constexpr int kLeakExtraChannel = 3;

/// The log that is shown. Without a header it has no items.
struct StoredLog {
    // Only borrowed: a StoredLog is used while logDetail holds its read transaction.
    Database& database;
    LogRef ref;
    std::optional<Row> head;

    struct Items {
        std::vector<Row> newest;
        // Counts everything stored for the log, however few rows `newest` was limited to.
        qint64 count = 0;
    };

    Items items(int most) const
    {
        const bool sensors = ref.Types == LogKind::SensorHistory;
        // Only the table of the sensor history is checked for; without it the log reads as one
        // that has no items.
        if (!head || (sensors && !database.hasTable(kSensorHistoryTable)))
            return {};
        const QString table = sensors ? kSensorHistoryTable : findLogKind(ref.Types)->itemTables.first();
        const QString from = " FROM " + table + " WHERE RelNo = ?";
        // Items with equal dates are ordered by rowid, the higher first, so the limit cuts at a
        // definite place. A count(*) gives one row even when nothing matches, which is why
        // firstRow is followed without a check.
        return {database.rows("SELECT *" + from + " ORDER BY Dates DESC, rowid DESC LIMIT ?", {ref.SeqNo, most}),
                database.firstRow("SELECT count(*) AS n" + from, {ref.SeqNo})->integer("n")};
    }

    std::optional<Row> newestItem() const
    {
        const Items found = items(1);
        return found.newest.empty() ? std::nullopt : std::optional(found.newest.front());
    }
};

CellTable titledTable(const QStringList& titles)
{
    // Centres the cells of the title row only; rows that are added later take their alignment from
    // the column, where a caller sets one.
    CellTable table(titles);
    for (int col = 0; col < table.Cols(); ++col)
        table.at(0, col).alignment = Qt::AlignHCenter;
    return table;
}

// A Null column reads as an empty text, not enabled, no data, no decimals or no date.

float gasValue(const Row& row, int channel, const char* item)
{
    return row.single(gasColumn(channel, item), GasValueCode::NoData);
}

LogHeader headerOf(const Row& head)
{
    return {.Names = head.text("Names"),
            .Dates = head.date("Dates", kNoDate),
            .Last = head.date("Last", kNoDate),
            .UserID = head.text("UserID"),
            .StationID = head.text("StationID"),
            .SerialNo = head.text("SerialNo"),
            .Interval = head.smallInteger("Interval"),
            .Dcount = head.smallInteger("Dcount"),
            .LunchBreak = head.smallInteger("LunchBreak")};
}

/// The part of a gas that headers and items have alike.
GasSlot gasOf(const Row& row, int channel)
{
    // Works for a header row or an item row because both name these columns through gasColumn. The
    // fields not named here keep their defaults until trendGasOf fills them from a header.
    return {.Name = row.text(gasColumn(channel, "Name")),
            .Full = gasValue(row, channel, "Full"),
            .Point = row.smallInteger(gasColumn(channel, "Point")),
            .Unit = row.text(gasColumn(channel, "Unit")),
            .Enable = row.yesNo(gasColumn(channel, "Enable"))};
}

GasSlot trendGasOf(const Row& head, int channel)
{
    GasSlot gas = gasOf(head, channel);
    gas.Avr = gasValue(head, channel, "Avr");
    gas.Max = gasValue(head, channel, "Max");
    gas.Min = gasValue(head, channel, "Min");
    gas.MaxDate = head.date(gasColumn(channel, "MaxDate"), kNoDate);
    gas.MinDate = head.date(gasColumn(channel, "MinDate"), kNoDate);
    gas.Warning = gasValue(head, channel, "Warning");
    gas.Alarm = gasValue(head, channel, "Alarm");
    gas.Stel = gasValue(head, channel, "STEL");
    gas.Twa = gasValue(head, channel, "TWA");
    return gas;
}

/// The reading of each gas at the moment of the alarm; no data when the log has no work file.
std::array<float, kGasColumns> ReadDasValue(const Row& head, const QString& trendFolder)
{
    const QString folderId = head.text("FolderID");
    // The ID is checked before a path is built from it.
    if (!TrendWorkFile::isMonthFolder(folderId))
        return TrendSample().values;
    const QString path = TrendWorkFile::path(trendFolder, folderId, head.text("Names"));
    if (!QFileInfo::exists(path))
        return TrendSample().values;
    const TrendWorkFile file(path);
    // Samples are numbered from 0, so the one at kAlarmSample exists only when the count is
    // greater than that number. A shorter file gives the same result as a missing one.
    return file.count() > clsAlarm::kAlarmSample ? file.sample(clsAlarm::kAlarmSample).values : TrendSample().values;
}

CellTable trendDetail(const StoredLog& log, const QString& trendFolder)
{
    const bool alarm = log.ref.Types == LogKind::AlarmTrend;
    // Without a header there is nothing to count the rows from, so the kind of trend decides how
    // many empty ones stand in.
    if (!log.head)
        return emptySummary(alarm ? kAlarmSummaryRows : kIntervalSummaryRows, kSummaryCols, kDataPageSummary);

    LogSummary summary{.kind = log.ref.Types, .header = headerOf(*log.head)};
    summary.dataCount = summary.header.Dcount;
    for (int channel = 0; channel < kGasColumns; ++channel)
        summary.gases[channel] = trendGasOf(*log.head, channel);
    // Only an alarm trend opens its work file; for the other kinds alarmMoment keeps its default.
    if (alarm)
        summary.alarmMoment = ReadDasValue(*log.head, trendFolder);
    return summaryTable(summary, kDataPageSummary);
}

/// A snapshot or leak check without its header or its item keeps the rows, empty.
CellTable withAllSpotRows(CellTable table)
{
    // More rows than kSummaryGasRow mean that the gas rows are already there, and the table passes
    // unchanged. Otherwise it is brought to exactly that many rows, so that the titles land at
    // index kSummaryGasRow; their caption is then blanked and an empty row takes the place of the
    // reading.
    if (table.Rows() <= kSummaryGasRow) {
        table.setRows(kSummaryGasRow);
        addGasTitles(table, {}, kDataPageSummary);
        table.at(kSummaryGasRow, 0).text.clear();
        table.addRow();
    }
    return table;
}

CellTable snapShotDetail(const StoredLog& log)
{
    if (!log.head)
        return withAllSpotRows(emptySummary(0, kSummaryCols, kDataPageSummary));
    CellTable table = beginSummary(headerOf(*log.head), kSummaryCols, kDataPageSummary);
    // Two blank properties, as many rows as ShowLeakData adds with its mode and one blank, come
    // before the gas titles.
    addProperty(table);
    addProperty(table);
    if (const auto item = log.newestItem()) {
        const GasSlot gas = gasOf(*item, 0);
        addGasTitles(table, {gas.title()}, kDataPageSummary);
        // Whether the gas is enabled is taken from the header, while its name, scale and reading
        // come from the item.
        addGasRow(table, Text::SnapConcentration,
                  {gasOf(*log.head, 0).Enable ? readingCell(gasValue(*item, 0, "val"), scaleOf(gas)) : kNoValueText});
    }
    return withAllSpotRows(std::move(table));
}

QString leakModeText(int mode)
{
    // A mode other than these three leaves the cell empty.
    switch (mode) {
    case 2: return GetResString(Text::Normal);
    case 4: return GetResString(Text::DifferentialLow);
    case 5: return GetResString(Text::DifferentialHigh);
    default: return {};
    }
}

CellTable ShowLeakData(const StoredLog& log)
{
    if (!log.head)
        return withAllSpotRows(emptySummary(0, 2, kDataPageSummary));
    const auto item = log.newestItem();
    // The extra gas is described by the item, not by the header, so it is known only when an item
    // was found.
    const GasSlot extraGas = item ? gasOf(*item, kLeakExtraChannel) : GasSlot();
    const LogHeader header = headerOf(*log.head);

    // The third column exists only for an enabled extra gas.
    CellTable table = beginSummary(header, extraGas.Enable ? 3 : 2, kDataPageSummary);
    // For a leak check the header's LunchBreak field holds the mode.
    addProperty(table, "MODE", leakModeText(header.LunchBreak));
    addProperty(table);
    // The properties stay out of the extra gas's column; a table without one drops its cells.
    for (int row = 0; row < table.Rows(); ++row)
        table.SetGridRow(row, 2, false, {QString()});
    if (item) {
        addGasTitles(table, {item->text("Gas1Name"), extraGas.title()}, kDataPageSummary);
        // Gas1sts is shown as the stored text; only the extra channel is formatted as a reading
        // with a scale.
        addGasRow(table, Text::BarMark,
                  {item->text("Gas1sts"), readingCell(gasValue(*item, kLeakExtraChannel, "val"), scaleOf(extraGas))});
    }
    return withAllSpotRows(std::move(table));
}

/// The cells after the date and the title, for a gas that the header names.
using TestCells = QStringList (*)(const Row& test, int channel, const GasSlot& gas);

/// The newest calibrations or bump tests, each in a block of one row per gas.
CellTable testDetail(const StoredLog& log, const QStringList& titles, int gases, TestCells cells)
{
    CellTable table = titledTable(QStringList{"DateTime", "Gas"} + titles);
    // The titles are centred already; this centres the values below them and leaves the date and
    // gas columns as they are.
    for (int col = 2; col < table.Cols(); ++col)
        table.setColAlignment(col, Qt::AlignHCenter);

    // Without a header items() returns no tests, so the loop below can follow log.head unchecked.
    const auto [tests, count] = log.items(kMostTests);
    for (const Row& test : tests) {
        for (int channel = 0; channel < gases; ++channel) {
            const GasSlot gas = gasOf(*log.head, channel);
            // The header decides which gases count: a channel that it does not name gets
            // placeholders, and `cells` is not called for it.
            table.addRow(QStringList{dateCell(test.dateIfAny("Dates")), gas.title()} +
                         (gas.title() == kNoGasTitle ? QStringList(2, kNoValueText) : cells(test, channel, gas)));
        }
        // Blank rows bring each test up to kGasColumns rows. Calibrations already have that many
        // and gain none.
        table.setRows(table.Rows() + kGasColumns - gases);
    }
    if (count == 0)
        table.addRow();
    // Uses the stored count, not the number of tests read: with 3 stored, two blocks are followed
    // by a total of 3.
    if (count > kMostTests)
        table.addRow({"...", "Total", QString::number(count), "Datas"});
    return table;
}

QStringList calibrationCells(const Row& test, int channel, const GasSlot& gas)
{
    // Full scale and decimals come from the header, the unit from the calibration itself.
    const GasScale scale{gas.Full, gas.Point, test.text(gasColumn(channel, "Unit"))};
    return {readingCell(gasValue(test, channel, "Before"), scale),
            readingCell(gasValue(test, channel, "After"), scale)};
}

QStringList bumpTestCells(const Row& test, int channel, const GasSlot& gas)
{
    // Here the test supplies the scale and the header only the decimals, unlike in
    // calibrationCells.
    GasScale scale = scaleOf(gasOf(test, channel));
    scale.decimals = gas.Point;
    // In a bump test the Before column holds the result and After the concentration.
    const float result = gasValue(test, channel, "Before");
    const float concentration = gasValue(test, channel, "After");
    // A concentration without data gets no unit, and a result without data gets the placeholder
    // instead of a judgement, whatever the Judge column holds.
    return {readingCell(result, scale),
            GasValueToString(concentration, gas.Point) + u' ' +
                (concentration == GasValueCode::NoData ? QString() : scale.unit),
            result == GasValueCode::NoData ? kNoValueText : judgeText(test.smallInteger(gasColumn(channel, "Judge")))};
}

CellTable ShowHistoryData(const StoredLog& log)
{
    return testDetail(log, {"Before", "After"}, kGasColumns, calibrationCells);
}

CellTable eventDetail(const StoredLog& log)
{
    const auto [newest, count] = log.items(kMostEvents);
    // Row 0 of the events holds the titles and the events start at row 1, newest first. At most
    // kMostEvents were read, so no higher row may be asked for.
    const EventTable events(log.ref.Types, newest, EventLayout::Preview);
    CellTable table = titledTable(events.rowTexts(0));
    for (int col = 0; col < table.Cols(); ++col)
        table.setColAlignment(col, events.ColAlignment(col));

    const bool cut = count > kMostEvents;
    // With 10 stored events, rows 1 to 10 are shown. With 11, rows 1 to 8 are shown, then an empty
    // row and a total of 11.
    for (int row = 1; row <= (cut ? kEventsAboveTotal : count); ++row)
        table.addRow(events.rowTexts(row));
    // The same empty row also stands in for the events of an empty log.
    if (cut || count == 0)
        table.addRow();
    if (cut) {
        const QString total = QString::number(count) + " Datas";
        // Alarm and trouble events have the number in a cell of its own; for the other kinds it
        // shares the cell with the word.
        const bool apart = log.ref.Types == LogKind::AlarmEvents || log.ref.Types == LogKind::TroubleEvents;
        table.addRow(apart ? QStringList{"...", "Total", total} : QStringList{"...", "Total " + total});
    }
    return table;
}

} // namespace

CellTable emptyDetail()
{
    CellTable table = titledTable({GetResString(Text::EmptyDetailProperty), GetResString(Text::EmptyDetailValue)});
    table.addRow();
    return table;
}

CellTable folderDetail()
{
    CellTable table = titledTable({GetResString(Text::Property), GetResString(Text::Value)});
    table.addRow({GetResString(Text::Type), GetResString(Text::TypeFolder)});
    return table;
}

CellTable logDetail(Database& database, const LogRef& ref, const QString& trendFolder)
{
    using enum LogKind;
    // The head and the items that it shows from one state of the file.
    const Transaction reading(database, Transaction::Kind::Read);
    // Read after the transaction has begun, and the table is complete before the transaction ends
    // on return. The header may be missing, which each builder handles for itself.
    const StoredLog log{database, ref, logHeadRow(database, ref.SeqNo, ref.ModelName)};
    switch (ref.Types) {
    case IntervalTrend:
    case BarHole:
    case AlarmTrend: return trendDetail(log, trendFolder);
    case SnapShot: return snapShotDetail(log);
    case LeakCheck: return ShowLeakData(log);
    case CalibrationHistory: return ShowHistoryData(log);
    case BumpTest: return testDetail(log, {"Test Result", "Concentration", "Judge"}, kBumpTestGases, bumpTestCells);
    case AlarmEvents:
    case TroubleEvents:
    case PowerEvents:
    case SettingChanges:
    case SensorHistory: return eventDetail(log);
    // A kind without a preview gets the titles and one empty row.
    default: return emptyDetail();
    }
}

} // namespace kt410

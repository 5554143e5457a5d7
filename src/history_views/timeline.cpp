/*
 * Gathers the logs of one serial number into a single list of entries in time order and serves it
 * as a table or as CSV text. The constructor walks kSources; for each kind, appendKind() finds the
 * log headers, readLog() turns a header and its items into entries, and repeats from earlier logs
 * are dropped. A stable sort then mixes the kinds. makeCell() works each cell out from the sorted
 * entries on request, so nothing but the entries is stored.
 */
#include "history_views/timeline.h"

#include "foundation/dates.h"
#include "foundation/delimited.h"
#include "foundation/gas.h"
#include "foundation/log_kind.h"
#include "foundation/schema.h"
#include "foundation/text_helpers.h"
#include "presentation/event_colors.h"
#include "records/events/gas_events.h"

#include <algorithm>
#include <set>

namespace kt410 {
namespace {

using Entry = Timeline::Entry;
using Entries = std::vector<Entry>;

/// The time line is a service tool, and in English whatever the user's language.
constexpr std::array<const char*, Timeline::ColumnCount> kTitles = {
    "No",          "Date Time",   "Power Event", "Trouble Event", "Interval Trend",
    "Alarm Event", "Alarm Trend", "Calibration", "Bump Test",     "Setting Event"};

constexpr QColor kPowerOnColor(0, 255, 0);
constexpr int kIntervalEventGases = 5;

QString gasWithUnit(const Row& row, int channel)
{
    return row.text(gasColumn(channel, "Name")) + u'(' + row.text(gasColumn(channel, "Unit")) + u')';
}

// What a header says by itself.

Entries intervalBounds(const Row& header)
{
    // A trend whose header has no end date gets a "Start" entry alone.
    Entries bounds = {{header.date("Dates"), "Start"}};
    if (const DateTime end = header.date("Last", kNoDate); end != kNoDate)
        bounds.push_back({end, "End"});
    return bounds;
}

Entries alarmTrend(const Row& header)
{
    return {{header.date("Dates"), "Trend"}};
}

// What one item of a log says.

Entry powerEvent(const Row&, const Row& item)
{
    // Only switching on colours the row; for OFF the colour stays invalid.
    const bool on = item.yesNo("Power_Type");
    return {.time = item.date("Dates"), .text = on ? "ON" : "OFF", .rowColor = on ? kPowerOnColor : QColor()};
}

Entry settingChange(const Row&, const Row& item)
{
    return {item.date("ChangeDate"), "Change"};
}

// The colour goes to the event's own cell, not to the whole row as in powerEvent().
Entry eventOf(const QString& subject, const Row& item)
{
    const int code = item.smallInteger("Alarm_Type");
    return {item.date("Dates"), subject + u' ' + EventShortName(code), GetEventColor(code)};
}

Entry troubleEvent(const Row&, const Row& item)
{
    return eventOf(item.smallInteger("GasNo") == kBodyGasNo ? "Body" : item.text("GasName"), item);
}

Entry alarmEvent(const Row&, const Row& item)
{
    return eventOf(item.text("GasName"), item);
}

/// "CH4(%LEL) ALARM;O2(%) WARNING" in the last gas's colour, or the first event of the body by itself.
Entry intervalEvent(const Row& header, const Row& item)
{
    const DateTime time = item.date("Datetimes");
    QStringList parts;
    QColor color;
    for (int channel = 0; channel < kIntervalEventGases; ++channel) {
        const int code = item.smallInteger(gasColumn(channel, "Event"), GasValueCode::NoData);
        // A channel without a name is passed over even if it holds an event code.
        if (code == GasValueCode::NoData || trimBlanks(header.text(gasColumn(channel, "Name"))).isEmpty())
            continue;
        color = GetEventColor(code);
        // Drops the gases gathered so far: a body event on the third channel hides alarms on the
        // first two.
        if (IsBodyEvent(code))
            return {time, EventShortName(code), color};
        parts += gasWithUnit(header, channel) + u' ' + EventShortName(code);
    }
    // With no event on any channel the text is empty, but the entry still makes a row with its
    // time.
    return {time, parts.join(u';'), color};
}

/// The gases that took part in a calibration or a bump test.
Entry testedGases(const Row&, const Row& item)
{
    QStringList gases;
    for (int channel = 0; channel < kGasColumns; ++channel) {
        // A reading before the test is what marks a gas as tested. Its name and unit come from the
        // item itself, while intervalEvent() takes them from the header.
        if (item.single(gasColumn(channel, "Before"), GasValueCode::NoData) != GasValueCode::NoData)
            gases += gasWithUnit(item, channel);
    }
    return {item.date("Dates"), gases.join(u';')};
}

// How one kind of log becomes entries. A kind may have items, a header that speaks for itself, or
// both; itemTable and fromItem must be set together, as readLog() calls fromItem whenever there is
// a table.
struct Source {
    LogKind kind;
    Timeline::Column column;
    const char* itemTable = nullptr;
    Entry (*fromItem)(const Row& header, const Row& item) = nullptr;
    const char* itemOrder = "Dates";
    Entries (*fromHeader)(const Row& header) = nullptr;
};

/// Rows that the sorting cannot tell apart stay in this order.
constexpr Source kSources[] = {
    {LogKind::PowerEvents, Timeline::PowerEvent, "Power_Event", powerEvent},
    {LogKind::SettingChanges, Timeline::SettingEvent, "Setting_Event", settingChange},
    {LogKind::TroubleEvents, Timeline::TroubleEvent, "Trouble_Event", troubleEvent},
    {LogKind::IntervalTrend, Timeline::IntervalTrend, "Interval_Event", intervalEvent, "Datetimes", intervalBounds},
    {LogKind::AlarmEvents, Timeline::AlarmEvent, "Alarm_Event", alarmEvent},
    {.kind = LogKind::AlarmTrend, .column = Timeline::AlarmTrend, .fromHeader = alarmTrend},
    {LogKind::CalibrationHistory, Timeline::Calibration, "cHistory", testedGases},
    {LogKind::BumpTest, Timeline::BumpTest, "Bump", testedGases},
};

Entries readLog(Database& database, const Source& source, const Row& header)
{
    Entries entries = source.fromHeader ? source.fromHeader(header) : Entries();
    if (source.itemTable) {
        // Items point to their header by RelNo, which holds the header's SeqNo.
        database.forEachRow(
            QString("SELECT * FROM %1 WHERE RelNo = ? ORDER BY %2, SeqNo").arg(source.itemTable, source.itemOrder),
            {header.value("SeqNo")}, [&](const Row& item) { entries.push_back(source.fromItem(header, item)); });
    }
    // The functions that make the entries leave the column at its default, so it is set here for
    // header and item entries alike.
    for (Entry& entry : entries)
        entry.column = source.column;
    return entries;
}

/// A download under another user or station stores the instrument's old events again, under a new header; they count
/// once. Equal rows within one log are separate events.
void appendKind(Entries& all, Database& database, const Source& source, const QString& serialNo)
{
    // Starts empty for each kind, so equal times and texts in two different kinds of log never
    // hide each other.
    std::set<std::pair<DateTime, QString>> inEarlierLogs;
    const auto appendLog = [&](const Row& header) {
        const Entries log = readLog(database, source, header);
        for (const Entry& entry : log) {
            if (!inEarlierLogs.contains({entry.time, entry.text}))
                all.push_back(entry);
        }
        // Only after the whole log has been compared, or its own equal rows would be lost. If the
        // first log has one alarm twice at 10:00, both stay; if the second repeats them and adds
        // one at 10:05, only that one is new.
        for (const Entry& entry : log)
            inEarlierLogs.emplace(entry.time, entry.text);
    };
    // In the order of SeqNo, so the copy that stays is the one under the lowest header number.
    database.forEachRow("SELECT * FROM Log_head WHERE SerialNo = ? AND Types = ? ORDER BY SeqNo",
                        {serialNo, source.kind}, appendLog);
}

QStringView textIn(const Entry& entry, int column)
{
    return entry.column == column ? QStringView(entry.text) : QStringView();
}

/// Within one second: the interval trend's rows, their texts descending; then the rest, with OFF and ON last.
bool comesBefore(const Entry& a, const Entry& b)
{
    if (a.time != b.time)
        return a.time < b.time;
    // An entry of another kind counts as empty text here and so comes after the trend's texts;
    // descending order also puts "Start" before "End" when both have the same time.
    if (const int order = textIn(a, Timeline::IntervalTrend).compare(textIn(b, Timeline::IntervalTrend)))
        return order > 0;
    // Empty sorts before "OFF" and "OFF" before "ON", so an instrument switched off and on within
    // the same second ends as on.
    return textIn(a, Timeline::PowerEvent) < textIn(b, Timeline::PowerEvent);
}

} // namespace

Timeline::Timeline(Database& database, const QString& serialNo)
{
    for (const Source& source : kSources)
        appendKind(mEntries, database, source, serialNo);
    // Must be stable: comesBefore() finds, say, a trouble event and an alarm at the same time
    // equal, and only the order of reading then places them.
    std::ranges::stable_sort(mEntries, comesBefore);
}

QString Timeline::csvText() const
{
    QString text;
    // Row 0 holds the titles, so they become the first line; the last line gets a line end too.
    for (int row = 0; row < Rows(); ++row)
        text.append(delimitedLine(rowTexts(row), u',')).append(kLineEnd);
    return text;
}

Cell Timeline::makeCell(int row, int col) const
{
    if (row == 0)
        return {kTitles[col]};
    if (col == Number)
        return {QString::number(row)};
    // Row 0 is the titles, so row 1 shows entry 0.
    const Entry& entry = mEntries[row - 1];
    if (col == Time)
        return {entry.time == DateTime() ? QString() : generalDate(entry.time), entry.rowColor};
    if (col == entry.column)
        return {entry.text, entry.cellColor.isValid() ? entry.cellColor : entry.rowColor};
    // The cells of the other kinds are blank but keep the row's colour, so that it runs across
    // from the time onwards.
    return {.back = entry.rowColor};
}

QStringList loggedSerialNumbers(Database& database)
{
    QStringList serialNumbers;
    database.forEachRow("SELECT DISTINCT SerialNo FROM Log_head ORDER BY SerialNo", {},
                        [&](const Row& row) { serialNumbers += row.text("SerialNo"); });
    return serialNumbers;
}

bool IsBodyEvent(int code)
{
    // Both ends belong to a range, and the codes are negative, so the lower one comes first: -159
    // to -150 takes in -155, while the same pair reversed would match nothing.
    constexpr std::pair<int, int> kRanges[] = {
        {GasValueCode::Station, -180}, // to AIR
        {-172, -170},                  // CLR, CALOFF, CALON
        {-159, -150},                  // failures of the body
        {GasValueCode::Panic, GasValueCode::Down},
    };
    return std::ranges::any_of(kRanges, [code](auto range) { return code >= range.first && code <= range.second; });
}

} // namespace kt410

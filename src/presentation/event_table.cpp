/*
 * Builds the texts of logged events once, in the constructor, and then serves cells from them. The
 * kind and layout choose a list of details, each a title with a function that reads one text from
 * a database row. That one list gives both the column titles and the texts of each event, so the
 * two stay in step. makeCell() finds a stored text by its distance from the date column.
 */
#include "presentation/event_table.h"

#include "foundation/dates.h"
#include "foundation/gas.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/texts.h"
#include "records/events/gas_events.h"
#include "records/log_queries.h"

namespace kt410 {
namespace {

QString channel(const Row& item)
{
    const int gasNo = item.smallInteger("GasNo", -1);
    // The body's number is tested first, so it gets a dash whatever its sign. Stored channels
    // count from 0 and are shown from 1: GasNo 0 gives "1". Adding 1LL widens the sum, so the
    // largest int does not overflow.
    return gasNo == kBodyGasNo ? QString("-") : gasNo < 0 ? QString() : QString::number(gasNo + 1LL);
}

QString gasName(const Row& item)
{
    return item.text("GasName");
}

QString gasOrBody(const Row& item)
{
    return TextBeforeParen(gasName(item));
}

QString eventName(const Row& item)
{
    return EventShortName(item.smallInteger("Alarm_Type", GasValueCode::NoData));
}

QString power(const Row& item)
{
    return item.isNull("Power_Type") ? "" : item.yesNo("Power_Type") ? "ON" : "OFF";
}

QString change(const Row&)
{
    return "Change";
}

QString sensorNo(const Row& item)
{
    return item.text("SensorNo");
}

QString fullScale(const Row& item)
{
    // The stored type decides: a double is formatted as a number, anything else is shown as its
    // own text.
    const QVariant stored = item.value("FullScale").stored();
    return stored.typeId() == QMetaType::Double ? numberText(item.single("FullScale")) : item.text("FullScale");
}

struct Detail {
    const char* title; ///< the same in both languages
    QString (*text)(const Row&);
    Qt::Alignment alignment = Qt::AlignLeft;
};

std::vector<Detail> detailsOf(LogKind kind, EventLayout layout)
{
    switch (kind) {
    case LogKind::AlarmEvents:
        if (layout == EventLayout::Printed)
            return {{"Gas", gasName, Qt::AlignHCenter}, {"Event", eventName}};
        return {{"Ch", channel, Qt::AlignHCenter}, {"Gas", gasName}, {"Event", eventName}};
    case LogKind::TroubleEvents: return {{"Gas/Body", gasOrBody, Qt::AlignHCenter}, {"Event", eventName}};
    case LogKind::PowerEvents: return {{"Power", power}};
    case LogKind::SettingChanges: return {{"Setting", change}};
    case LogKind::SensorHistory:
        return {{"SensorNO", sensorNo}, {"Gas", gasName}, {"FullScale", fullScale, Qt::AlignHCenter}};
    default: return {};
    }
}

} // namespace

EventTable::EventTable(LogKind kind, const std::vector<Row>& items, EventLayout layout)
{
    if (layout == EventLayout::Preview)
        mColumns = {{"DateTime", Qt::AlignLeft}};
    else
        mColumns = {{GetResString(Text::ColumnNo), Qt::AlignHCenter},
                    {GetResString(Text::ColumnDateTime), Qt::AlignLeft}};
    // Taken before the details are appended, while the date is still the last column: 0 for
    // Preview, else 1.
    mDateCol = int(mColumns.size()) - 1;

    const std::vector<Detail> details = detailsOf(kind, layout);
    for (const Detail& detail : details)
        mColumns.push_back({detail.title, detail.alignment});

    const QString dateColumn = kind == LogKind::SettingChanges ? "ChangeDate" : "Dates";
    for (const Row& item : items) {
        Event event{.date = item.dateIfAny(dateColumn)};
        for (const Detail& detail : details)
            event.details += detail.text(item);
        mEvents.push_back(std::move(event));
    }
}

EventTable::EventTable(Database& database, LogKind kind, qint64 seqNo, EventLayout layout)
    : EventTable(kind, eventRows(database, kind, seqNo, TimeOrder::NewestFirst), layout)
{
}

Cell EventTable::makeCell(int row, int col) const
{
    if (row == 0)
        return {.text = mColumns[col].title, .alignment = Qt::AlignHCenter};
    // Row 0 is the title, so the first event has the number 1 and is mEvents[0].
    if (col < mDateCol)
        return {.text = QString::number(row)};
    const Event& event = mEvents[row - 1];
    // With the date in column 1, column 2 shows details[2 - 1 - 1], the first detail.
    return {.text = col == mDateCol ? dateCell(event.date) : event.details[col - mDateCol - 1]};
}

QString dateCell(std::optional<DateTime> date)
{
    return date ? generalDate(*date) : QString();
}

} // namespace kt410

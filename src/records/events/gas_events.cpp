/*
 * Decodes blocks of alarm and trouble events and stores them. readSlot() reads the header first,
 * because each event takes its date from there, and then adds events until the block ends.
 * storeRows() puts the header row in place and files the events under its key. Storing and
 * itemKeys() build an event's identity with the same function, so that the keys match the stored
 * rows.
 */
#include "records/events/gas_events.h"

#include "foundation/memory_image.h"
#include "records/block_header.h"
#include "records/header_row.h"
#include "records/items.h"
#include "records/log_kinds.h"

namespace kt410 {
namespace {

constexpr int kFirstGasByte = 0x70;
constexpr int kItemSize = 2;

/// The columns that tell an event from the others of its log.
SqlFields identityOf(const EventItem& event)
{
    return {{"Dates", event.Dates}, {"GasNo", event.GasNo}, {"Alarm_Type", event.Events}};
}

} // namespace

EventItem GasEventRecord::item(int index) const
{
    return itemOrDefault(items, index);
}

void GasEventRecord::setDataCount(int count)
{
    keepFirst(items, count);
}

DateTime GasEventRecord::Dates(int index) const
{
    return index >= 0 && index < DataCount() ? items[index].Dates : now();
}

void GasEventRecord::SetHeader(QByteArrayView block, int& position)
{
    readBlockHeader(block, position, kind(), header);
}

void GasEventRecord::SetData(QByteArrayView block, int& position)
{
    // The gas byte counts from 0x70: 0x72 gives GasNo 2, and 0x7F gives 15, which is kBodyGasNo.
    items.push_back({.GasNo = byteAt(block, position) - kFirstGasByte,
                     .Dates = header.Dates,
                     .Events = EventCodeToValue(byteAt(block, position + 1))});
    position += kItemSize;
}

void GasEventRecord::readSlot(QByteArrayView block)
{
    int position = 0;
    SetHeader(block, position);
    position += kHeaderGap;
    // A header of odd length leaves one byte over, which cannot be an event.
    while (position + kItemSize <= block.size() && !itemsEndAt(block, position))
        SetData(block, position);
}

QString GasEventRecord::gasNameOf(const EventItem& event) const
{
    if (event.GasNo == kBodyGasNo)
        return "Body";
    // GasNo can lie outside the slots, even below 0 for a byte under 0x70, so it is tested before
    // it serves as an index.
    return event.GasNo >= 0 && event.GasNo < kGasSlots ? header.gases[event.GasNo].title() : kNoGasTitle;
}

LogRecord::Stored GasEventRecord::storeRows(Database& database)
{
    HeaderRow head(*this);
    head.writesLogNo = !isTrouble();
    Stored stored{
        head.storeRunningLog(database, isTrouble() ? "Trouble Events" : "Alarm Events", HeaderRow::Refresh::DateOnly)};

    // Both kinds must be listed with at least one item table, here and in itemKeys().
    const QString& table = findLogKind(kind())->itemTables.first();
    for (const EventItem& event : items) {
        SqlFields identity = identityOf(event);
        identity.insert(identity.begin(), {"RelNo", stored.seqNo});
        // The gas name is passed apart from the identity, so it has no say in whether the event is
        // new.
        stored.anythingNew |= insertItemIfNew(database, table, identity, {{"GasName", gasNameOf(event)}});
    }
    return stored;
}

std::vector<ItemKey> GasEventRecord::itemKeys() const
{
    const QString& table = findLogKind(kind())->itemTables.first();
    std::vector<ItemKey> keys;
    keys.reserve(items.size());
    for (const EventItem& event : items)
        keys.push_back({table, identityOf(event)});
    return keys;
}

} // namespace kt410

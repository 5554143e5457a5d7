/*
 * Turns slots of logged setting changes into items and keeps these in the Setting_Event table.
 * SetData() cuts a slot into date, Pno and setting bytes; storeRows() puts the items under the
 * instrument's running log, and loadItems() reads them back by that log's SeqNo.
 */
#include "records/events/setting_events.h"

#include "foundation/memory_image.h"
#include "records/header_row.h"
#include "records/items.h"

#include <limits>

namespace kt410 {
namespace {

constexpr int kPnoLength = 5;
constexpr int kFirstSettingByte = kDateBytes + kPnoLength;

} // namespace

void clsSettingEvent::setDataCount(int count)
{
    keepFirst(items, count);
}

void clsSettingEvent::SetData(QByteArrayView slot)
{
    // Tests the last byte needed, so everything read below lies inside the slot. A longer slot is
    // accepted and its remaining bytes are ignored.
    checkIndex(kFirstSettingByte + kSettingBytes - 1, slot.size());
    const QByteArray settings = slot.sliced(kFirstSettingByte, kSettingBytes).toByteArray();
    items.push_back({.ChangeDate = BytesToDate(slot, 0),
                     .Pno = BytesToString(slot, kDateBytes, kPnoLength),
                     .SettingData = QString::fromLatin1(settings.toHex().toUpper())});
}

QString clsSettingEvent::Dec2Bin(int value)
{
    return value > 0 ? QString::number(value, 2) : QString();
}

int clsSettingEvent::Bin2Dec(const QString& digits)
{
    int value = 0;
    for (const QChar digit : digits) {
        // "101" runs through 1, 2 and 5. Because the limit is tested after each digit, value is at
        // most 32767 before it is doubled and cannot overflow; leading zeros cost nothing.
        value = 2 * value + (digit == u'1');
        if (value > std::numeric_limits<qint16>::max())
            throw Failure(digits, "too many binary digits");
    }
    return value;
}

LogRecord::InfoRange clsSettingEvent::infoRange() const
{
    return {.lastRead = GasListInfoIndex::Ratio, .lastWritten = GasListInfoIndex::Ratio};
}

void clsSettingEvent::loadItems(Database& database, const Row&)
{
    database.forEachRow("SELECT * FROM Setting_Event WHERE RelNo = ? ORDER BY SeqNo", {SeqNo}, [this](const Row& row) {
        items.push_back({.SeqNo = row.integer("SeqNo"),
                         .ChangeDate = row.date("ChangeDate", kNoDate),
                         .Pno = row.text("Pno"),
                         .SettingData = row.text("SettingData")});
    });
}

LogRecord::Stored clsSettingEvent::storeRows(Database& database)
{
    HeaderRow head(*this);
    head.fileUnder(*Instrument);
    Stored stored{head.storeRunningLog(database, "Setting Events", HeaderRow::Refresh::DateOnly)};
    for (const SettingChangeItem& change : items) {
        // Log, date and settings identify a change. One that differs from a stored row only in its
        // Pno is not added.
        stored.anythingNew |= insertItemIfNew(
            database, "Setting_Event",
            {{"RelNo", stored.seqNo}, {"ChangeDate", change.ChangeDate}, {"SettingData", change.SettingData}},
            {{"Dates", head.writeDate}, {"Pno", change.Pno}});
    }
    return stored;
}

} // namespace kt410

/*
 * Decodes switchings on and off from memory slots or lines of text and stores them as items of one
 * running log. Both sources append to the same list, which storeRows() writes under the key of the
 * header row. identityOf() serves storing and itemKeys() alike, so a change there alters both
 * together.
 */
#include "records/events/power_events.h"

#include "foundation/memory_image.h"
#include "records/header_row.h"
#include "records/items.h"
#include "records/text_lines.h"

namespace kt410 {
namespace {

constexpr int kPowerOn = 1;
constexpr int kLastLineCharacter = 20;
constexpr int kShortestLine = 24;

/// The columns that tell an event from the others of its log.
SqlFields identityOf(const PowerEventItem& event)
{
    return {{"Dates", event.Dates}, {"Power_Type", event.Flags}};
}

} // namespace

PowerEventItem clsPowerEvent::item(int index) const
{
    return itemOrDefault(items, index);
}

void clsPowerEvent::setDataCount(int count)
{
    keepFirst(items, count);
}

void clsPowerEvent::SetData(QByteArrayView slot)
{
    // Just the value 1 counts as switched on; other values count as off.
    items.push_back({.LogCnt = wordAt(slot, 0), .Dates = BytesToDate(slot, 2), .Flags = byteAt(slot, 8) == kPowerOn});
}

bool clsPowerEvent::SetDataF0(const QString& line, bool checkOnly)
{
    const LineDate date(line, 5);
    // Digits are enough for a line to be used, even when they make no proper date.
    const bool usable = line.size() >= kLastLineCharacter && date.isDigits;
    if (checkOnly)
        return usable;
    if (usable) {
        // An improper date leaves the event with an empty DateTime instead of dropping it. LogCnt
        // stays 0, as nothing here sets it.
        items.push_back({.Dates = date.isProper() ? date.day->addSecs(*date.secondOfDay) : DateTime(),
                         .Flags = lineField(line, 17, kLastLineCharacter) == u"1111"});
    }
    // A checking call has already returned above, so it neither sets Error nor writes to the
    // serial log.
    if (!date.isProper()) {
        Error = true;
        SetSerialLog(run(), "<<< improper date in SetDataF0() >>> " + line);
    }
    return usable;
}

LogRecord::InfoRange clsPowerEvent::infoRange() const
{
    return {.lastRead = GasListInfoIndex::Ratio, .lastWritten = GasListInfoIndex::Ratio};
}

LogRecord::Stored clsPowerEvent::storeRows(Database& database)
{
    HeaderRow head(*this);
    // Comes before the header is stored, so that the row goes under the instrument's IDs.
    // Instrument must be set by then.
    head.fileUnder(*Instrument);
    Stored stored{head.storeRunningLog(database, "Power Events", HeaderRow::Refresh::DateOnly)};
    for (const PowerEventItem& event : items) {
        SqlFields identity = identityOf(event);
        identity.insert(identity.begin(), {"RelNo", stored.seqNo});
        stored.anythingNew |= insertItemIfNew(database, "Power_Event", identity, {{"LogCnt", event.LogCnt}});
    }
    return stored;
}

std::vector<ItemKey> clsPowerEvent::itemKeys() const
{
    std::vector<ItemKey> keys;
    keys.reserve(items.size());
    for (const PowerEventItem& event : items)
        keys.push_back({"Power_Event", identityOf(event)});
    return keys;
}

bool clsPowerEvents::takeLine(LogRecord& record, const QString& code, const QString& line, bool checkOnly)
{
    if (code != u"FD")
        return true;
    // Stricter than SetDataF0(), which is content with 20 characters.
    if (line.size() < kShortestLine || !static_cast<clsPowerEvent&>(record).SetDataF0(line, checkOnly))
        return false;
    if (!checkOnly)
        announce(record);
    return true;
}

} // namespace kt410

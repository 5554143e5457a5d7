/*
 * Decodes a memory slot into a single reading, stores it as a log of its own, and reloads
 * snapshots as a group. Whether the record is a snapshot or a leak check follows from
 * header.LunchBreak, and that choice decides the name's prefix, the item table and its extra
 * columns. The header must therefore be filled before setReading() or storeRows() is called.
 */
#include "records/trend/snapshot.h"

#include "foundation/memory_image.h"
#include "foundation/texts.h"
#include "records/block_header.h"
#include "records/header_row.h"

namespace kt410 {

LogKind clsSnapShot::kind() const
{
    return header.LunchBreak >= kFirstLeakMode ? LogKind::LeakCheck : LogKind::SnapShot;
}

void clsSnapShot::readSlot(QByteArrayView slot)
{
    // Tested before the header is decoded, so a slot without the marker changes nothing in the
    // record.
    if (wordAt(slot, 0) != kBlockMarker)
        throw Failure(GetResString(Text::NoBlockMarker));
    int position = 0;
    readBlockHeader(slot, position, LogKind::SnapShot, header);
    // The reading is that of the first gas, counted from 1 as the views count gases.
    if (!gas().Enable)
        throw Failure(GetResString(Text::NoGasEntry, 1));
    if (header.LunchBreak > kLastLeakMode)
        throw Failure(GetResString(Text::UnknownMode, header.LunchBreak));
    position += kHeaderGap;
    // The reading before its status, so that a slot that ends too soon is named by its first missing byte.
    const float reading = readingAt(slot, position, gas().Point);
    // The status byte comes right after the two bytes of the reading.
    setReading(reading, byteAt(slot, position + 2));
}

void clsSnapShot::setReading(float value, int status)
{
    const bool leak = kind() == LogKind::LeakCheck;
    // Needs header.Dates, from which both the name and the folder are derived.
    header.Names = datedName(leak ? "lk" : "ss", header.Dates);
    header.FolderID = folderIdOf(header.Dates);
    header.Last = now();
    header.Dcount = 1;
    mRows = {{.Dates = header.Dates,
              .UserID = header.UserID,
              .StationID = header.StationID,
              .Mode = leak ? QString::number(header.LunchBreak) : QString(),
              .Name = gas().Name,
              .Full = gas().Full,
              .Desit = gas().Desit,
              .Point = gas().Point,
              .Unit = gas().Unit,
              .value = value,
              .status = status}};
}

// The conditions use the IDs of the header just read and not its SeqNo, so the rows of sibling
// snapshots come along. Mode is selected as NULL here.
void clsSnapShot::loadItems(Database& database, const Row&)
{
    // A snapshot's folder is known only to its header.
    loadRows(database,
             "Log_head AS head JOIN SnapShot AS item ON item.RelNo = head.SeqNo WHERE head.Model = ? AND "
             "head.SerialNo = ? AND head.StationID = ? AND head.UserID = ? AND head.FolderID = ?",
             {ModelName, header.SerialNo, header.StationID, header.UserID, header.FolderID}, "NULL");
}

LogRecord::Stored clsSnapShot::storeRows(Database& database)
{
    HeaderRow head(*this);
    head.writesLast = true;
    // A log that is already there is returned as nothing new, which Update() reports as
    // AlreadyStored, and no row is inserted.
    if (const auto found = head.findDatedLog(database))
        return {*found, false};

    // The header goes in first because the item row needs its key as RelNo.
    const qint64 seqNo = head.insert(database);
    // front() needs a row to be there, which setReading() provides.
    const SpotRow& reading = mRows.front();
    SqlFields fields = idAndScaleFields(head.header, head.writeDate);
    fields.insert(fields.end(),
                  {{"RelNo", seqNo}, {"Dates", header.Dates}, {"Gas1val", reading.value}, {"Gas1sts", reading.status}});
    const bool leak = kind() == LogKind::LeakCheck;
    // Leak rows carry their own folder and mode, while a snapshot's folder is found through the
    // join in loadItems().
    if (leak)
        fields.insert(fields.end(), {{"FolderID", header.FolderID}, {"Mode", reading.Mode}});
    database.insert(leak ? "Leak" : "SnapShot", fields);
    return {seqNo, true};
}

std::vector<ItemKey> clsSnapShot::itemKeys() const
{
    // The one reading of the log.
    return {{kind() == LogKind::LeakCheck ? "Leak" : "SnapShot", {}}};
}

} // namespace kt410

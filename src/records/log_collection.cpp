/*
 * Turns the slots of a memory image into records and stores them in one transaction, checking that
 * the rows really are in the database. A slot that holds a log is decoded into a record keyed by
 * its address; a bad one leaves a line in FailLine instead. Storing updates each record, derives
 * from the results the rows that must exist, and looks for them before the commit on the same
 * connection and after it on a new one. mRecords owns the records while mByKey holds plain
 * pointers to them, so both must change together.
 */
#include "records/log_collection.h"

#include "foundation/delimited.h"
#include "foundation/log_database.h"
#include "foundation/memory_image.h"
#include "foundation/texts.h"
#include "records/items.h"
#include "records/log_kinds.h"

namespace kt410 {
namespace {

/// A text that two equal stored values give alike, whether they were bound or read back.
void appendValue(QString& key, const QVariant& value)
{
    // The separator keeps neighbouring values apart: "1" and "23" must not give the same key as
    // "12" and "3".
    key += u'\x1f';
    // A null gets a mark of its own, or it would equal an empty text.
    if (value.isNull())
        key += u'\x1e';
    else
        key += value.toString();
}

/// One query: the headers that are there, and of their item rows those that are expected.
void readBack(Database& database, const StoredRows::Expected& expected, QSet<qint64>& headers, QSet<QString>& items)
{
    // Headers 4 and 7 become the text [4,7], which json_each() splits into rows again, so the SQL
    // needs just two placeholders.
    QStringList seqNos;
    for (const qint64 seqNo : expected.headers)
        seqNos += QString::number(seqNo);
    // As one array, whatever their number.
    const SqlValues values = {expected.kind, '[' + seqNos.join(u',') + ']'};
    const QString headersWanted = "head.Types = ? AND head.SeqNo IN (SELECT value FROM json_each(?))";
    if (expected.table.isEmpty()) {
        database.forEachRow("SELECT head.SeqNo AS HeadNo FROM Log_head AS head WHERE " + headersWanted, values,
                            [&](const Row& row) { headers.insert(row.integer("HeadNo")); });
        return;
    }
    // The aliases c0, c1 and so on let the values be read by position, whatever the columns are
    // called.
    QString columns;
    for (int i = 0; i < expected.columns.size(); ++i)
        columns += QString(", item.[%1] AS c%2").arg(expected.columns[i]).arg(i);
    // The LEFT JOIN keeps a header that has no item rows; with an inner join it would be reported
    // as missing. ItemOf is null in its row.
    const QString sql = "SELECT head.SeqNo AS HeadNo, item.RelNo AS ItemOf" + columns + " FROM Log_head AS head " +
                        "LEFT JOIN [" + expected.table + "] AS item ON item.RelNo = head.SeqNo WHERE " + headersWanted;
    database.forEachRow(sql, values, [&](const Row& row) {
        const qint64 seqNo = row.integer("HeadNo");
        headers.insert(seqNo);
        if (row.isNull("ItemOf"))
            return;
        // This key must be built exactly as storedRows() builds its own, the SeqNo and then the
        // values in column order, or nothing would match.
        QString key = QString::number(seqNo);
        for (int i = 0; i < expected.columns.size(); ++i)
            appendValue(key, row.value(QString("c%1").arg(i)).stored());
        // Rows that nobody expects are left out, as missingIn() compares only the sizes of the
        // sets and a surplus row could hide a missing one.
        if (expected.items.contains(key))
            items.insert(key);
    });
}

} // namespace

LogRecord* LogRecordCollection::Item(int position) const
{
    return position >= 1 && position <= Count() ? mRecords[position - 1].get() : nullptr;
}

LogRecord* LogRecordCollection::Item(const QString& key) const
{
    return mByKey.value(key);
}

LogRecord& LogRecordCollection::Add(const QString& key, qint64 seqNo)
{
    // Checked before anything is added, so a refused key leaves the collection as it was.
    if (mByKey.contains(key))
        throw Failure(key, "this key is taken");
    // Each record has its own heap allocation, so this reference and the pointer in mByKey stay
    // valid when the vector grows.
    LogRecord& record = *mRecords.emplace_back(makeRecord());
    record.Key = key;
    record.SeqNo = seqNo;
    record.ModelName = ModelName;
    record.Instrument = Instruments;
    mByKey.insert(key, &record);
    return record;
}

void LogRecordCollection::Remove(int position)
{
    // Position 0 becomes -1, which is huge as a size_t and so is refused as well.
    checkIndex(position - 1, mRecords.size());
    Remove(mByKey.key(Item(position)));
}

void LogRecordCollection::Remove(const QString& key)
{
    // The entry leaves the hash before the record is destroyed, so mByKey never holds a dangling
    // pointer.
    const LogRecord* record = mByKey.take(key);
    if (!record)
        throw Failure(key, "no such record");
    std::erase_if(mRecords, [record](const auto& held) { return held.get() == record; });
}

void LogRecordCollection::Clear()
{
    // The selected key is kept, so after this SelectedItem() throws until the selection changes or
    // a record with that key is added.
    mByKey.clear();
    mRecords.clear();
}

LogRecord* LogRecordCollection::SelectedItem() const
{
    if (mSelectedKey.isEmpty())
        return nullptr;
    if (LogRecord* record = Item(mSelectedKey))
        return record;
    throw Failure(mSelectedKey, "no such record");
}

LogRecord& LogRecordCollection::recordNamed(const QString& name)
{
    // Reading the same address again finds the record of the last time: 4096 gives the key "4096
    // L" on each read.
    const QString key = name + " L";
    LogRecord* record = Item(key);
    return record ? *record : Add(key);
}

void LogRecordCollection::addFailLine(const QString& text)
{
    FailLine += kLineEnd;
    FailLine += text;
}

bool LogRecordCollection::ReadBinaryLog(const MemoryImageFile& image)
{
    try {
        bool allGood = true;
        for (int i = 0; i < mArea.slotCount(); ++i) {
            const int address = mArea.address(i);
            // A slot for which ReadDumpBytes() gives nothing is passed over like an empty one and
            // does not make the result false. A bad slot does, but the loop goes on.
            if (const auto slot = image.ReadDumpBytes(address, mArea.step); slot && holdsLog(*slot))
                allGood &= readSlot(address, *slot);
        }
        return allGood;
    } catch (const Failure& failure) {
        // Bad blocks are dealt with in readSlot(). A failure that gets here ends the loop, and the
        // records read so far stay.
        addFailLine(failure.message());
        return false;
    }
}

bool LogRecordCollection::ReadBinaryLog(const QString& imagePath)
{
    // An optional, so that a failing constructor can be caught here while the image outlives the
    // try block.
    std::optional<MemoryImageFile> image;
    try {
        image.emplace(imagePath);
    } catch (const Failure& failure) {
        addFailLine(failure.message());
        return false;
    }
    return ReadBinaryLog(*image);
}

bool LogRecordCollection::holdsLog(QByteArrayView slot) const
{
    return mTest == SlotTest::HasMarker ? wordAt(slot, 0) == kBlockMarker : wordAt(slot, 0) != kBlankMarker;
}

bool LogRecordCollection::readSlot(int address, QByteArrayView slot)
{
    LogRecord& record = recordNamed(QString::number(address));
    // The record may still hold what an earlier read put there, and decodeSlot() expects a cleared
    // one.
    record.ClearDatas();
    try {
        decodeSlot(record, slot);
    } catch (const Failure& failure) {
        // Half a log must not be stored: it would count as the whole one at the next download.
        Remove(QString(record.Key));
        addFailLine(GetResString(Text::BadBlock, QString::asprintf("0x%05X", address), failure.message()));
        return false;
    }
    // Called outside the try block: a failure in this hook is not taken for a bad block and does
    // not remove the record.
    slotDecoded(record);
    return true;
}

void StoredRows::add(const StoredRows& other)
{
    for (const Expected& rows : other.mExpected) {
        const auto found = std::ranges::find_if(
            mExpected, [&](const Expected& held) { return held.kind == rows.kind && held.table == rows.table; });
        if (found == mExpected.end()) {
            mExpected.push_back(rows);
        } else {
            // Sets, so a row that both stores know counts once. The columns of the entry already
            // held stand for both.
            found->headers.unite(rows.headers);
            found->items.unite(rows.items);
        }
    }
}

StoredRows::Expected& StoredRows::of(LogKind kind, const ItemKey& key)
{
    const auto found = std::ranges::find_if(
        mExpected, [&](const Expected& rows) { return rows.kind == kind && rows.table == key.table; });
    if (found != mExpected.end())
        return *found;
    // The first key fixes the columns, so later keys of this kind and table must name the same
    // ones in the same order. Adding an entry can move the others, so a reference from an earlier
    // call must not be used after this one.
    Expected& rows = mExpected.emplace_back(Expected{.kind = kind, .table = key.table});
    for (const auto& [column, value] : key.columns)
        rows.columns += column;
    return rows;
}

QStringList StoredRows::missingIn(Database& database) const
{
    QStringList shortfalls;
    for (const Expected& rows : mExpected) {
        QSet<qint64> headers;
        QSet<QString> items;
        readBack(database, rows, headers, items);
        // readBack() collects only rows that were asked for, so equal sizes mean equal sets.
        if (headers.size() == rows.headers.size() && items.size() == rows.items.size())
            continue;
        const LogKindInfo* info = findLogKind(rows.kind);
        shortfalls +=
            GetResString(Text::LogsNotAllStored, info ? GetResString(info->caption) : QString::number(int(rows.kind)),
                         database.path(), headers.size(), rows.headers.size(), items.size(), rows.items.size());
    }
    return shortfalls;
}

StoreReport LogRecordCollection::storeAll(const clsInstrument& instrument)
{
    StoreReport report;
    if (mRecords.empty())
        return report;

    std::vector<StoreResult> results;
    StoredRows rows;
    quint64 generation = 0;
    std::optional<Failure> cause;
    try {
        const auto connection = mServices.database.connection();
        // Noted before any record is written, so that the catch block can tell whether the file
        // was replaced during the store.
        generation = mServices.database.generation();
        Database& database = *connection;
        Transaction transaction(database);
        for (const auto& record : mRecords) {
            record->Instrument = &instrument;
            // results[i] belongs to mRecords[i]. A record that returns Failed does not stop the
            // loop, but a Failure thrown here does, and then results is shorter than mRecords.
            results.push_back(record->Update(database));
        }
        // A trigger or a changed table can take rows away without an error, and this is the last copy but the
        // logger's: then nothing is committed.
        rows = storedRows(results);
        if (const QStringList missing = rows.missingIn(database); !missing.isEmpty())
            throw Failure(missing.join(kLineEnd));
        transaction.commit();
        // This has to follow the commit, since another connection sees only committed rows.
        cause = missingInFileNow(rows);
    } catch (const Failure& failure) {
        // Whatever failed in a file that another program changed meanwhile, that change is the cause.
        if (mServices.database.replacedSince(generation))
            cause.emplace(GetResString(Text::DatabaseChangedWhileStoring, mServices.database.path()), failure);
        else
            cause = failure;
    }
    if (cause) {
        // Even "already stored" is void now: it may have meant an equal record of this very transaction.
        for (size_t i = 0; i < mRecords.size(); ++i) {
            // If the third of three records threw, results has two entries: the third record only
            // notes the cause, and the first two have their store revoked unless they had failed
            // by themselves and keep their own cause.
            if (i >= results.size())
                mRecords[i]->noteFailure(*cause);
            else if (results[i] != StoreResult::Failed)
                mRecords[i]->failStore(*cause);
        }
        // Also fills up the entries of records that were never reached, so that the three counts
        // add up to Count().
        results.assign(mRecords.size(), StoreResult::Failed);
        rows = {};
    }

    report.stored = int(std::ranges::count(results, StoreResult::Stored));
    report.alreadyStored = int(std::ranges::count(results, StoreResult::AlreadyStored));
    report.failed = int(std::ranges::count(results, StoreResult::Failed));
    report.rows = std::move(rows);
    for (const auto& record : mRecords) {
        // Both lists grow together, so the entries at one position belong to the same record.
        if (!record->failureCause().isEmpty() && !report.causes.contains(record->failureCause())) {
            report.causes += record->failureCause();
            report.loggedCauses += record->loggedFailureCause();
        }
    }
    return report;
}

StoredRows LogRecordCollection::storedRows(const std::vector<StoreResult>& results) const
{
    StoredRows rows;
    for (size_t i = 0; i < mRecords.size(); ++i) {
        const LogRef stored = mRecords[i]->storedAs();
        if (results[i] == StoreResult::Failed || stored.SeqNo == 0)
            continue;
        std::vector<ItemKey> keys = mRecords[i]->itemKeys();
        // An empty key has an empty table, so a record without item rows still has its header
        // checked.
        if (keys.empty())
            keys.push_back({});
        for (const ItemKey& key : keys) {
            StoredRows::Expected& expected = rows.of(stored.Types, key);
            expected.headers.insert(stored.SeqNo);
            if (key.table.isEmpty())
                continue;
            // SeqNo 12 with the values 5 and null gives 12, separator, 5, separator, null mark.
            // Item rows alike in all these columns count as one, here and in readBack().
            QString item = QString::number(stored.SeqNo);
            for (const auto& [column, value] : key.columns)
                appendValue(item, value.stored());
            expected.items.insert(item);
        }
    }
    return rows;
}

std::optional<Failure> LogRecordCollection::missingInFileNow(const StoredRows& rows) const
{
    // With nothing to look for, no connection is opened.
    if (rows.empty())
        return std::nullopt;
    try {
        Database fresh = mServices.database.freshConnection();
        if (const QStringList missing = rows.missingIn(fresh); !missing.isEmpty()) {
            const QString changed = GetResString(Text::DatabaseChangedWhileStoring, mServices.database.path());
            return Failure((QStringList{changed} + missing).join(kLineEnd));
        }
        return std::nullopt;
    } catch (const Failure& failure) {
        // A file that cannot be opened or read now says nothing of whether they are in it.
        return Failure(GetResString(Text::LogsNotChecked, failure.message()), failure);
    }
}

} // namespace kt410

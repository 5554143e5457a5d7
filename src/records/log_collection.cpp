#include "records/log_collection.h"

#include "foundation/delimited.h"
#include "foundation/memory_image.h"
#include "foundation/schema.h"
#include "foundation/texts.h"
#include "records/items.h"

namespace kt410 {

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
    if (mByKey.contains(key))
        throw Failure(key, "this key is taken");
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
    checkIndex(position - 1, mRecords.size());
    Remove(mByKey.key(Item(position)));
}

void LogRecordCollection::Remove(const QString& key)
{
    const LogRecord* record = mByKey.take(key);
    if (!record)
        throw Failure(key, "no such record");
    std::erase_if(mRecords, [record](const auto& held) { return held.get() == record; });
}

void LogRecordCollection::Clear()
{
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
    const QString key = name + " L";
    LogRecord* record = Item(key);
    return record ? *record : Add(key);
}

void LogRecordCollection::addFailLine(const QString& text)
{
    FailLine += kLineEnd;
    FailLine += text;
}

bool LogRecordCollection::ReadBinaryLog(const QString& imagePath)
{
    try {
        const MemoryImageFile image(imagePath);
        bool allGood = true;
        for (int i = 0; i < mArea.slotCount(); ++i) {
            const int address = mArea.address(i);
            if (const auto slot = image.ReadDumpBytes(address, mArea.step); slot && holdsLog(*slot))
                allGood &= readSlot(address, *slot);
        }
        return allGood;
    } catch (const Failure& failure) {
        addFailLine(failure.message());
        return false;
    }
}

bool LogRecordCollection::holdsLog(QByteArrayView slot) const
{
    return mTest == SlotTest::HasMarker ? wordAt(slot, 0) == kBlockMarker : wordAt(slot, 0) != kBlankMarker;
}

bool LogRecordCollection::readSlot(int address, QByteArrayView slot)
{
    LogRecord& record = recordNamed(QString::number(address));
    record.ClearDatas();
    try {
        decodeSlot(record, slot);
    } catch (const Failure& failure) {
        // Half a log must not be stored: it would count as the whole one at the next download.
        Remove(QString(record.Key));
        addFailLine(GetResString(Text::BadBlock, QString::asprintf("0x%05X", address), failure.message()));
        return false;
    }
    slotDecoded(record);
    return true;
}

StoreReport LogRecordCollection::storeAll(const clsInstrument& instrument)
{
    StoreReport report;
    if (mRecords.empty())
        return report;

    std::vector<StoreResult> results;
    try {
        Database database = openLogDatabase(mRun.gDatabasePath);
        Transaction transaction(database);
        for (const auto& record : mRecords) {
            record->Instrument = &instrument;
            results.push_back(record->Update(database));
        }
        transaction.commit();
    } catch (const Failure& failure) {
        // Even "already stored" is void now: it may have meant an equal record of this very transaction.
        for (size_t i = 0; i < mRecords.size(); ++i) {
            if (i >= results.size())
                mRecords[i]->noteFailure(failure.message());
            else if (results[i] != StoreResult::Failed)
                mRecords[i]->failStore(failure.message());
        }
        results.assign(mRecords.size(), StoreResult::Failed);
    }

    report.stored = int(std::ranges::count(results, StoreResult::Stored));
    report.alreadyStored = int(std::ranges::count(results, StoreResult::AlreadyStored));
    report.failed = int(std::ranges::count(results, StoreResult::Failed));
    for (const auto& record : mRecords) {
        if (!record->failureCause().isEmpty() && !report.causes.contains(record->failureCause()))
            report.causes += record->failureCause();
    }
    return report;
}

} // namespace kt410

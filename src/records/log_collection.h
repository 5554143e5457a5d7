#pragma once

#include "records/log_record.h"
#include "records/memory_map.h"

#include <memory>
#include <ranges>
#include <vector>

namespace kt410 {

class MemoryImageFile;

/// The rows of the logs that a store put or found in the database: each header and the item rows that it must have.
class StoredRows {
public:
    bool empty() const { return mExpected.empty(); }
    /// Adds those of another store.
    void add(const StoredRows& other);
    /// What `database` lacks of them, a line in the user's language for each kind and item table that lacks any; one
    /// query for each. Throws Failure when they cannot be read.
    QStringList missingIn(Database& database) const;

    /// The item rows of one table that the records of one kind must have, by header.
    struct Expected {
        LogKind kind = LogKind::None;
        QString table; ///< empty for records that have no item rows
        QStringList columns;
        QSet<qint64> headers;
        QSet<QString> items; ///< the header's SeqNo and the values of the columns
    };

private:
    friend class LogRecordCollection;
    Expected& of(LogKind kind, const ItemKey& key);

    std::vector<Expected> mExpected;
};

/// What became of a collection's records. The three counts add up to its Count().
struct StoreReport {
    int stored = 0;
    int alreadyStored = 0;
    int failed = 0;
    QStringList causes; ///< of the failures, each once
    /// Of the records stored or found stored, as a connection opened afresh on the file found them after the commit.
    StoredRows rows;
    /// The same for the serial log, with the system's or SQLite's own words where they gave a cause.
    QStringList loggedCauses;

    bool ok() const { return failed == 0; }
};

/// The records of one kind that a memory image holds, by key and in the order in which they were added.
class LogRecordCollection {
public:
    LogRecordCollection(const LogRecordCollection&) = delete;
    LogRecordCollection& operator=(const LogRecordCollection&) = delete;
    virtual ~LogRecordCollection() = default;

    /// These two are handed to each new record.
    QString ModelName;
    const clsInstrument* Instruments = nullptr;
    /// What could not be decoded, each entry after a CR LF.
    QString FailLine;
    QString MessageString;

    int Count() const { return int(mRecords.size()); }
    /// Positions count from 1. Null when there is no such record.
    LogRecord* Item(int position) const;
    LogRecord* Item(const QString& key) const;
    /// Throws Failure when the key is taken.
    LogRecord& Add(const QString& key, qint64 seqNo = 0);
    /// Throws Failure when there is no such record.
    void Remove(int position);
    void Remove(const QString& key);
    virtual void Clear();

    /// Null while none is selected. Throws Failure when the selected record has been removed.
    LogRecord* SelectedItem() const;
    void setSelectedItem(const LogRecord* record) { mSelectedKey = record ? record->Key : QString(); }

    /// Makes a record of each log in the collection's area of the image, and never throws. False when a block could
    /// not be read: FailLine then names each, and the collection holds the good records all the same.
    bool ReadBinaryLog(const MemoryImageFile& image);
    /// The same for the image in a file, which is read once. False also when the file cannot be read.
    bool ReadBinaryLog(const QString& imagePath);

    /// Stores every record under this instrument in one transaction, and never throws. A record that fails does not
    /// keep the others out; when the transaction fails, all have failed. It fails too when the database, read back
    /// before the commit, lacks a row of a record that was stored or found stored: a changed schema can drop rows
    /// without an error. And it fails when a connection opened afresh on the file now at the database's path, after
    /// the commit, does not find every one of those rows: another program may have put a file there, or written into
    /// it, while they were stored. A file that this connection cannot open or read fails it too, as not checked.
    StoreReport storeAll(const clsInstrument& instrument);

protected:
    enum class SlotTest {
        HasMarker, ///< a log starts with EE EE
        NotBlank,  ///< a log is whatever does not start with FF FF
    };

    /// The services must outlive the collection and its records.
    LogRecordCollection(RunState run, RunServices& services, ImageArea area, SlotTest test)
        : mRun(std::move(run)), mServices(services), mArea(area), mTest(test)
    {
    }

    const RunState& run() const { return mRun; }
    RunServices& services() const { return mServices; }
    const std::vector<std::unique_ptr<LogRecord>>& records() const { return mRecords; }
    /// The record of "<name> L", which is added if need be.
    LogRecord& recordNamed(const QString& name);
    void addFailLine(const QString& text);

    virtual std::unique_ptr<LogRecord> makeRecord() const = 0;
    /// Fills a cleared record. Throws Failure for a bad block.
    virtual void decodeSlot(LogRecord& record, QByteArrayView slot) = 0;
    virtual void slotDecoded(const LogRecord&) {}

private:
    /// The header and the item rows of every record that storeAll() has put or found in the database.
    StoredRows storedRows(const std::vector<StoreResult>& results) const;
    /// Empty when a connection opened afresh on the file now at the database's path finds every one of `rows`;
    /// otherwise why they are not in it, or why it could not be checked.
    std::optional<Failure> missingInFileNow(const StoredRows& rows) const;
    bool holdsLog(QByteArrayView slot) const;
    bool readSlot(int address, QByteArrayView slot);

    RunState mRun;
    RunServices& mServices;
    ImageArea mArea;
    SlotTest mTest;
    std::vector<std::unique_ptr<LogRecord>> mRecords;
    QHash<QString, LogRecord*> mByKey;
    QString mSelectedKey;
};

/// A collection that hands its records out as what they are. `Record::readSlot()` decodes one.
template <typename Record, typename Base = LogRecordCollection>
class CollectionOf : public Base {
public:
    Record* Item(int position) const { return static_cast<Record*>(Base::Item(position)); }
    Record* Item(const QString& key) const { return static_cast<Record*>(Base::Item(key)); }
    Record& Add(const QString& key, qint64 seqNo = 0) { return static_cast<Record&>(Base::Add(key, seqNo)); }
    Record* SelectedItem() const { return static_cast<Record*>(Base::SelectedItem()); }
    /// For a range-based for.
    auto NewEnum() const
    {
        return this->records() |
               std::views::transform([](const auto& record) -> Record& { return static_cast<Record&>(*record); });
    }

protected:
    using Base::Base;

    std::unique_ptr<LogRecord> makeRecord() const override
    {
        return std::make_unique<Record>(this->run(), this->services());
    }
    void decodeSlot(LogRecord& record, QByteArrayView slot) override
    {
        if constexpr (requires(Record & typed) { typed.readSlot(slot); })
            static_cast<Record&>(record).readSlot(slot);
    }
};

} // namespace kt410

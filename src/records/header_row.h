#pragma once

#include "records/log_record.h"

// How the records write and read Log_head. Everything throws Failure when the database does.

namespace kt410 {

/// A record's row of Log_head, to be adjusted and then stored.
class HeaderRow {
public:
    /// The record must have its Instrument.
    explicit HeaderRow(const LogRecord& record);

    LogHeader header;
    /// The time of this store on the record's clock: a running log's date, and the WriteDates of its items.
    DateTime writeDate;
    bool writesLogNo = true;
    bool writesLast = false;

    /// For records that have no IDs of their own: keeps only the gas, and takes the instrument's IDs.
    void fileUnder(const clsInstrument& instrument);

    /// The log of these IDs, kind and model that has this LogNo and date.
    std::optional<qint64> findDatedLog(Database& database) const;
    /// Adds the row and returns its SeqNo. Refuses a record whose Error is set.
    qint64 insert(Database& database) const;

    enum class Refresh { DateOnly, WholeRow };
    /// An instrument's events or tests of a kind all go into one log, whose date is that of the latest store. Finds
    /// and refreshes that log, or starts it, and returns its SeqNo.
    qint64 storeRunningLog(Database& database, const QString& name, Refresh refresh);

private:
    SqlValues identity() const;
    SqlFields fields(qint64 seqNo) const;

    LogKind mKind;
    QString mModel;
    int mRomNumber;
    bool mRecordHasError;
};

/// A Null column gives the field's stand-in; a Null Dates reads as `now`.
LogHeader readHeaderRow(const Row& row, DateTime now);

/// The "mm/yy" of a date.
QString folderIdOf(DateTime date);
/// The prefix and the date as ddhhnnss.
QString datedName(const QString& prefix, DateTime date);

/// Adds an item row of `identity` and `rest`, unless one with that identity is there. True when it was added.
bool insertItemIfNew(Database& database, const QString& table, SqlFields identity, const SqlFields& rest = {});

/// The columns that the item rows of snapshots, leak checks and tests share: the IDs, WriteDates and gas 0's scale.
SqlFields idAndScaleFields(const LogHeader& header, DateTime writeDate);

} // namespace kt410

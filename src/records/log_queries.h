#pragma once

#include "foundation/log_kind.h"
#include "platform/database.h"

// The queries that the views share. Each throws Failure when the database cannot be read.

namespace kt410 {

/// Conditions that must all hold, with their values bound. Columns and conditions come from the program, never from
/// data. A default one lets everything through.
///
///     LogFilter().equals("Types", LogKind::AlarmTrend).where("Dates BETWEEN ? AND ?", {from, to})
class LogFilter {
public:
    /// A Null value matches a Null.
    LogFilter& equals(const QString& column, const SqlValue& value) { return where(column + " IS ?", {value}); }
    LogFilter& where(const QString& condition, const SqlValues& values = {});

    bool isEmpty() const { return mConditions.isEmpty(); }
    /// What follows WHERE; "1" when the filter is empty.
    QString sql() const;
    const SqlValues& values() const { return mValues; }

    friend bool operator==(const LogFilter&, const LogFilter&) = default;

private:
    QStringList mConditions;
    SqlValues mValues;
};

/// The distinct values of `columns` among a model's Log_head rows that pass the filter. With "*" these are whole
/// rows (over 150 columns: name the few you need for a long list). Where the columns are "*" or start with SeqNo,
/// rows that `orderBy` does not tell apart come by SeqNo.
std::vector<Row> OpenDistinctLogHead(Database& database, const QString& columns, const QString& model,
                                     const LogFilter& filter = {}, const QString& orderBy = {});

/// The whole Log_head row of a log, if there is one.
std::optional<Row> logHeadRow(Database& database, qint64 seqNo, const QString& model);

/// That of a Log_head row that holds its Names, SerialNo, StationID, UserID and FolderID.
LogIdentity identityOf(const Row& head);
/// Whether the head row is that of the log as it was shown: the same Types and identity. A log with no identity
/// shown is taken by its SeqNo alone.
bool isAsShown(const Row& head, const LogRef& log);

/// The log that a view showed is no longer in the file: removed, or another stored under its SeqNo since.
class LogNotAsShown : public Failure {
public:
    LogNotAsShown();
};
/// Throws LogNotAsShown unless the head row under the log's SeqNo is still the one that was shown. Run it inside the
/// transaction of what is then done by that key.
void checkShownLog(Database& database, const LogRef& log);

enum class TimeOrder { OldestFirst, NewestFirst };

/// The whole item rows of an alarm, trouble, power, setting-change, calibration or bump-test log, by the time of
/// the event (ChangeDate for a setting change, else Dates) and then by SeqNo in the same direction. Also those of a
/// sensor change history, if the database has their table. Empty for any other kind.
std::vector<Row> eventRows(Database& database, LogKind kind, qint64 seqNo, TimeOrder order);

} // namespace kt410

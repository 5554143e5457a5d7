/*
 * Builds and runs the SELECTs on Log_head and on the item tables, with the conditions and their
 * bound values gathered side by side in a LogFilter. A head row that is read here can be compared
 * with the identity that a view showed, and checkShownLog() turns a missing or different row into
 * an exception. eventRows() reads the items under one head.
 */
#include "records/log_queries.h"

#include "foundation/texts.h"
#include "records/log_kinds.h"

namespace kt410 {

LogFilter& LogFilter::where(const QString& condition, const SqlValues& values)
{
    // The parentheses keep an OR inside one condition from reaching across the AND that sql()
    // joins with. Values are appended in the same order, so that each ? meets its own.
    mConditions += u'(' + condition + u')';
    mValues.insert(mValues.end(), values.begin(), values.end());
    return *this;
}

QString LogFilter::sql() const
{
    return isEmpty() ? QString("1") : mConditions.join(" AND ");
}

std::vector<Row> OpenDistinctLogHead(Database& database, const QString& columns, const QString& model,
                                     const LogFilter& filter, const QString& orderBy)
{
    // Rows that include the key are distinct as they are.
    const bool hasKey = columns == u"*" || columns.startsWith(u"SeqNo", Qt::CaseInsensitive);
    QStringList order;
    if (!orderBy.isEmpty())
        order += orderBy;
    if (hasKey)
        order += "SeqNo";

    // Works on a copy, and the model's value comes last just as its condition does. An empty
    // filter gives WHERE (Model = ?).
    const LogFilter all = LogFilter(filter).where("Model = ?", {model});
    QString sql = (hasKey ? "SELECT " : "SELECT DISTINCT ") + columns + " FROM Log_head WHERE " + all.sql();
    if (!order.isEmpty())
        sql += " ORDER BY " + order.join(", ");
    return database.rows(sql, all.values());
}

std::optional<Row> logHeadRow(Database& database, qint64 seqNo, const QString& model)
{
    return database.firstRow("SELECT * FROM Log_head WHERE SeqNo = ? AND Model = ?", {seqNo, model});
}

LogIdentity identityOf(const Row& head)
{
    return {.Names = head.text("Names"),
            .SerialNo = head.text("SerialNo"),
            .StationID = head.text("StationID"),
            .UserID = head.text("UserID"),
            .FolderID = head.text("FolderID")};
}

bool isAsShown(const Row& head, const LogRef& log)
{
    return !log.shown || (LogKind(head.smallInteger("Types")) == log.Types && identityOf(head) == *log.shown);
}

LogNotAsShown::LogNotAsShown() : Failure(GetResString(Text::LogNoLongerStored)) {}

void checkShownLog(Database& database, const LogRef& log)
{
    const std::optional<Row> head = logHeadRow(database, log.SeqNo, log.ModelName);
    if (!head || !isAsShown(*head, log))
        throw LogNotAsShown();
}

std::vector<Row> eventRows(Database& database, LogKind kind, qint64 seqNo, TimeOrder order)
{
    using enum LogKind;
    const QString direction = order == TimeOrder::NewestFirst ? "DESC" : "ASC";
    if (kind == SensorHistory && database.hasTable(kSensorHistoryTable)) {
        return database.rows(
            QString("SELECT * FROM %1 WHERE RelNo = ? ORDER BY Dates %2").arg(kSensorHistoryTable, direction), {seqNo});
    }

    constexpr LogKind kKinds[] = {AlarmEvents,    TroubleEvents,      PowerEvents,
                                  SettingChanges, CalibrationHistory, BumpTest};
    // Sensor changes without their table also end here, before the result of findLogKind() is
    // dereferenced.
    if (std::ranges::count(kKinds, kind) == 0)
        return {};
    // %3 stands twice, so ties follow the same direction: setting changes, newest first, end in
    // ORDER BY ChangeDate DESC, SeqNo DESC.
    return database.rows(
        QString("SELECT * FROM %1 WHERE RelNo = ? ORDER BY %2 %3, SeqNo %3")
            .arg(findLogKind(kind)->itemTables.first(), kind == SettingChanges ? "ChangeDate" : "Dates", direction),
        {seqNo});
}

} // namespace kt410

#pragma once

#include "foundation/log_kind.h"
#include "foundation/texts.h"
#include "support/fixtures.h"

// For tests that need rows which the program itself would never store. A column that is not named is Null.

namespace kt410 {

/// A header named "log" of the instrument S1, T1, U1 in the folder 03/24, but for what `fields` say.
inline LogRef addHeaderRow(Database& database, LogKind kind, const SqlFields& fields = {})
{
    const qint64 seqNo = database.nextSeqNo("Log_head");
    std::map<QString, SqlValue> columns = {{"SeqNo", seqNo}, {"Types", kind},       {"Model", kModelName},
                                           {"Names", "log"}, {"SerialNo", "S1"},    {"StationID", "T1"},
                                           {"UserID", "U1"}, {"FolderID", "03/24"}, {"Dates", "2024-03-05 14:07:09"}};
    for (const auto& [column, value] : fields)
        columns[column] = value;
    database.insert("Log_head", {columns.begin(), columns.end()});
    const auto text = [&](const char* column) { return columns[column].stored().toString(); };
    // As a view reads it.
    const LogIdentity identity = {text("Names"), text("SerialNo"), text("StationID"), text("UserID"), text("FolderID")};
    return {kind, seqNo, text("Model"), 0, identity};
}

inline void addItemRow(Database& database, const QString& table, const LogRef& log, SqlFields fields = {})
{
    fields.emplace_back("RelNo", log.SeqNo);
    database.insert(table, fields);
}

/// The table that a database from elsewhere may have.
inline void createSensorHistoryTable(Database& database)
{
    database.execute(
        "CREATE TABLE SensorHistory (RelNo INTEGER, Dates TEXT, SensorNo INTEGER, GasName TEXT, FullScale REAL)");
}

} // namespace kt410

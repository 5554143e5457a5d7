#pragma once

#include "platform/database.h"

namespace kt410 {

inline constexpr char kDatabaseFileName[] = "KT410.mdb";
inline constexpr char kTrendFolderName[] = "Data";

/// Creates the log database, whole or not at all, unless a file of that name exists. Throws Failure, also when the
/// database or a file that SQLite keeps beside it is no file, or the write-ahead log beside it is not the database's
/// (as refuseOddDatabaseFiles() says, in the user's language), or when a rollback journal or write-ahead log that is
/// not empty stands where the new database's would be: it holds changes to a database that is gone, which SQLite
/// would play into the new one. Nothing is then made, and those files are left as they are.
void CreateLogDatabase(const QString& path);

/// Opens the log database. Throws Failure when the file is missing or is something else, when a file that SQLite
/// keeps beside it is no file, or when a write-ahead log that is not empty stands beside a database that keeps none
/// (refuseOddDatabaseFiles()); they are then left as they are.
Database openLogDatabase(const QString& path);

/// The column of a gas channel, which counts from 0: gasColumn(0, "Name") is "Gas1Name".
QString gasColumn(int channel, const char* item);

} // namespace kt410

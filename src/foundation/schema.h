#pragma once

#include "platform/database.h"

namespace kt410 {

inline constexpr char kDatabaseFileName[] = "KT410.mdb";
inline constexpr char kTrendFolderName[] = "Data";

/// Creates the log database, whole or not at all, unless a file of that name exists. Throws Failure.
void CreateLogDatabase(const QString& path);

/// Opens the log database. Throws Failure when the file is missing or is something else; it is then left as it is.
Database openLogDatabase(const QString& path);

/// The column of a gas channel, which counts from 0: gasColumn(0, "Name") is "Gas1Name".
QString gasColumn(int channel, const char* item);

} // namespace kt410

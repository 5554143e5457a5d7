#pragma once

#include "platform/database.h"
#include "platform/failure.h"
#include "platform/files.h"

#include <QString>

namespace kt410 {

/// How the causes of failures are worded in their message(). A failure is worded once, when it is built, by the
/// wording in force then, and keeps its kind: a FileWriteRefused stays one. One wording holds for the whole process.
struct CauseWording {
    /// A cause that the system or SQLite gave.
    QString (*systemCause)(const SystemCause& cause);
    /// What stands where a file belongs (FileRefused, FileWriteRefused); `size` and `limit` only for TooLarge.
    QString (*fileRefusal)(FileRefused::Reason reason, qint64 size, qint64 limit);
    /// What stands where a folder belongs, for a FolderRefused told by what holds the name (FolderClash::WhatHoldsIt).
    QString (*folderRefusal)(FileRefused::Reason reason);
    /// A statement that did not do its work (DatabaseRefused).
    QString (*databaseRefusal)(DatabaseRefused::Reason reason, const QString& table);
    /// The whole message for a write-ahead log beside a database that keeps none (refuseOddDatabaseFiles()): `log`
    /// is its name, `database` the database's as the caller gave it.
    QString (*foreignLog)(const QString& log, const QString& database);
};

/// The platform's own words, in force until a program installs its own: the system's and SQLite's words for their
/// causes, and plain English for what the platform refuses. They are English whatever the user's language.
const CauseWording& plainCauseWording();

/// From now on every failure is worded by `wording`, which lasts as long as the process. Each program that shows or
/// writes causes installs the wording of its texts first thing in main().
void wordCausesWith(const CauseWording& wording);

/// The wording in force.
const CauseWording& causeWording();

} // namespace kt410

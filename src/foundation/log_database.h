#pragma once

#include "platform/database.h"
#include "platform/files.h"

#include <memory>
#include <optional>

namespace kt410 {

/// The run's log database: opened once at the start, and one connection to it that everybody shares. A file
/// replaced, moved away or removed while the program runs is noticed at the next use and told as a first open tells
/// it; the file that was opened is read through the same connection for as long as it keeps its name.
class LogDatabase {
public:
    /// Unavailable: no database was opened.
    LogDatabase() = default;
    /// Opens the log database at `path` and checks its tables. Throws Failure as openLogDatabase does.
    explicit LogDatabase(const QString& path);
    /// Unavailable, for the reason that the user was given.
    static LogDatabase unavailable(QString cause);

    bool available() const { return !mPath.isEmpty(); }
    /// Empty while unavailable.
    const QString& path() const { return mPath; }
    /// Why it is unavailable; empty while it is available.
    QString cause() const;

    /// The connection, to be kept only for the work at hand. Throws Failure: while unavailable, that the program
    /// has no log database; when the file is missing or is no log database, as openLogDatabase says it.
    std::shared_ptr<Database> connection();

private:
    QString mPath;
    QString mCause;
    std::shared_ptr<Database> mConnection;
    std::optional<FileIdentity> mFile; ///< the file that mConnection reads
};

} // namespace kt410

#pragma once

#include "platform/database.h"
#include "platform/files.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace kt410 {

/// A key read from one file of the log database, offered to another that has since been opened in its place.
class DatabaseReplaced : public Failure {
public:
    using Failure::Failure;
};

/// The run's log database: opened once at the start, and one connection to it that everybody shares. A file
/// replaced, moved away or removed while the program runs is noticed at the next use and told as a first open tells
/// it; the file that was opened is read through the same connection for as long as it keeps its name.
///
/// Each connection has a generation, a number that no other connection of the process has. A view keeps the
/// generation with the keys that it has read (SeqNo, serial numbers, folders), and acts on them only through
/// connection(generation), so that a key of one file never reaches another.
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
    /// The same, if it is still the connection of that generation; also throws DatabaseReplaced when another file
    /// has been opened since. Generation 0 is that of whichever file is there.
    std::shared_ptr<Database> connection(quint64 generation);
    /// That of the connection last given; 0 before the first.
    quint64 generation() const { return mGeneration; }
    /// Whether another file has been opened since the connection of that generation, which then holds keys of no
    /// file now there. Generation 0 is never replaced.
    bool replacedSince(quint64 generation) const { return generation != 0 && generation != mGeneration; }

    using Notice = std::function<void()>;
    /// Runs `notice` on `receiver` each time that another file has been opened in place of the one before, once the
    /// event loop runs again: the opening happens inside connection(), in the middle of someone's work. Told for as
    /// long as the caller keeps what this returns.
    [[nodiscard]] std::shared_ptr<const Notice> whenReplaced(QObject* receiver, Notice notice);

private:
    void tellReplaced();

    QString mPath;
    QString mCause;
    std::shared_ptr<Database> mConnection;
    std::optional<FileIdentity> mFile; ///< the file that mConnection reads
    quint64 mGeneration = 0;
    std::vector<std::weak_ptr<const Notice>> mNotices;
};

} // namespace kt410

#pragma once

#include "foundation/texts.h"
#include "platform/database.h"
#include "platform/files.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QObject;

namespace kt410 {

/// A key read from one file of the log database, offered to another that has since been opened in its place.
class DatabaseReplaced : public Failure {
public:
    using Failure::Failure;
};

/// The run's log database: opened once at the start, closed at the end, and one connection to it that everybody
/// shares. There is one for the run, lent to all and never copied or moved, so that every notice and every
/// connection's watch can keep a hold on it.
///
/// Any change to the file that this connection did not make counts as a change from outside: another file renamed
/// over it, a copy written over it in place, its removal, another connection's write. The connection keeps the
/// identity of the file that it opened, and notes the file's status (FileStatus) and SQLite's data_version after each
/// change of its own, while that file is still the one at the path. A difference, found at the next use (in the
/// middle of a transaction too, for another file or none at the path) or as soon as the file or its folder changes,
/// closes it, so that no page cached of the old content is read or written back, and the next use opens the file
/// again under a new generation. A statement that would write through a connection past such a difference is refused
/// with DatabaseReplaced, and so is the COMMIT of a transaction when the file at the path is no longer the one that it
/// began on, exactly as it was then: nothing is written into a file put in its place.
///
/// Each connection has a generation, a number that no other connection of the process has. A view keeps the
/// generation with the keys that it has read (SeqNo, serial numbers, folders), and acts on them only through
/// connection(generation), so that a key of one file never reaches another.
class LogDatabase {
public:
    /// Unavailable: no database was opened.
    LogDatabase();
    /// Opens the log database at `path`, as open() does.
    explicit LogDatabase(const QString& path);
    LogDatabase(const LogDatabase&) = delete;
    LogDatabase& operator=(const LogDatabase&) = delete;
    ~LogDatabase();

    /// Closes whatever was open, then opens the log database at `path` and checks its tables. Throws Failure as
    /// openLogDatabase does, and is then unavailable; but a file that another program holds locked stays the
    /// database, which the next use opens as one newly found once the lock has gone: until then each use throws what
    /// this threw, which says what to do.
    void open(const QString& path);
    /// Closes the connection; unavailable from now on, for `cause` when one is given. A connection still held writes
    /// nothing more, and no key read before is taken by the connection of a later open().
    void close(QString cause = {});

    bool available() const;
    /// Empty while unavailable.
    const QString& path() const;
    /// Why it is unavailable; empty while it is available.
    QString cause() const;

    /// The connection, to be kept only for the work at hand. Throws Failure: while unavailable, that the program
    /// has no log database; when the file is missing or is no log database, as openLogDatabase says it.
    std::shared_ptr<Database> connection();
    /// The same, if it is still the connection of that generation; also throws DatabaseReplaced when the file has
    /// been replaced since. Generation 0 is that of whichever file is there.
    std::shared_ptr<Database> connection(quint64 generation);
    /// That of the connection last given; 0 before the first.
    quint64 generation() const;
    /// Looks at the file first: whether it has been replaced since the connection of that generation, which then
    /// holds keys of no file now there. Generation 0 is never replaced. Throws nothing: a file that cannot be opened
    /// is told when it is read.
    bool replacedSince(quint64 generation);
    /// Looks at the file now, as every use does. Throws nothing.
    void probe();

    /// A connection of its own to the file now at the path, opened afresh and shared with nobody: what it reads is in
    /// that file, whatever the run's connection holds or wrote. Throws Failure when the program has no log database,
    /// or when nothing, or no database, is there.
    Database freshConnection() const;

    /// What the connection's own last change left in the file.
    struct Stamp {
        quint64 generation = 0;
        std::optional<FileStatus> status;
        qint64 dataVersion = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    /// That of the file as it is now, after a look at it; none while no connection can be opened.
    std::optional<Stamp> stamp();
    /// Whether the file is still the one of `stamp` and nothing has changed it since, this connection included.
    bool unchangedSince(const Stamp& stamp);

    using Notice = std::function<void()>;
    /// Runs `notice` on `receiver` each time that the file has been found replaced, once the event loop runs again:
    /// it is found inside connection(), in the middle of someone's work. Told for as long as the caller keeps what
    /// this returns.
    [[nodiscard]] std::shared_ptr<const Notice> whenReplaced(QObject* receiver, Notice notice);

    /// What a view shows of the log database, and when it tells a change (foundation/shown.h).
    class Shown;

private:
    /// Looks whether the file has gone from the path of a log database that was opened; found so, that counts as a
    /// change, as connection() finds it.
    bool fileRemoved();
    /// Marks the change to the current generation as told; false when a view had told it already.
    bool claimTelling();

    struct State;
    std::unique_ptr<State> mState;
};

} // namespace kt410

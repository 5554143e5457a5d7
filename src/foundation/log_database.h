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

    /// What a view shows of the log database, and when it says that it has dropped what it read from a file that
    /// another program has changed since. Every view keeps one and makes the same calls: look with replaced(), read
    /// through connection(), then read(); a view that drops what it holds calls clear(). The rules of telling are
    /// here; a view says only where it stands:
    /// - in view, it tells a change found as soon as it has dropped what it held, in its own words for a change found;
    /// - out of view, it tells when it is opened (tell());
    /// - under a dialog of its own command, it tells when that command ends (tell()), in the words of what the
    ///   command did not do;
    /// - one change is told once, by whichever view tells it first.
    class Shown {
    public:
        struct Telling {
            /// Whether the user sees the view, with no window over it but its own.
            std::function<bool()> inView;
            /// Says that what the view held was of a file changed since, in the words of `why`, which take the path.
            std::function<void(Text why)> say;
            /// The words for a change found while the view is in view.
            Text found;
        };
        /// Runs `drop` on `receiver` as whenReplaced() does, for as long as this lives; the view drops there what it
        /// held of the file before. Told then, if the view is in view.
        Shown(LogDatabase& database, QObject* receiver, Notice drop, Telling telling);
        /// Its notice refers to it: it stays where it was made.
        Shown(const Shown&) = delete;
        Shown& operator=(const Shown&) = delete;

        /// 0 while the view holds nothing that was read.
        quint64 generation() const { return mGeneration; }
        /// Looks at the file: whether what the view holds was read from a file that has been changed since.
        bool replaced() const;
        /// The view now holds what the current connection has given. If it held until now what it had read from a
        /// file changed since, that is left to be told.
        void read();
        /// The view holds nothing read. Looks at the file first: if what it held was read from a file changed since,
        /// that is left to be told. A view that held nothing, or only what is still true of the file, has nothing to
        /// tell.
        void clear();
        /// The view stands where the user sees it, just opened or at the end of its own command: says now, with
        /// `why`, that it dropped what it held of a file changed since, unless no view is to say that any more. A
        /// file that is no longer there is told as such, whatever `why`.
        void tell(Text why);
        /// Whoever chose what the view was to show has told the change that dropped what it showed before.
        void toldElsewhere() { mUntold = false; }
        /// The view could not read the file now there: says why with `sayFailure`, which is all there is to tell of a
        /// change that dropped what the view held, as the file was not read again. But a file no longer there since
        /// the view read it is told as such instead, as tell() tells it, if no view has told that yet. Returns
        /// whether anything was said.
        bool cannotRead(const std::function<void()>& sayFailure);

    private:
        /// As tell(), with the words for a change found, if the view is in view; else it is left for later.
        void tellIfInView();

        LogDatabase* mDatabase;
        Telling mTelling;
        std::shared_ptr<const Notice> mNotice;
        quint64 mGeneration = 0;
        bool mUntold = false;
    };

private:
    struct State;
    std::unique_ptr<State> mState;
};

} // namespace kt410

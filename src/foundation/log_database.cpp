#include "foundation/log_database.h"

#include "foundation/schema.h"
#include "foundation/texts.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QObject>

#include <sqlite3.h>

#include <atomic>
#include <vector>

namespace kt410 {

namespace {
// Numbers the generations of the whole process, so that a key read under one never matches another's: neither one
// that the same log database starts after a close() or a change of the file, nor another log database's.
std::atomic<quint64> gConnectionsOpened{0};

/// Another program holds a lock on the file, which goes when that program lets it go.
bool heldElsewhere(const Failure& failure)
{
    const std::optional<SystemCause>& cause = failure.systemCause();
    return cause && cause->source == SystemCause::Source::Sqlite && (cause->code & 0xff) == SQLITE_BUSY;
}
} // namespace

/// On the heap, so that the header need not show it.
struct LogDatabase::State {
    QString path;
    /// Why it is unavailable.
    QString cause;
    /// What to do about the lock that open() found on the file, until a connection opens; empty otherwise.
    QString lockedAtOpen;
    std::shared_ptr<Database> connection;
    /// Of the file that the connection opened; none when another took its name while it was opened.
    std::optional<FileIdentity> identity;
    /// What the connection's own last change left; none when it could not be noted.
    std::optional<FileStatus> status;
    std::optional<qint64> dataVersion;
    /// The connection is about to write into the file: a statement outside any transaction, or a COMMIT that
    /// refuseCommit() let through (announceWrite()). A transaction that ends otherwise has written nothing into it,
    /// and a read transaction announces nothing.
    bool writeAnnounced = false;
    /// The file was found not there, and has not been found there since.
    bool missing = false;
    quint64 generation = 0;
    /// The last generation whose change from the one before a view has told (Shown).
    quint64 told = 0;
    std::vector<std::weak_ptr<const Notice>> notices;
    /// Every connection opened, as long as anybody holds it: their watches point here.
    std::vector<std::weak_ptr<Database>> opened;
    std::unique_ptr<QFileSystemWatcher> watcher;

    ~State()
    {
        // A connection that somebody still holds outlives its watches' hold on this, and writes nothing more.
        for (const auto& held : opened) {
            if (const auto database = held.lock()) {
                const auto refuse = [path = path] {
                    throw DatabaseReplaced(path, GetResString(Text::DatabaseReplaced));
                };
                database->watchWrites({.before = refuse, .beforeRead = refuse, .beforeCommit = refuse, .after = [] {}});
            }
        }
    }

    bool available() const { return !path.isEmpty(); }

    std::shared_ptr<Database> current()
    {
        if (!available())
            throw Failure(GetResString(Text::NoLogDatabase));
        const std::optional<FileStatus> now = fileStatus(path);
        if (!now) {
            fileGone();
            throw Failure(path, GetResString(Text::DatabaseMissing));
        }
        if (std::exchange(missing, false)) {
            // A file put back is another file: what was told of the removal does not tell it.
            newGeneration();
        }
        // Before SQLite looks for a journal there: what has been put beside the file since it was opened is told in
        // the reader's words, and nothing is opened.
        refuseOddDatabaseFiles(path);
        // A caller that still holds the old connection keeps it until it is done, but it writes nothing more.
        if (connection && changedOutside(*now))
            fileChanged();
        if (!connection) {
            try {
                open(*now);
            } catch (const Failure& failure) {
                // Until the lock that open() met has gone, its words say what to do.
                if (!lockedAtOpen.isEmpty() && heldElsewhere(failure))
                    throw Failure(lockedAtOpen, failure);
                throw;
            }
            lockedAtOpen.clear();
        }
        return connection;
    }

    /// Whether the file at the path is another than the connection opened, or is no longer as the connection's own
    /// last change left it. In the middle of the connection's own transaction only the first is asked: whatever it
    /// has written so far would count, and its COMMIT is looked at (refuseCommit()).
    bool changedOutside(const FileStatus& now) const
    {
        if (!identity || now.identity != *identity)
            return true;
        if (connection->inTransaction())
            return false;
        if (now != status || !dataVersion)
            return true;
        try {
            return connection->dataVersion() != *dataVersion;
        } catch (const Failure&) {
            return true;
        }
    }

    /// The one place that numbers a new state of the file: every key read before it is of another file.
    void newGeneration() { generation = ++gConnectionsOpened; }

    /// The file is not the one that the connection read: not one more page of the old content is read through it,
    /// and whoever read through it is told.
    void fileChanged()
    {
        forget();
        newGeneration();
        tellReplaced();
    }

    /// Gone is changed: whatever was read before is of a file that is no longer there. Once, until a file is there
    /// again.
    void fileGone()
    {
        if (!std::exchange(missing, true))
            fileChanged();
    }

    /// Whether the file of an open log database has gone from the path, found so as current() finds it.
    bool fileRemoved()
    {
        if (!available() || fileStatus(path))
            return false;
        fileGone();
        return true;
    }

    void forget()
    {
        writeAnnounced = false;
        connection.reset();
        identity.reset();
        status.reset();
        dataVersion.reset();
    }

    /// `before` is the file's status as it was looked at right before.
    void open(const FileStatus& before)
    {
        auto made = std::make_shared<Database>(openLogDatabase(path));
        Database* const own = made.get();
        made->watchWrites({.before =
                               [this, own] {
                                   refuseIfReplaced(own);
                                   announceWrite();
                               },
                           .beforeRead = [this, own] { refuseIfReplaced(own); },
                           .beforeCommit =
                               [this, own] {
                                   refuseCommit(own);
                                   announceWrite();
                               },
                           .after = [this, own] { noteOwn(own); }});
        std::erase_if(opened, [](const auto& held) { return held.expired(); });
        opened.push_back(made);
        connection = std::move(made);
        // A file that took the name while SQLite opened it leaves the identity unknown, which counts as changed at
        // the next use: which of the two SQLite holds cannot be told.
        if (const std::optional<FileStatus> after = fileStatus(path); after && after->identity == before.identity)
            identity = after->identity;
        noteOwn(own);
        // A connection opened after a failed one keeps its generation: nothing has been read under it.
        if (generation == 0)
            newGeneration();
        watch();
    }

    void refuseIfReplaced(const Database* own)
    {
        const std::optional<FileStatus> now = fileStatus(path);
        if (own != connection.get() || !now || changedOutside(*now))
            throw DatabaseReplaced(path, GetResString(Text::DatabaseReplaced));
    }

    /// What the connection does next may change the file: the status that it leaves is its own (noteOwn()).
    void announceWrite() { writeAnnounced = true; }

    /// Nothing but the connection itself writes into the file before the COMMIT, so the file at the path must be
    /// exactly as the connection's own last change left it, and no other connection may have committed since.
    void refuseCommit(const Database* own)
    {
        const std::optional<FileStatus> now = fileStatus(path);
        bool unchanged =
            own == connection.get() && now && identity && now->identity == *identity && now == status && dataVersion;
        try {
            unchanged = unchanged && connection->dataVersion() == *dataVersion;
        } catch (const Failure&) {
            unchanged = false;
        }
        if (!unchanged)
            throw DatabaseReplaced(path, GetResString(Text::DatabaseReplaced));
    }

    /// Takes what the connection's own change left, unless the file at the path is another, the connection wrote
    /// nothing into it (a transaction rolled back) and yet it changed, or another connection has committed meanwhile:
    /// the notes then stay as they were, and the next look finds the difference.
    void noteOwn(const Database* own)
    {
        if (own != connection.get())
            return;
        const bool wrote = std::exchange(writeAnnounced, false);
        const std::optional<FileStatus> now = fileStatus(path);
        if (!now || !identity || now->identity != *identity || (status && now != status && !wrote))
            return;
        std::optional<qint64> version;
        try {
            version = connection->dataVersion();
        } catch (const Failure&) {
        }
        // The connection's own commits leave its data_version as it was.
        if (!version || (dataVersion && *version != *dataVersion))
            return;
        status = now;
        dataVersion = version;
    }

    void probe()
    {
        // Only looked at: a file that cannot be opened is told when it is read.
        try {
            if (connection)
                current();
        } catch (const Failure&) {
        }
    }

    /// The file, and its folder for a file renamed over it. A watch on the file ends with the file that it was on.
    void watch()
    {
        if (!watcher) {
            watcher = std::make_unique<QFileSystemWatcher>();
            QObject::connect(watcher.get(), &QFileSystemWatcher::fileChanged, watcher.get(), [this] { changed(); });
            QObject::connect(watcher.get(), &QFileSystemWatcher::directoryChanged, watcher.get(),
                             [this] { changed(); });
            watcher->addPath(QFileInfo(path).absolutePath());
        }
        if (!watcher->files().contains(path))
            watcher->addPath(path);
    }

    void changed()
    {
        probe();
        if (connection)
            watch();
    }

    void tellReplaced()
    {
        // A copy, as whoever is told may ask to be told too.
        const auto kept = notices;
        for (const auto& told : kept) {
            if (const auto notice = told.lock())
                (*notice)();
        }
    }
};

LogDatabase::LogDatabase() : mState(std::make_unique<State>()) {}

LogDatabase::LogDatabase(const QString& path) : LogDatabase()
{
    open(path);
}

LogDatabase::~LogDatabase() = default;

void LogDatabase::open(const QString& path)
{
    close();
    if (path.isEmpty())
        throw Failure(GetResString(Text::NoLogDatabase));
    mState->path = path;
    try {
        connection();
    } catch (const Failure& failure) {
        // A lock goes when the program that holds it lets it go. The path stays, so that the next use opens the file
        // then, as one found after a change, and says until then what to do.
        if (heldElsewhere(failure)) {
            mState->lockedAtOpen = GetResString(Text::DatabaseHeldElsewhere, path);
            throw Failure(mState->lockedAtOpen, failure);
        }
        close();
        throw;
    }
}

void LogDatabase::close(QString cause)
{
    State& state = *mState;
    // A key read through the connection that goes must not reach the next one.
    if (state.connection || state.generation != 0)
        state.newGeneration();
    state.forget();
    state.missing = false;
    state.watcher.reset();
    state.path.clear();
    state.lockedAtOpen.clear();
    state.cause = std::move(cause);
}

bool LogDatabase::available() const
{
    return mState->available();
}

const QString& LogDatabase::path() const
{
    return mState->path;
}

QString LogDatabase::cause() const
{
    if (available())
        return {};
    return mState->cause.isEmpty() ? GetResString(Text::NoLogDatabase) : mState->cause;
}

std::shared_ptr<Database> LogDatabase::connection()
{
    return mState->current();
}

std::shared_ptr<Database> LogDatabase::connection(quint64 generation)
{
    std::shared_ptr<Database> opened;
    try {
        opened = connection();
    } catch (const Failure&) {
        // A key of a file that is no longer there is of a file changed since, as for any other change.
        if (generation != 0 && mState->missing)
            throw DatabaseReplaced(path(), GetResString(Text::DatabaseReplaced));
        throw;
    }
    if (generation != 0 && generation != mState->generation)
        throw DatabaseReplaced(path(), GetResString(Text::DatabaseReplaced));
    return opened;
}

quint64 LogDatabase::generation() const
{
    return mState->generation;
}

bool LogDatabase::replacedSince(quint64 generation)
{
    probe();
    return generation != 0 && generation != mState->generation;
}

void LogDatabase::probe()
{
    mState->probe();
}

Database LogDatabase::freshConnection() const
{
    if (!available())
        throw Failure(GetResString(Text::NoLogDatabase));
    if (!fileStatus(path()))
        throw Failure(path(), GetResString(Text::DatabaseMissing));
    return Database(path());
}

std::optional<LogDatabase::Stamp> LogDatabase::stamp()
{
    try {
        connection();
    } catch (const Failure&) {
        return std::nullopt;
    }
    if (!mState->dataVersion)
        return std::nullopt;
    return Stamp{mState->generation, mState->status, *mState->dataVersion};
}

bool LogDatabase::unchangedSince(const Stamp& stamp)
{
    return this->stamp() == stamp;
}

bool LogDatabase::fileRemoved()
{
    return mState->fileRemoved();
}

bool LogDatabase::claimTelling()
{
    return std::exchange(mState->told, mState->generation) != mState->generation;
}

std::shared_ptr<const LogDatabase::Notice> LogDatabase::whenReplaced(QObject* receiver, Notice notice)
{
    auto kept = std::make_shared<const Notice>(
        [receiver, notice = std::move(notice)] { QMetaObject::invokeMethod(receiver, notice, Qt::QueuedConnection); });
    std::erase_if(mState->notices, [](const auto& told) { return told.expired(); });
    mState->notices.push_back(kept);
    return kept;
}

} // namespace kt410

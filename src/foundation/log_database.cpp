#include "foundation/log_database.h"

#include "foundation/schema.h"
#include "foundation/texts.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QObject>

#include <atomic>
#include <vector>

namespace kt410 {

namespace {
// Numbers the connections of the whole process, so that a key read through one log database never matches another
// one's connection, not even that of a database assigned in its place.
std::atomic<quint64> gConnectionsOpened{0};
} // namespace

/// On the heap, so that the watch and the connection's own notes keep their place when the LogDatabase moves.
struct LogDatabase::State {
    QString path;
    QString cause;
    std::shared_ptr<Database> connection;
    /// What the connection's own last change left; none when it could not be noted.
    std::optional<FileStatus> status;
    std::optional<qint64> dataVersion;
    quint64 generation = 0;
    /// The last generation whose change from the one before a view has told (Shown).
    quint64 told = 0;
    std::vector<std::weak_ptr<const Notice>> notices;
    std::unique_ptr<QFileSystemWatcher> watcher;

    bool available() const { return !path.isEmpty(); }

    std::shared_ptr<Database> current()
    {
        if (!available())
            throw Failure(GetResString(Text::NoLogDatabase));
        const std::optional<FileStatus> now = fileStatus(path);
        if (!now)
            throw Failure(path, GetResString(Text::DatabaseMissing));
        // Before SQLite looks for a journal there: what has been put beside the file since it was opened is told in
        // the reader's words, and nothing is opened.
        writingOwnFiles([&] { refuseOddDatabaseFiles(path); });
        // A caller that still holds the old connection keeps it until it is done, but it writes nothing more.
        if (connection && changedOutside(*now))
            dropConnection();
        if (!connection)
            open();
        return connection;
    }

    /// Whether the file is no longer as the connection's own last change left it. In the middle of the connection's
    /// own transaction that is not asked: whatever it has written so far would count, and its end is looked at.
    bool changedOutside(const FileStatus& now) const
    {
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

    /// Not one more page of the old content is read through it, and whatever read through it is told.
    void dropConnection()
    {
        connection.reset();
        status.reset();
        dataVersion.reset();
        generation = ++gConnectionsOpened;
        tellReplaced();
    }

    void open()
    {
        auto opened = std::make_shared<Database>(openLogDatabase(path));
        Database* const own = opened.get();
        opened->watchWrites({.before = [this, own] { refuseIfReplaced(own); }, .after = [this, own] { noteOwn(own); }});
        connection = std::move(opened);
        noteOwn(own);
        // A connection opened after a failed one keeps its generation: nothing has been read under it.
        if (generation == 0)
            generation = ++gConnectionsOpened;
        watch();
    }

    void refuseIfReplaced(const Database* own) const
    {
        const std::optional<FileStatus> now = fileStatus(path);
        if (own != connection.get() || !now || changedOutside(*now))
            throw DatabaseReplaced(path, GetResString(Text::DatabaseReplaced));
    }

    void noteOwn(const Database* own)
    {
        if (own != connection.get())
            return;
        status = fileStatus(path);
        try {
            dataVersion = connection->dataVersion();
        } catch (const Failure&) {
            dataVersion.reset();
        }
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
    if (path.isEmpty())
        throw Failure(GetResString(Text::NoLogDatabase));
    mState->path = path;
    connection();
}

LogDatabase LogDatabase::unavailable(QString cause)
{
    LogDatabase none;
    none.mState->cause = std::move(cause);
    return none;
}

LogDatabase::LogDatabase(LogDatabase&&) noexcept = default;
LogDatabase& LogDatabase::operator=(LogDatabase&&) noexcept = default;
LogDatabase::~LogDatabase() = default;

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
    std::shared_ptr<Database> opened = connection();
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

std::shared_ptr<const LogDatabase::Notice> LogDatabase::whenReplaced(QObject* receiver, Notice notice)
{
    auto kept = std::make_shared<const Notice>(
        [receiver, notice = std::move(notice)] { QMetaObject::invokeMethod(receiver, notice, Qt::QueuedConnection); });
    std::erase_if(mState->notices, [](const auto& told) { return told.expired(); });
    mState->notices.push_back(kept);
    return kept;
}

LogDatabase::Shown::Shown(LogDatabase& database, QObject* receiver, Notice drop, Telling telling)
    : mDatabase(&database), mTelling(std::move(telling)),
      mNotice(database.whenReplaced(receiver, [this, drop = std::move(drop)] {
          drop();
          tellIfInView();
      }))
{
}

bool LogDatabase::Shown::replaced() const
{
    return mDatabase->replacedSince(mGeneration);
}

void LogDatabase::Shown::read()
{
    const quint64 now = mDatabase->generation();
    if (mGeneration != 0 && mGeneration != now)
        mUntold = true;
    mGeneration = now;
}

void LogDatabase::Shown::clear()
{
    if (replaced())
        mUntold = true;
    mGeneration = 0;
}

void LogDatabase::Shown::tell(Text why)
{
    if (!std::exchange(mUntold, false))
        return;
    // Told by another view already: the user knows that the file has changed, and no view holds any more than this
    // one did of a file before it.
    State& database = *mDatabase->mState;
    if (std::exchange(database.told, database.generation) == database.generation)
        return;
    // Whatever the command did not do, the first thing to know is that the file is gone.
    mTelling.say(fileStatus(database.path) ? why : Text::DatabaseRemoved);
}

void LogDatabase::Shown::tellIfInView()
{
    if (mUntold && mTelling.inView())
        tell(mTelling.found);
}

} // namespace kt410

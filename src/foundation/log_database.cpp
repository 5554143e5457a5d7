#include "foundation/log_database.h"

#include "foundation/schema.h"
#include "foundation/texts.h"

#include <QObject>

#include <atomic>

namespace kt410 {

namespace {
// Numbers the connections of the whole process, so that a key read through one log database never matches another
// one's connection, not even that of a database assigned in its place.
std::atomic<quint64> gConnectionsOpened{0};
} // namespace

LogDatabase::LogDatabase(const QString& path)
{
    if (path.isEmpty())
        throw Failure(GetResString(Text::NoLogDatabase));
    mPath = path;
    connection();
}

LogDatabase LogDatabase::unavailable(QString cause)
{
    LogDatabase none;
    none.mCause = std::move(cause);
    return none;
}

QString LogDatabase::cause() const
{
    if (available())
        return {};
    return mCause.isEmpty() ? GetResString(Text::NoLogDatabase) : mCause;
}

std::shared_ptr<Database> LogDatabase::connection()
{
    if (!available())
        throw Failure(GetResString(Text::NoLogDatabase));
    const std::optional<FileIdentity> file = fileIdentity(mPath);
    if (!file)
        throw Failure(mPath, GetResString(Text::DatabaseMissing));
    // Another file in its place is checked as the first one was; a caller that still holds the old connection
    // keeps it until it is done.
    if (!mConnection || file != mFile) {
        mConnection.reset();
        mConnection = std::make_shared<Database>(openLogDatabase(mPath));
        mFile = file;
        // Even the same file opened again counts as another: what was read before the gap is not vouched for.
        const bool replacing = mGeneration != 0;
        mGeneration = ++gConnectionsOpened;
        if (replacing)
            tellReplaced();
    }
    return mConnection;
}

std::shared_ptr<Database> LogDatabase::connection(quint64 generation)
{
    std::shared_ptr<Database> opened = connection();
    if (replacedSince(generation))
        throw DatabaseReplaced(mPath, GetResString(Text::DatabaseReplaced));
    return opened;
}

std::shared_ptr<const LogDatabase::Notice> LogDatabase::whenReplaced(QObject* receiver, Notice notice)
{
    auto kept = std::make_shared<const Notice>(
        [receiver, notice = std::move(notice)] { QMetaObject::invokeMethod(receiver, notice, Qt::QueuedConnection); });
    std::erase_if(mNotices, [](const auto& told) { return told.expired(); });
    mNotices.push_back(kept);
    return kept;
}

void LogDatabase::tellReplaced()
{
    // A copy, as whoever is told may ask to be told too.
    const auto notices = mNotices;
    for (const auto& told : notices) {
        if (const auto notice = told.lock())
            (*notice)();
    }
}

} // namespace kt410

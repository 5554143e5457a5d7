#include "foundation/log_database.h"

#include "foundation/schema.h"
#include "foundation/texts.h"

namespace kt410 {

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
    }
    return mConnection;
}

} // namespace kt410

#include "platform/cause_wording.h"

#include <atomic>

namespace kt410 {
namespace {

QString plainSystemCause(const SystemCause& cause)
{
    return cause.text;
}

QString plainFileRefusal(FileRefused::Reason reason, qint64 size, qint64 limit)
{
    return reason == FileRefused::Reason::TooLarge ? QString("%1 bytes, more than the %2 allowed").arg(size).arg(limit)
                                                   : QString("not a regular file");
}

QString plainFolderRefusal(FileRefused::Reason)
{
    return "not a folder";
}

QString plainDatabaseRefusal(DatabaseRefused::Reason reason, const QString& table)
{
    using enum DatabaseRefused::Reason;
    switch (reason) {
    case RowNotAdded: return "the row was not added to " + table;
    case TransactionLost: return "the transaction was rolled back by an earlier error";
    case NoKeyLeft: return "no key is left in " + table;
    }
    return {};
}

QString plainForeignLog(const QString& log, const QString& database)
{
    return log + ": it holds changes that are not those of " + database + ", which keeps no write-ahead log";
}

constexpr CauseWording kPlainWording = {.systemCause = plainSystemCause,
                                        .fileRefusal = plainFileRefusal,
                                        .folderRefusal = plainFolderRefusal,
                                        .databaseRefusal = plainDatabaseRefusal,
                                        .foreignLog = plainForeignLog};

std::atomic<const CauseWording*> gWording = &kPlainWording;

} // namespace

const CauseWording& plainCauseWording()
{
    return kPlainWording;
}

void wordCausesWith(const CauseWording& wording)
{
    gWording = &wording;
}

const CauseWording& causeWording()
{
    return *gWording.load();
}

} // namespace kt410

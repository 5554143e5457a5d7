/*
 * Words the cause of a failed file or database operation with the program's own texts.
 * installCauseTexts() hands the platform code a table of functions, one for each kind of cause.
 * Each picks its text by a reason, an errno or an SQLite result code, and those that choose among
 * several have a general text for what they do not list. causeText() separates system errors from
 * SQLite's by the source noted in the cause.
 */
#include "foundation/cause_texts.h"

#include "foundation/texts.h"
#include "platform/cause_wording.h"

#include <cerrno>

#include <sqlite3.h>

namespace kt410 {
namespace {

/// What stands where a file belongs, in the same words for a read and a write.
QString fileRefusalCause(FileRefused::Reason reason, qint64 size, qint64 limit)
{
    using enum FileRefused::Reason;
    // Without a default the compiler can warn when a new reason has no case. Device leaves by the
    // break and gets the text after the switch, as would a value outside the enumeration.
    switch (reason) {
    case TooLarge: return GetResString(Text::FileTooLarge, size, limit);
    case Fifo: return GetResString(Text::FileIsFifo);
    case Socket: return GetResString(Text::FileIsSocket);
    case Folder: return GetResString(Text::FileIsFolder);
    case Link: return GetResString(Text::FileIsLink);
    case Device:
    case File: // refused only where a folder belongs
        break;
    }
    return GetResString(Text::FileIsDevice);
}

// The table is named only in the texts about a row or a key; the one about a lost transaction
// takes no name.
QString databaseRefusalCause(DatabaseRefused::Reason reason, const QString& table)
{
    using enum DatabaseRefused::Reason;
    switch (reason) {
    case RowNotAdded: return GetResString(Text::RowNotAdded, table);
    case TransactionLost: return GetResString(Text::TransactionRolledBack);
    case NoKeyLeft: return GetResString(Text::NoKeyLeft, table);
    }
    return GetResString(Text::TransactionRolledBack);
}

/// What stands where a folder belongs.
QString folderRefusalCause(FileRefused::Reason reason)
{
    using enum FileRefused::Reason;
    // A link is worded differently from fileRefusalCause(): where a folder belongs, it is told as
    // a broken link.
    switch (reason) {
    case File: return GetResString(Text::FolderIsFile);
    case Fifo: return GetResString(Text::FolderIsFifo);
    case Socket: return GetResString(Text::FolderIsSocket);
    case Link: return GetResString(Text::FolderIsBrokenLink);
    case Device:
    case TooLarge:
    case Folder: // never refused where a folder belongs
        break;
    }
    return GetResString(Text::FolderIsDevice);
}

/// What a system call's errno means for the file concerned. The system's own words are English only.
QString systemCauseText(int error)
{
    switch (error) {
    case ENOENT: return GetResString(Text::CauseNotThere);
    case EACCES: return GetResString(Text::CauseAccessDenied);
    case EPERM: return GetResString(Text::CauseNotPermitted);
    case EEXIST: return GetResString(Text::CauseNameTaken);
    case ENOSPC: return GetResString(Text::CauseDiskFull);
    // Told apart from ENOSPC, since a user's quota can be used up while the disk still has room.
    case EDQUOT: return GetResString(Text::CauseQuotaUsedUp);
    case EFBIG: return GetResString(Text::CauseFileTooLarge);
    case EROFS: return GetResString(Text::CauseDiskReadOnly);
    case ELOOP: return GetResString(Text::CauseLinkLoop);
    case ENAMETOOLONG: return GetResString(Text::CauseNameTooLong);
    case ENOTDIR: return GetResString(Text::CauseNotAFolderOnPath);
    case EISDIR: return GetResString(Text::FileIsFolder);
    case EIO: return GetResString(Text::CauseDiskError);
    case EBUSY:
    case ETXTBSY: return GetResString(Text::CauseBusy);
    case EXDEV: return GetResString(Text::CauseOtherDisk);
    // EMFILE is the limit of this process and ENFILE that of the whole system; both share one
    // text.
    case EMFILE:
    case ENFILE: return GetResString(Text::CauseTooManyOpen);
    // A lock requested without waiting fails with EAGAIN while another process holds it.
    case EAGAIN: return GetResString(Text::CauseLockedElsewhere);
    case ENXIO:
    case ENODEV: return GetResString(Text::CauseNoDevice);
    case ENOTEMPTY: return GetResString(Text::CauseFolderNotEmpty);
    case ENOMEM: return GetResString(Text::CauseNoMemory);
    // Terminal calls such as tcgetattr() fail with ENOTTY on anything that is not a terminal
    // device.
    case ENOTTY: return GetResString(Text::CauseNotAPort);
    }
    // An errno without a case still hands its number to the text, so that it can be looked up.
    return GetResString(Text::CauseSystemError, error);
}

/// What SQLite's result code means for the file. A failed read, write or open is told by the system's errno under it
/// where there is one, so that a full disk or a file-size limit reads as it does for any other file.
QString sqliteCauseText(const SystemCause& cause)
{
    // The low byte of an extended result code is the primary code: SQLITE_IOERR_WRITE is 778, and
    // 778 & 0xff is 10, SQLITE_IOERR.
    const int primary = cause.code & 0xff;
    if (cause.systemCode != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN))
        return systemCauseText(cause.systemCode);
    // The full code goes first because it says more: SQLITE_CONSTRAINT_UNIQUE is 2067, and its
    // primary code, 19, would only tell that some rule refused the change. Extended codes without
    // a case here go on to the switch over the primary ones.
    switch (cause.code) {
    case SQLITE_READONLY_DBMOVED: return GetResString(Text::CauseMovedWhileOpen);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID: return GetResString(Text::CauseKeyTaken);
    case SQLITE_CONSTRAINT_NOTNULL: return GetResString(Text::CauseValueMissing);
    // The words of a trigger are the database's own, not SQLite's.
    case SQLITE_CONSTRAINT_TRIGGER: return GetResString(Text::CauseTriggerRefused, cause.text);
    }
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    // SQLITE_PROTOCOL is a locking failure too, from a race with other connections to a database
    // in WAL mode.
    case SQLITE_PROTOCOL: return GetResString(Text::CauseInUse);
    case SQLITE_READONLY: return GetResString(Text::CauseFileReadOnly);
    case SQLITE_CORRUPT: return GetResString(Text::CauseDamaged);
    case SQLITE_NOTADB: return GetResString(Text::CauseNotADatabase);
    case SQLITE_IOERR: return GetResString(Text::CauseDiskError);
    case SQLITE_FULL: return GetResString(Text::CauseDiskFull);
    case SQLITE_CANTOPEN: return GetResString(Text::CauseCannotOpen);
    case SQLITE_PERM:
    case SQLITE_AUTH: return GetResString(Text::CauseAccessDenied);
    case SQLITE_CONSTRAINT: return GetResString(Text::CauseRuleRefused);
    case SQLITE_TOOBIG: return GetResString(Text::CauseValueTooLarge);
    // The system has no support for files as large as this one would become.
    case SQLITE_NOLFS: return GetResString(Text::CauseFileTooLarge);
    case SQLITE_NOMEM: return GetResString(Text::CauseNoMemory);
    case SQLITE_MISMATCH: return GetResString(Text::CauseWrongType);
    // A statement that names a missing table or column fails with SQLITE_ERROR. The full code goes
    // into the text to tell such cases apart.
    case SQLITE_ERROR:
    case SQLITE_SCHEMA: return GetResString(Text::CauseUnexpectedContent, cause.code);
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT: return GetResString(Text::CauseInterrupted);
    }
    return GetResString(Text::CauseDatabaseError, cause.code);
}

QString causeText(const SystemCause& cause)
{
    // The source must be checked first, since the numbers overlap: 13 is SQLITE_FULL for SQLite,
    // but EACCES as an errno on Linux.
    return cause.source == SystemCause::Source::Sqlite ? sqliteCauseText(cause) : systemCauseText(cause.code);
}

QString foreignLogText(const QString& log, const QString& database)
{
    return GetResString(Text::ChangesOfAnotherDatabase, log, database);
}

// Has static storage, so the table stays valid for causes that are worded late in the run.
constexpr CauseWording kCauseTexts = {.systemCause = causeText,
                                      .fileRefusal = fileRefusalCause,
                                      .folderRefusal = folderRefusalCause,
                                      .databaseRefusal = databaseRefusalCause,
                                      .foreignLog = foreignLogText};

} // namespace

void installCauseTexts()
{
    wordCausesWith(kCauseTexts);
}

} // namespace kt410

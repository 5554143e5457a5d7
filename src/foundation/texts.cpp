/*
 * Supplies messages in English or Japanese and turns failures into them. Patterns come from a
 * table read at first use, and expandPlaceholders() fills in their arguments. Functions registered
 * during static initialization word the causes of system and SQLite errors, while the wrappers for
 * own files and databases catch refusals and throw them again with a worded cause.
 */
#include "foundation/texts.h"

#include "foundation/dates.h"

#include <QHash>
#include <QLocale>

#include <cerrno>

#include <sqlite3.h>

namespace kt410 {
namespace {

struct Translations {
    QString english;
    QString japanese;
};

QHash<int, Translations> readStringTable()
{
    // The order of the table's columns; FieldCount is 4, the number of fields a line must have to
    // be taken.
    enum Field { Id, Name, English, Japanese, FieldCount };
    QHash<int, Translations> table;
    for (const QString& line : QString::fromUtf8(readFile(":/strings.tsv")).split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        // Blank lines and lines with "#" in front are skipped. If an id appears twice, the later
        // line replaces the earlier.
        if (fields.size() == FieldCount && !line.startsWith(u'#'))
            table.insert(fields[Id].toInt(), {fields[English], fields[Japanese]});
    }
    return table;
}

/// What stands where a file belongs, in the same words for a read and a write.
QString refusalCause(FileRefused::Reason reason, qint64 size = 0, qint64 limit = 0)
{
    using enum FileRefused::Reason;
    // There is no default label, so a compiler that checks switches over enums can point out a
    // reason added later. Size and limit matter only for TooLarge.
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

QString refusalCause(DatabaseRefused::Reason reason, const QString& table)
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
    case EMFILE:
    case ENFILE: return GetResString(Text::CauseTooManyOpen);
    case EAGAIN: return GetResString(Text::CauseLockedElsewhere);
    case ENXIO:
    case ENODEV: return GetResString(Text::CauseNoDevice);
    case ENOTEMPTY: return GetResString(Text::CauseFolderNotEmpty);
    case ENOMEM: return GetResString(Text::CauseNoMemory);
    case ENOTTY: return GetResString(Text::CauseNotAPort);
    }
    // An unlisted error is told by its number, so the user still has something to report.
    return GetResString(Text::CauseSystemError, error);
}

/// What SQLite's result code means for the file. A failed read, write or open is told by the system's errno under it
/// where there is one, so that a full disk or a file-size limit reads as it does for any other file.
QString sqliteCauseText(const SystemCause& cause)
{
    // The low byte of an extended result code is its primary code: SQLITE_IOERR_WRITE is 778, and
    // 778 & 0xff is 10, SQLITE_IOERR.
    const int primary = cause.code & 0xff;
    if (cause.systemCode != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN))
        return systemCauseText(cause.systemCode);
    // Extended codes come first, as they say more: SQLITE_CONSTRAINT_UNIQUE, 2067, would otherwise
    // end as primary code 19 and be told only as a broken rule.
    switch (cause.code) {
    case SQLITE_READONLY_DBMOVED: return GetResString(Text::CauseMovedWhileOpen);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID: return GetResString(Text::CauseKeyTaken);
    case SQLITE_CONSTRAINT_NOTNULL: return GetResString(Text::CauseValueMissing);
    // The words of a trigger are the database's own, not SQLite's.
    case SQLITE_CONSTRAINT_TRIGGER: return GetResString(Text::CauseTriggerRefused, cause.text);
    }
    // A failed read, write or open without an errno also arrives here and gets the general words
    // for it.
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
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
    case SQLITE_NOLFS: return GetResString(Text::CauseFileTooLarge);
    case SQLITE_NOMEM: return GetResString(Text::CauseNoMemory);
    case SQLITE_MISMATCH: return GetResString(Text::CauseWrongType);
    case SQLITE_ERROR:
    case SQLITE_SCHEMA: return GetResString(Text::CauseUnexpectedContent, cause.code);
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT: return GetResString(Text::CauseInterrupted);
    }
    // The whole code is shown, not just its low byte, so the extended part is not lost.
    return GetResString(Text::CauseDatabaseError, cause.code);
}

QString causeText(const SystemCause& cause)
{
    // The source must decide, because the two sets of numbers overlap: on Linux 13 is EACCES,
    // while for SQLite it is SQLITE_FULL.
    return cause.source == SystemCause::Source::Sqlite ? sqliteCauseText(cause) : systemCauseText(cause.code);
}

/// From the start on, every failure of the system or of SQLite, and whatever stands where a file belongs, is told in
/// the user's language.
[[maybe_unused]] const bool gCausesWorded =
    (Failure::wordCausesWith(&causeText), wordRefusalsWith(&refusalCause), true);

QString foreignLogText(const QString& log, const QString& database)
{
    return GetResString(Text::ChangesOfAnotherDatabase, log, database);
}

/// A write-ahead log beside a database that keeps none, whichever connection finds it.
[[maybe_unused]] const bool gForeignLogsWorded = (wordForeignLogsWith(&foreignLogText), true);

} // namespace

QByteArray readOwnFile(const QString& path, qint64 limit, BeyondLimit beyond)
{
    try {
        return readFile(path, limit, beyond);
    } catch (const FileRefused& refused) {
        // Only a refusal is worded here, under the path that the caller gave; other exceptions
        // pass through unchanged.
        throw FileReadFailure(path, refusalCause(refused.reason, refused.size, refused.limit));
    }
}

void writeOwnFile(const QString& path, const QByteArray& bytes)
{
    // Going through writingOwnFiles() words a refused folder on the way as well as a refused file.
    writingOwnFiles([&] { writeFileAtomically(path, bytes); });
}

// Runs the steps and rewords a refusal of a file or folder. Steps finished before the refusal are
// not undone here.
void writingOwnFiles(const std::function<void()>& steps)
{
    try {
        steps();
    } catch (const FileWriteRefused& refused) {
        // The path comes from the refusal, since the steps may write several files and only it
        // knows which one failed.
        throw Failure(refused.path, refusalCause(refused.reason));
    } catch (const FolderRefused& refused) {
        throw Failure(refused.path, folderRefusalCause(refused.reason));
    }
}

void usingOwnDatabase(const std::function<void()>& steps)
{
    try {
        steps();
    } catch (const DatabaseRefused& refused) {
        // The type of the reason selects the overload for databases. The table is named for a row
        // not added or when no key is left, but not for a lost transaction.
        throw Failure(refused.path, refusalCause(refused.reason, refused.table));
    }
}

bool isJapanese()
{
    // The default locale is asked on each call, so a change of it takes effect with the next text.
    return QLocale().language() == QLocale::Japanese;
}

TextArgument::TextArgument(DateTime value) : text(generalDate(value)) {}

// Replaces ~1 to ~9 by the arguments, ~C by a line break and ~T by a tab. "~1 of ~2" with "3" and
// "5" gives "3 of 5". Only the pattern is scanned, so a "~" inside an argument, as in a path,
// stays as it is.
QString expandPlaceholders(const QString& pattern, const QStringList& arguments)
{
    if (!pattern.contains(u'~'))
        return pattern;
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A "~" at the very end has no code after it and is kept as an ordinary character.
        if (pattern[i] != u'~' || i + 1 == pattern.size()) {
            text += pattern[i];
            continue;
        }
        // Codes work in either case. The code is one character long, so "~12" is the first
        // argument followed by "2". An unknown code vanishes together with its "~".
        const QChar code = pattern[++i].toUpper();
        if (code == u'C')
            text += u"\r\n";
        else if (code == u'T')
            text += u'\t';
        else if (code >= u'1' && code <= u'9')
            text += arguments.value(code.digitValue() - 1);
    }
    return text;
}

QString textPattern(Text id)
{
    // Read once, at the first call, with both languages kept, so a change of language needs no
    // second reading.
    static const QHash<int, Translations> table = readStringTable();
    // An id that the table lacks gives empty texts rather than a failure.
    const Translations texts = table.value(int(id));
    return isJapanese() ? texts.japanese : texts.english;
}

QString GetResStringModel(Text id, const QString& model)
{
    // This one model keeps the family name in its messages.
    return model == u"QM-5202" ? GetResString(id) : GetResString(id).replace(kModelName, model);
}

} // namespace kt410

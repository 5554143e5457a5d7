/*
 * Deletes logs in two stages. Within one transaction it notes the work files that the chosen
 * headers name, deletes the items and then the headers, and strikes off the files that a remaining
 * header still names. After the commit it removes the files left on the list, or empties the trend
 * folder when that was asked for and no log remains. A file that cannot be removed does not stop
 * the rest but goes into the report.
 */
#include "records/deletion.h"

#include "foundation/work_file.h"
#include "platform/files.h"
#include "records/log_kinds.h"

#include <QDir>
#include <QSet>

namespace kt410 {
namespace {

/// The samples, their older format, and the raw-data export.
constexpr const char* kLogFileSuffixes[] = {".Das", ".Dat", ".csv"};

enum class WhenNoLogRemains { KeepOtherFiles, EmptyTrendFolder };

QStringList itemTables(Database& database)
{
    QStringList tables;
    for (const LogKindInfo& info : logKinds())
        tables += info.itemTables;
    // This table is not taken from the list of kinds alone, and it is added only where the
    // database has it.
    if (database.hasTable(kSensorHistoryTable))
        tables += kSensorHistoryTable;
    tables.removeDuplicates();
    return tables;
}

/// The paths of the work files that the selected headers name, without a suffix.
QStringList workFileStems(Database& database, const LogFilter& selection, const QString& trendFolder)
{
    QStringList stems;
    database.forEachRow("SELECT Types, FolderID, Names FROM Log_head WHERE " + selection.sql(), selection.values(),
                        [&](const Row& head) {
                            // A header of an unknown kind, of a kind without work files or with a
                            // FolderID that is no month folder is passed over, so that no path to
                            // delete is made from it.
                            const LogKindInfo* info = findLogKind(LogKind(head.smallInteger("Types")));
                            const QString folderId = head.text("FolderID");
                            if (info && info->hasWorkFile && TrendWorkFile::isMonthFolder(folderId))
                                stems += TrendWorkFile::path(trendFolder, folderId, head.text("Names"), {});
                        });
    return stems;
}

// Must run after the headers are deleted. The empty filter then finds just the headers that
// remain; earlier it would also find the doomed ones and spare their files.
void dropThoseInUse(QStringList& stems, Database& database, const QString& trendFolder)
{
    if (stems.isEmpty())
        return;
    // The folder may lie on a share that takes two names for one when they differ only in case.
    QSet<QString> inUse;
    for (const QString& stem : workFileStems(database, {}, trendFolder))
        inUse += stem.toCaseFolded();
    stems.removeIf([&](const QString& stem) { return inUse.contains(stem.toCaseFolded()); });
    stems.removeDuplicates();
}

void removeOrReport(const QString& path, DeletionReport& report)
{
    try {
        removeFile(path);
    } catch (const Failure& failure) {
        report.filesLeft += failure.message();
    }
}

/// Follows no link, so nothing outside the folder is touched.
void emptyFolder(const QDir& folder, DeletionReport& report)
{
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // A link to a folder goes to the other branch and is itself removed. rmdir() takes only an
        // empty folder, so one with a file that could not be removed stays.
        if (entry.isDir() && !entry.isSymLink()) {
            emptyFolder(entry.filePath(), report);
            folder.rmdir(entry.fileName());
        } else {
            removeOrReport(entry.filePath(), report);
        }
    }
}

DeletionReport deleteSelection(Database& database, const LogFilter& selection, const QString& trendFolder,
                               WhenNoLogRemains whenNoLogRemains, const std::optional<LogRef>& shown = {})
{
    DeletionReport report;
    Transaction transaction(database);
    // Comes before the first change, so a log that is no longer the one shown ends the deletion
    // with nothing changed.
    if (shown)
        checkShownLog(database, *shown);
    // The file names are in the headers, so they have to be read before those are deleted.
    QStringList stems = workFileStems(database, selection, trendFolder);
    // From every table, whatever the kind: a key is used again, and its next log would adopt what was left.
    for (const QString& table : itemTables(database)) {
        database.execute(
            QString("DELETE FROM %1 WHERE RelNo IN (SELECT SeqNo FROM Log_head WHERE %2)").arg(table, selection.sql()),
            selection.values());
    }
    // The headers go after the items, because the subquery above finds the items through them.
    report.deletedLogs = database.execute("DELETE FROM Log_head WHERE " + selection.sql(), selection.values());
    dropThoseInUse(stems, database, trendFolder);
    const bool logsRemain = database.firstRow("SELECT 1 FROM Log_head LIMIT 1").has_value();
    transaction.commit();

    // An empty path would mean the current folder.
    if (trendFolder.isEmpty())
        return report;
    if (!logsRemain && whenNoLogRemains == WhenNoLogRemains::EmptyTrendFolder) {
        emptyFolder(trendFolder, report);
        return report;
    }
    for (const QString& stem : stems) {
        for (const char* suffix : kLogFileSuffixes)
            removeOrReport(stem + suffix, report);
    }
    return report;
}

} // namespace

DeletionReport deleteLogs(Database& database, const QString& model, const LogFilter& filter, const QString& trendFolder,
                          const std::optional<LogRef>& shown)
{
    // Tested on the caller's filter: once the model is added it is no longer empty, and it would
    // take in all the model's logs.
    if (filter.isEmpty())
        return {};
    return deleteSelection(database, LogFilter(filter).equals("Model", model), trendFolder,
                           WhenNoLogRemains::KeepOtherFiles, shown);
}

DeletionReport DeleteModelSamples(Database& database, const QString& model, const QString& trendFolder)
{
    return deleteSelection(database, LogFilter().equals("Model", model), trendFolder,
                           WhenNoLogRemains::EmptyTrendFolder);
}

} // namespace kt410

#include "foundation/schema.h"

#include "foundation/gas.h"
#include "foundation/texts.h"
#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace kt410 {
namespace {

/// Every table also has the key SeqNo. Dates are text, and yes/no is 0 or 1.
struct TableDefinition {
    QString name;
    QString columns;
    QString gasColumns; ///< repeated for each gas as Gas1..., Gas2...
    QStringList indexes;
};

const std::vector<TableDefinition>& tables()
{
    static const QString ids = "UserID TEXT, StationID TEXT, SerialNo TEXT, ";
    static const QString gas = "Name TEXT, Full REAL, Desit REAL, Point INTEGER, Unit TEXT, Enable INTEGER, ";
    static const QString lowRange = "Full_l REAL, Desit_l REAL, Point_l INTEGER, Unit_l TEXT, Change REAL, Factor REAL";
    static const QString event = "RelNo INTEGER, GasNo INTEGER, GasName TEXT, Alarm_Type INTEGER, Dates TEXT";
    static const QString item = "RelNo INTEGER, " + ids + "WriteDates TEXT, Dates TEXT";
    static const QString test = gas + "Ratio REAL, Before REAL, After REAL, LoFlag INTEGER, " + lowRange;
    static const QString reading = gas + "val REAL, sts INTEGER";
    static const QString latest = gas + "Ratio REAL, BeforeUnit TEXT, AfterUnit TEXT, ";

    static const std::vector<TableDefinition> definitions = {
        {"Log_head",
         "Model TEXT, Names TEXT, " + ids +
             "RomNum INTEGER, Types INTEGER, LogNo INTEGER, Dcount INTEGER, FolderID TEXT, Dates TEXT, Last TEXT, "
             "Interval INTEGER, Sampling INTEGER, LunchBreak INTEGER, LEL_lo INTEGER, LEL_hi INTEGER, "
             "ppm_lo INTEGER, ppm_hi INTEGER, vol_lo INTEGER, vol_hi INTEGER",
         gas +
             "Avr REAL, Max REAL, Min REAL, Warning REAL, Alarm REAL, TWA REAL, STEL REAL, MaxDate TEXT, "
             "MinDate TEXT, Ratio REAL, " +
             lowRange,
         {"SerialNo, Types, StationID, UserID, Model, Dates, LogNo",
          "Model, SerialNo, StationID, UserID, FolderID, Types"}},
        {"Interval_Data", "RelNo INTEGER", "", {"RelNo"}},
        {"Interval_Event", "RelNo INTEGER, Datetimes TEXT, ComEvent TEXT", "Event INTEGER", {"RelNo, Datetimes"}},
        {"Alarm_Data", "RelNo INTEGER", "", {"RelNo"}},
        {"cHistory", item + ", LunchBreak INTEGER", test, {"RelNo, Dates"}},
        {"Bump", item + ", LunchBreak INTEGER", test + ", Judge INTEGER", {"RelNo, Dates"}},
        {"Alarm_Event", event, "", {"RelNo, Dates"}},
        {"Trouble_Event", event, "", {"RelNo, Dates"}},
        {"Power_Event", "RelNo INTEGER, LogCnt INTEGER, Dates TEXT, Power_Type INTEGER", "", {"RelNo, Dates"}},
        {"Setting_Event",
         "RelNo INTEGER, ChangeDate TEXT, Pno TEXT, Dates TEXT, SettingData TEXT",
         "",
         {"RelNo, ChangeDate"}},
        {"SnapShot", item, reading, {"RelNo"}},
        {"Leak", item + ", FolderID TEXT, Mode TEXT", reading, {"RelNo", "SerialNo, StationID, UserID, FolderID"}},
        {"cLatestHist",
         ids + "WriteDates TEXT, CalLimit INTEGER",
         latest + "AutoCal REAL, CalDate TEXT, Before REAL, After REAL",
         {"SerialNo, UserID, StationID"}},
        {"cLatestBumpHist",
         ids + "WriteDates TEXT, BumpLimit INTEGER",
         latest + "Concentration REAL, BumpDate TEXT, Result REAL",
         {"SerialNo, UserID, StationID"}},
    };
    return definitions;
}

void createTable(Database& database, const TableDefinition& table)
{
    QString columns = "SeqNo INTEGER PRIMARY KEY, " + table.columns;
    for (int channel = 0; channel < kGasColumns; ++channel) {
        for (const QString& column : table.gasColumns.split(", ", Qt::SkipEmptyParts))
            columns += ", " + gasColumn(channel, qPrintable(column));
    }
    database.execute(QString("CREATE TABLE %1 (%2)").arg(table.name, columns));
    for (int i = 0; i < table.indexes.size(); ++i)
        database.execute(QString("CREATE INDEX %1_%2 ON %1 (%3)").arg(table.name).arg(i + 1).arg(table.indexes[i]));
}

/// A rollback journal or write-ahead log that is not empty holds changes to a database that are not in its file.
/// SQLite would play them into any database that takes the name, so without that database none is made. `target` is
/// the database's name as SQLite resolves it, after which the side files are named.
void refuseChangesWithoutTheirDatabase(const QString& path, const QString& target)
{
    for (const char* suffix : {"-journal", "-wal"}) {
        // refuseOddDatabaseFiles() has made sure that whatever stands there is a regular file.
        const QString sideFile = target + QLatin1String(suffix);
        if (QFileInfo(sideFile).size() > 0)
            throw Failure(GetResString(Text::JournalWithoutDatabase, sideFile, path));
    }
}

} // namespace

void CreateLogDatabase(const QString& path)
{
    if (path.isEmpty())
        throw Failure(GetResString(Text::NoLogDatabase));
    // SQLite would use what stands beside the new file once it has its name.
    refuseOddDatabaseFiles(path);
    if (QFileInfo::exists(path))
        return;

    // It gets its name only when it is complete, or a half-made file would count as the database for ever. It is
    // made where a link of that name leads, which is where SQLite will open it.
    const QString target = resolvedDatabasePath(path);
    refuseChangesWithoutTheirDatabase(path, target);
    const QString draft = makeEmptyDraftBeside(target, path);
    const auto removeDraft = qScopeGuard([&] { QFile::remove(draft); });
    {
        Database database(draft);
        Transaction transaction(database);
        for (const TableDefinition& table : tables())
            createTable(database, table);
        transaction.commit();
    }
    renameFile(draft, target);
}

Database openLogDatabase(const QString& path)
{
    // An empty path names no database, and every command that needs the logs says so in the user's language.
    if (path.isEmpty())
        throw Failure(GetResString(Text::NoLogDatabase));
    if (!QFileInfo::exists(path))
        throw Failure(path, GetResString(Text::DatabaseMissing));
    Database database(path);
    QStringList present;
    database.forEachRow("SELECT name FROM sqlite_master WHERE type = 'table'", {},
                        [&](const Row& row) { present += row.text("name"); });
    for (const TableDefinition& table : tables()) {
        if (!present.contains(table.name, Qt::CaseInsensitive))
            throw Failure(path, GetResString(Text::NotALogDatabase));
    }
    return database;
}

QString gasColumn(int channel, const char* item)
{
    return "Gas" + QString::number(channel + 1) + QLatin1String(item);
}

} // namespace kt410

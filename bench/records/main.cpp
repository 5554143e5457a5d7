// How long it takes to decode and store an image in which every slot is used, and how much memory a deletion of most
// of a large database takes.

#include "bench/bench.h"
#include "foundation/cause_texts.h"
#include "foundation/schema.h"
#include "platform/files.h"
#include "records/browse_datas.h"
#include "records/deletion.h"
#include "sample_data/image_builder.h"
#include "sample_data/sample_folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace kt410;

namespace {

constexpr int kRuns = 9;
/// Makes the program measure one deletion in a process of its own: DATABASE SERIAL TREND_FOLDER.
constexpr char kDeletionSwitch[] = "--peak-of-deletion";

template <typename Collection>
void storeKind(sample::SampleFolder& folder, const QString& imagePath, const clsInstrument& instrument)
{
    Collection records(folder.run, folder.services);
    records.ModelName = kModelName;
    if (!records.ReadBinaryLog(imagePath) || records.storeAll(instrument).stored != records.Count())
        throw Failure("not every log was stored");
}

/// Each run is of another instrument, so that none finds its logs stored already.
double secondsToStore(sample::SampleFolder& folder, const std::function<void()>& prepare = {})
{
    const QString imagePath = joinPath(folder.run.gProgramFolder, "KT410.DAT");
    clsInstrument instrument;
    int number = 0;
    return bench::seconds(
        [&] {
            storeKind<clsSnapShots>(folder, imagePath, instrument);
            storeKind<clsTroubleEvents>(folder, imagePath, instrument);
            storeKind<clsPowerEvents>(folder, imagePath, instrument);
        },
        kRuns,
        [&] {
            if (prepare)
                prepare();
            instrument.setSerialNo(QString("410L0100-%1").arg(++number));
            writeFileAtomically(imagePath, sample::fullImage({.SerialNo = instrument.SerialNo()}));
        });
}

/// Inserts every stored row again, naming only the columns that are in use.
QByteArray insertScript(LogDatabase& logs)
{
    const auto connection = logs.connection();
    Database& database = *connection;
    QString script = "BEGIN;\n";
    for (const QString table : {"Log_head", "SnapShot", "Trouble_Event", "Power_Event"}) {
        QStringList columns;
        for (const Row& row : database.rows("SELECT name FROM pragma_table_info(?)", {table})) {
            if (database.firstRow(QString("SELECT 1 FROM %1 WHERE [%2] NOT NULL").arg(table, row.text("name"))))
                columns += u'[' + row.text("name") + u']';
        }
        const QString select = "SELECT quote(" + columns.join(") || ',' || quote(") + ") AS line FROM " + table;
        for (const Row& row : database.rows(select))
            script += QString("INSERT INTO %1 (%2) VALUES (%3);\n").arg(table, columns.join(u','), row.text("line"));
    }
    return (script + "COMMIT;\n").toUtf8();
}

/// How much more memory the process holds at the peak of deleting every log of the serial number than right before.
/// A transaction keeps each page that it changes in memory until its COMMIT, so this grows with what is deleted.
qint64 memoryToDelete(const QString& databasePath, const QString& serialNo, const QString& trendFolder)
{
    LogDatabase logs(databasePath);
    const auto connection = logs.connection();
    const qint64 before = bench::peakResidentBytes();
    if (deleteLogs(*connection, kModelName, LogFilter().equals("SerialNo", serialNo), trendFolder).deletedLogs == 0)
        throw Failure(databasePath, "no log of " + serialNo);
    return bench::peakResidentBytes() - before;
}

/// Against a copy of the large database in which one serial number holds nearly every log. The deletion runs in a
/// fresh process, so that no peak of what came before hides its own.
void reportMemoryToDelete(LogDatabase& large, const QString& folder)
{
    const QString serialNo = "410L0100";
    const QString trendFolder = joinPath(folder, kTrendFolderName);
    makeFolder(folder);
    makeFolder(trendFolder);
    const QString databasePath = joinPath(folder, kDatabaseFileName);
    large.connection()->execute("VACUUM INTO ?", {databasePath});
    openLogDatabase(databasePath).execute("UPDATE Log_head SET SerialNo = ? WHERE SerialNo LIKE '410L%'", {serialNo});
    const qint64 fileSize = QFileInfo(databasePath).size();

    QProcess deletion;
    deletion.start(QCoreApplication::applicationFilePath(), {kDeletionSwitch, databasePath, serialNo, trendFolder});
    if (!deletion.waitForFinished(-1))
        throw Failure(deletion.program(), deletion.errorString());
    if (deletion.exitStatus() != QProcess::NormalExit || deletion.exitCode() != 0)
        throw Failure(deletion.program(), QString::fromUtf8(deletion.readAllStandardError()));
    const double growth = deletion.readAllStandardOutput().trimmed().toDouble();
    bench::report("memory to delete the logs of one serial number / file size", growth / double(fileSize), 1.5, "x",
                  QString::asprintf("%.1f / %.1f MB", growth / 1e6, double(fileSize) / 1e6));
}

void measure()
{
    const QTemporaryDir folder;
    sample::SampleFolder empty(folder.filePath("empty"));
    const auto startAfresh = [&] {
        removeFile(empty.database.path());
        CreateLogDatabase(empty.database.path());
    };
    const double inEmpty = secondsToStore(empty, startAfresh);

    const QString scriptPath = folder.filePath("insert.sql");
    writeFileAtomically(scriptPath, insertScript(empty.database));
    const double byShell =
        bench::seconds([&] { bench::runSqliteShell(empty.database.path(), scriptPath); }, kRuns, startAfresh);
    bench::reportRatio("store a full image / sqlite3 inserting its rows", inEmpty, byShell, 2.75);

    sample::SampleFolder large(folder.filePath("large"));
    sample::writeLargeSampleData(large.run, large.services);
    bench::reportRatio("store a full image: large database / empty one", secondsToStore(large), inEmpty, 1.5);
    reportMemoryToDelete(large.database, folder.filePath("one serial number"));
}

} // namespace

int main(int argc, char* argv[])
{
    kt410::installCauseTexts();
    const QCoreApplication application(argc, argv);
    try {
        if (const QStringList arguments = application.arguments(); arguments.value(1) == kDeletionSwitch) {
            std::printf("%lld\n", memoryToDelete(arguments.value(2), arguments.value(3), arguments.value(4)));
            return 0;
        }
        measure();
        return 0;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "records_bench: %s\n", failure.what());
        return 1;
    }
}

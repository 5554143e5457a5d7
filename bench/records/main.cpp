// How long it takes to decode and store an image in which every slot is used.

#include "bench/bench.h"
#include "foundation/cause_texts.h"
#include "foundation/schema.h"
#include "platform/files.h"
#include "records/browse_datas.h"
#include "sample_data/image_builder.h"
#include "sample_data/sample_folder.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace kt410;

namespace {

constexpr int kRuns = 9;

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
}

} // namespace

int main(int argc, char* argv[])
{
    kt410::installCauseTexts();
    const QCoreApplication application(argc, argv);
    try {
        measure();
        return 0;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "records_bench: %s\n", failure.what());
        return 1;
    }
}

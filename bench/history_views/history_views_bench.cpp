#include "bench/bench.h"
#include "foundation/schema.h"
#include "history_views/timeline.h"
#include "sample_data/sample_folder.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace kt410 {
namespace {

const QString kSerialNo = "410L0100";

/// Makes a copy of the database that holds the logs of the one instrument alone.
void copyInstrument(const QString& from, const QString& to)
{
    CreateLogDatabase(to);
    Database database = openLogDatabase(to);
    database.execute("ATTACH ? AS large", {from});
    database.execute("INSERT INTO Log_head SELECT * FROM large.Log_head WHERE SerialNo = ?", {kSerialNo});
    for (const QString table : {"Power_Event", "Setting_Event", "Trouble_Event", "Interval_Event", "Alarm_Event",
                                "cHistory", "Bump", "SnapShot", "Leak"}) {
        database.execute(
            QString("INSERT INTO %1 SELECT * FROM large.%1 WHERE RelNo IN (SELECT SeqNo FROM main.Log_head)")
                .arg(table));
    }
}

double timelineSeconds(const QString& databasePath)
{
    const auto build = [&] {
        Database database = openLogDatabase(databasePath);
        if (Timeline(database, kSerialNo).Rows() == 1)
            throw Failure(databasePath, "no events of " + kSerialNo);
    };
    return bench::seconds(build, 50);
}

} // namespace
} // namespace kt410

int main(int argc, char** argv)
{
    using namespace kt410;
    const QCoreApplication application(argc, argv);
    const QTemporaryDir folder;
    const RunState large = sample::prepareFolder(folder.path());
    sample::writeLargeSampleData(large);
    const QString alone = folder.filePath("alone.mdb");
    copyInstrument(large.gDatabasePath, alone);

    bench::reportRatio("time line, large database against the instrument alone", timelineSeconds(large.gDatabasePath),
                       timelineSeconds(alone), 2);
}

#include "bench/bench.h"
#include "foundation/cause_texts.h"
#include "foundation/schema.h"
#include "history_views/timeline.h"
#include "sample_data/sample_folder.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace kt410 {
namespace {

/// Makes a copy of the database that holds the logs of the one instrument alone.
void copyInstrument(const QString& from, const QString& to, const QString& serialNo)
{
    CreateLogDatabase(to);
    Database database = openLogDatabase(to);
    database.execute("ATTACH ? AS large", {from});
    database.execute("INSERT INTO Log_head SELECT * FROM large.Log_head WHERE SerialNo = ?", {serialNo});
    for (const QString table : {"Interval_Data", "Alarm_Data", "Power_Event", "Setting_Event", "Trouble_Event",
                                "Interval_Event", "Alarm_Event", "cHistory", "Bump", "SnapShot", "Leak"}) {
        database.execute(
            QString("INSERT INTO %1 SELECT * FROM large.%1 WHERE RelNo IN (SELECT SeqNo FROM main.Log_head)")
                .arg(table));
    }
}

double timelineSeconds(const QString& databasePath, const QString& serialNo)
{
    const auto build = [&] {
        Database database = openLogDatabase(databasePath);
        if (Timeline(database, serialNo).Rows() == 1)
            throw Failure(databasePath, "no events of " + serialNo);
    };
    return bench::seconds(build, 50);
}

} // namespace
} // namespace kt410

int main(int argc, char** argv)
{
    kt410::installCauseTexts();
    using namespace kt410;
    const QCoreApplication application(argc, argv);
    const QTemporaryDir folder;
    sample::SampleFolder large(folder.path());
    sample::writeLargeSampleData(large.run, large.services);
    // One of the many instruments of the large sample, and the one that has a log of every kind and the long trend.
    for (const QString serialNo : {"410L0100", "410A0001"}) {
        const QString alone = folder.filePath(serialNo + ".mdb");
        copyInstrument(large.database.path(), alone, serialNo);
        bench::reportRatio("time line of " + serialNo + ", large database against the instrument alone",
                           timelineSeconds(large.database.path(), serialNo), timelineSeconds(alone, serialNo), 2);
    }
}

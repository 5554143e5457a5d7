/*
 * Checks that deleting logs removes their header rows, item rows and sample files together and
 * leaves all others alone. The fixture fills a workspace database and trend folder, runs
 * deleteLogs or DeleteModelSamples, then compares the remaining rows and files with the expected
 * ones. Log_head.SeqNo ties the parts together, since the item tables refer to it as RelNo. Rows
 * are settled before files are touched: a refused row deletion must leave the files in place,
 * while a file that can't be removed is only reported.
 */
#include "records/deletion.h"

#include "platform/files.h"
#include "support/log_rows.h"

#include <QDirIterator>

namespace kt410 {
namespace {

using enum LogKind;
using testing::ElementsAre;
using testing::IsEmpty;

// The tables whose rows point at a header through RelNo. A table left out here would get no rows
// and no checks in the tests below.
const QStringList kItemTables = {"Interval_Data", "Interval_Event", "Alarm_Data",    "cHistory",
                                 "Bump",          "Alarm_Event",    "Trouble_Event", "Power_Event",
                                 "Setting_Event", "SnapShot",       "Leak",          "SensorHistory"};

// Workspace is a base class, so it is ready before db, which is opened from it.
struct Deletion : testing::Test, Workspace {
    Database db = database();

    // Fills every item table whatever the kind, so a deletion that looks only at the tables of the
    // log's own kind leaves rows behind and is noticed.
    LogRef addLogWithItemsEverywhere(LogKind kind, const SqlFields& fields = {})
    {
        if (!db.hasTable("SensorHistory"))
            createSensorHistoryTable(db);
        const LogRef log = addHeaderRow(db, kind, fields);
        for (const QString& table : kItemTables)
            addItemRow(db, table, log);
        return log;
    }

    // Expects exactly one row per log in each table. The rows are read in ascending order and
    // compared in sequence, so pass the logs in the order they were added.
    void expectOnlyLogs(const std::vector<LogRef>& logs)
    {
        QList<int> wanted;
        for (const LogRef& log : logs)
            wanted += log.SeqNo;
        for (const QString& table : kItemTables + QStringList{"Log_head"}) {
            QList<int> found;
            const QString key = table == "Log_head" ? "SeqNo" : "RelNo";
            for (const Row& row : db.rows("SELECT " + key + " FROM " + table + " ORDER BY 1"))
                found += row.integer(key);
            EXPECT_EQ(found, wanted) << table.toStdString();
        }
    }

    // Names are relative to the trend folder and may lead out of it with "..", which the tests use
    // for files that must survive.
    void addFiles(const QStringList& names)
    {
        for (const QString& name : names) {
            const QString file = joinPath(run.gTrendFolder, name);
            QDir().mkpath(QFileInfo(file).path());
            writeFileAtomically(file, "samples");
        }
    }

    QStringList files() const
    {
        QStringList names;
        // Links to folders are not followed, and the iterator promises no order, hence the sort.
        for (QDirIterator file(run.gTrendFolder, QDir::Files, QDirIterator::Subdirectories); file.hasNext();)
            names += QDir(run.gTrendFolder).relativeFilePath(file.next());
        names.sort();
        return names;
    }

    DeletionReport deleteOne(const LogRef& log)
    {
        return deleteLogs(db, log.ModelName, LogFilter().equals("SeqNo", log.SeqNo), run.gTrendFolder);
    }
};

TEST_F(Deletion, ItemsGoWithTheSelectedHeadersAndWithNoOthers)
{
    // Read as SQL, this user ID would hold for each row; it has to be compared as plain text.
    const SqlValue hostile = "x' OR '1'='1";
    addLogWithItemsEverywhere(SnapShot, {{"UserID", hostile}});
    const LogRef otherUser = addLogWithItemsEverywhere(SnapShot);
    const LogRef otherModel = addLogWithItemsEverywhere(SnapShot, {{"UserID", hostile}, {"Model", "B"}});
    addLogWithItemsEverywhere(SettingChanges, {{"UserID", hostile}});

    // An empty filter selects nothing rather than the whole model, and a SeqNo paired with another
    // model's name matches nothing either.
    EXPECT_EQ(deleteLogs(db, kModelName, {}, run.gTrendFolder).deletedLogs, 0);
    EXPECT_EQ(deleteOne({SnapShot, otherModel.SeqNo, kModelName}).deletedLogs, 0);
    EXPECT_EQ(deleteLogs(db, kModelName, LogFilter().equals("UserID", hostile), run.gTrendFolder).deletedLogs, 2);
    expectOnlyLogs({otherUser, otherModel});
}

TEST_F(Deletion, AFailureAtAnyStepChangesNoRowAndNoFile)
{
    const LogRef log = addLogWithItemsEverywhere(IntervalTrend);
    addFiles({"24/03/log.Das"});
    for (const QString& table : kItemTables + QStringList{"Log_head"}) {
        // A trigger fires only for an existing row, which is why the log has items everywhere.
        // Refusing each table in turn, the header's last, shows that rows deleted earlier in the
        // same run come back.
        db.execute("CREATE TRIGGER refuse BEFORE DELETE ON " + table + " BEGIN SELECT RAISE(ABORT, 'no'); END");
        EXPECT_THROW(deleteOne(log), Failure);
        EXPECT_THROW(DeleteModelSamples(db, kModelName, run.gTrendFolder), Failure);
        db.execute("DROP TRIGGER refuse");
        expectOnlyLogs({log});
        EXPECT_THAT(files(), ElementsAre("24/03/log.Das"));
    }
}

TEST_F(Deletion, RemovesExactlyTheLogsOwnFiles)
{
    // A longer name, a file that another model's log shares, a snapshot's name and the same name
    // in another month. The list is in sorted order, as files() returns it.
    const QStringList others = {"24/03/a_b2.Das", "24/03/shared.Das", "24/03/snap.Das", "24/04/a_b.Das"};
    addFiles(others + QStringList{"24/03/a_b.Das", "24/03/a_b.Dat", "24/03/a_b.csv", "../outside.Das"});
    // The slash becomes an underscore in the file name, so this log owns the a_b files of 24/03.
    addHeaderRow(db, IntervalTrend, {{"Names", "a/b"}});
    addHeaderRow(db, AlarmTrend, {{"Names", "shared"}});
    addHeaderRow(db, BarHole, {{"Names", ""}});
    addHeaderRow(db, BarHole, {{"Names", "outside"}, {"FolderID", "./..."}});
    addHeaderRow(db, SnapShot, {{"Names", "snap"}});
    const LogRef sharer = addHeaderRow(db, BarHole, {{"Names", "shared"}, {"Model", "B"}});

    EXPECT_THAT(DeleteModelSamples(db, kModelName, run.gTrendFolder).filesLeft, IsEmpty());
    EXPECT_EQ(files(), others);
    EXPECT_TRUE(QFile::exists(path("outside.Das")));

    // With its last user gone, shared.Das goes too. No header is left now, yet the other files
    // stay: deleteLogs, unlike DeleteModelSamples, doesn't empty the folder.
    deleteOne(sharer);
    EXPECT_THAT(files(), ElementsAre("24/03/a_b2.Das", "24/03/snap.Das", "24/04/a_b.Das"));
}

TEST_F(Deletion, NamesAFileThatStaysAndGoesOnWithTheOthers)
{
    // Makes log.Das a folder with content, which can't be removed as a file.
    addFiles({"24/03/log.Das/in the way", "24/03/log.Dat"});
    const DeletionReport report = deleteOne(addHeaderRow(db, AlarmTrend));
    EXPECT_THAT(report.filesLeft, ElementsAre(HasText("log.Das")));
    EXPECT_THAT(files(), ElementsAre("24/03/log.Das/in the way"));
    EXPECT_EQ(rowCount("Log_head"), 0);
}

TEST_F(Deletion, TheTrendFolderIsEmptiedOnlyWithTheLastHeader)
{
    addHeaderRow(db, AlarmTrend);
    // A header without a model still counts as one that is left, so the first call must spare
    // stray.Das.
    addHeaderRow(db, AlarmTrend, {{"Names", "other"}, {"Model", {}}});
    db.insert("cLatestHist", {{"SerialNo", "S1"}});
    addFiles({"24/03/log.Das", "24/03/other.Das", "23/01/stray.Das", "../kept/file"});
    ASSERT_TRUE(QFile::link(path("kept"), joinPath(run.gTrendFolder, "link")));

    DeleteModelSamples(db, kModelName, run.gTrendFolder);
    EXPECT_THAT(files(), ElementsAre("23/01/stray.Das", "24/03/other.Das"));

    db.execute("UPDATE Log_head SET Model = 'B'");
    // Now the last header goes, and with it the stray file and the link. The folder itself and the
    // file behind the link stay.
    DeleteModelSamples(db, "B", run.gTrendFolder);
    EXPECT_TRUE(QDir(run.gTrendFolder).exists() && QDir(run.gTrendFolder).isEmpty());
    EXPECT_TRUE(QFile::exists(path("kept/file")));
    EXPECT_EQ(rowCount("cLatestHist"), 1);
}

} // namespace
} // namespace kt410

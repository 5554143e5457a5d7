/*
 * Stores logs from a downloaded image, from the writer or from records filled by hand, then reads
 * the tables, the work files and the reported causes to see what was kept. A store sorts each
 * record into stored, already stored or failed. Keys rise from 1 in the order of storing, and item
 * rows point to their header through RelNo, so expected rows often carry small fixed numbers.
 * Failures are forced with triggers, a full disk or missing files, and many tests store again
 * afterwards to show that the data can still go in.
 */
#include "records_fixture.h"
#include "support/log_rows.h"

#include <QDirIterator>

#include <limits>

namespace kt410 {
namespace {

using namespace testing;
using sample::at;

class Storing : public Records {
protected:
    QStringList workFiles() const
    {
        QStringList names;
        for (QDirIterator files(run.gTrendFolder, QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
            names += QDir(run.gTrendFolder).relativeFilePath(files.next());
        return names;
    }
};

TEST_F(Storing, ADownloadIsStoredOnce)
{
    using Image = sample::RealisticImage;
    // Snapshots and leak checks are read by one collection, so their counts come as a sum although
    // their rows go to two tables.
    constexpr int kSpots = Image::kSnapShots + Image::kLeakChecks;
    image.put(0, sample::realisticImage());
    EXPECT_THAT(download<clsSnapShots>(), Counts(kSpots, 0, 0));
    EXPECT_THAT(download<clsTroubleEvents>(), Counts(Image::kTroubleBlocks, 0, 0));
    EXPECT_THAT(download<clsPowerEvents>(), Counts(Image::kPowerEvents, 0, 0));
    EXPECT_THAT(download<clsIntervals>(), Counts(0, 0, 0));

    EXPECT_THAT(download<clsSnapShots>(), Counts(0, kSpots, 0));
    EXPECT_THAT(download<clsTroubleEvents>(), Counts(0, Image::kTroubleBlocks, 0));
    EXPECT_THAT(download<clsPowerEvents>(), Counts(0, Image::kPowerEvents, 0));
    // Each spot reading has a header of its own, while all trouble events share one and all power
    // events another: hence the two extra.
    EXPECT_EQ(rowCount("Log_head"), kSpots + 2);
    EXPECT_EQ(rowCount("SnapShot"), Image::kSnapShots);
    EXPECT_EQ(rowCount("Leak"), Image::kLeakChecks);
    EXPECT_EQ(rowCount("Trouble_Event"), Image::kTroubleEvents);
    EXPECT_EQ(rowCount("Power_Event"), Image::kPowerEvents);
}

TEST_F(Storing, KeysPastThirtyTwoBitsStayWhole)
{
    // A database from elsewhere whose keys have gone past 2^31: every log stored here takes a key above them.
    constexpr qint64 kForeignKey = 3'000'000'000;
    // 3000000000 is more than 2147483647, so a key that passed through a signed 32-bit number
    // would no longer match its header.
    Database foreign = database();
    addHeaderRow(foreign, LogKind::IntervalTrend, {{"SeqNo", kForeignKey}, {"Model", "OTHER"}});
    using Image = sample::RealisticImage;
    constexpr int kSpots = Image::kSnapShots + Image::kLeakChecks;
    image.put(0, sample::realisticImage());
    // The second time each log is found by its key, and what it holds is confirmed under that key.
    for (const bool again : {false, true}) {
        const auto counts = [again](int logs) { return again ? Counts(0, logs, 0) : Counts(logs, 0, 0); };
        EXPECT_THAT(download<clsSnapShots>(), counts(kSpots));
        EXPECT_THAT(download<clsTroubleEvents>(), counts(Image::kTroubleBlocks));
        EXPECT_THAT(download<clsPowerEvents>(), counts(Image::kPowerEvents));
    }
    const LogRef trend = writer.intervalTrend({.values = {1, 2}, .events = {{at(2024, 3, 5, 8, 0, 5), {-104, -101}}}});
    // The new key is taken above the highest one present, even though that one belongs to another
    // model.
    EXPECT_GT(trend.SeqNo, kForeignKey);
    EXPECT_EQ(BrowseDatasType::load(run, services, connection(), trend)->IntervalData()->EventCount(), 1);

    // The three beyond the spots are the trouble log, the power log and the trend. The foreign
    // header is left out, as the comparison is strict.
    EXPECT_EQ(rowCount("Log_head", "SeqNo > " + QString::number(kForeignKey)), kSpots + 3);
    const QString underItsHeader = "RelNo IN (SELECT SeqNo FROM Log_head WHERE SeqNo > 3000000000)";
    EXPECT_EQ(rowCount("SnapShot", underItsHeader), Image::kSnapShots);
    EXPECT_EQ(rowCount("Leak", underItsHeader), Image::kLeakChecks);
    EXPECT_EQ(rowCount("Trouble_Event", underItsHeader), Image::kTroubleEvents);
    EXPECT_EQ(rowCount("Power_Event", underItsHeader), Image::kPowerEvents);
    EXPECT_EQ(rowCount("Interval_Data", underItsHeader), 1);
    EXPECT_EQ(rowCount("Interval_Event", underItsHeader), 1);
}

TEST_F(Storing, SnapshotsAndLeakChecks)
{
    const sample::BlockHeader head{.ids = {"S1", "", "x' OR '1'='1"}, .gases = {sample::hydrogenSulfide()}};
    image.addSnapShot(head, 12.3f, 0x03);
    sample::BlockHeader leak = head;
    // With 4 here the reading is stored as a leak check of mode 4, while the 1 of the twin below
    // leaves it a snapshot.
    leak.LunchBreak = 4;
    image.addSnapShot(leak, GasValueCode::NotMeasured, 255);
    // Within one second only the log number tells two snapshots apart.
    sample::BlockHeader twin = head;
    twin.LogNo = 2;
    twin.LunchBreak = 1;
    image.addSnapShot(twin, 0);
    image.addSnapShot(twin, 0);

    // Four readings went in: one snapshot, one leak check, the twin, and the twin again as the
    // repeat.
    EXPECT_THAT(download<clsSnapShots>(), Counts(3, 1, 0));
    EXPECT_THAT(stored("Log_head", "Types, Names, FolderID, Dates, LogNo, Dcount, LunchBreak, RomNum, Gas1Alarm"),
                ElementsAre("11|ss05140709|03/24|2024-03-05 14:07:09|1|1|0|77|15.0",
                            "13|lk05140709|03/24|2024-03-05 14:07:09|1|1|4|77|15.0",
                            "11|ss05140709|03/24|2024-03-05 14:07:09|2|1|1|77|15.0"));
    // An empty station is stored as 16 hyphens, and the quotes in the user's name arrive
    // unchanged.
    EXPECT_THAT(stored("SnapShot", "RelNo, SerialNo, StationID, UserID, Gas1Desit, Gas1val, Gas1sts, Gas2Name"),
                ElementsAre("1|S1|----------------|x' OR '1'='1|0.1|12.3|3|Null", HasText("3|S1|")));
    EXPECT_THAT(stored("Leak", "RelNo, FolderID, Mode, Dates, Gas1Name, Gas1Unit, Gas1val, Gas1sts"),
                ElementsAre("2|03/24|4|2024-03-05 14:07:09|H2S|ppm|-118.0|255"));
}

TEST_F(Storing, TroubleEventsShareTheHeaderOfTheBlocksIds)
{
    image.addTroubleBlock({.Interval = 60}, {{0, 16}, {0, 16}, {0, 17}, {15, 16}, {3, 16}});
    image.addTroubleBlock({.Dates = at(2024, 4, 1), .Interval = 5}, {{0, 16}});
    image.addTroubleBlock({.ids = {"EMPTY"}}, {});
    // The repeated event within the first block is dropped without a count, since the counts go by
    // block. The block without events counts as already stored and starts no log, so EMPTY is
    // missing from the headers below.
    EXPECT_THAT(download<clsTroubleEvents>(), Counts(2, 1, 0));

    // The second block has the same ids and joins log 1, whose Interval stays 60 and does not
    // become 5.
    EXPECT_THAT(stored("Log_head", "SeqNo, Names, Types, SerialNo, UserID, FolderID, LogNo, Last, Interval, Gas1Name"),
                ElementsAre("1|Trouble Events|6|410A0001|SMITH|-----|Null|Null|60|CH4"));
    // Of the five events in the first block four remain. Codes 16 and 17 are stored as -130 and
    // -131, gas 15 is named Body, and gas 3, which the block does not describe, gets a
    // placeholder.
    EXPECT_THAT(stored("Trouble_Event", "SeqNo, RelNo, GasNo, GasName, Alarm_Type, Dates"),
                ElementsAre("1|1|0|CH4(100%LEL)|-130|2024-03-05 14:07:09",
                            "2|1|0|CH4(100%LEL)|-131|2024-03-05 14:07:09", "3|1|15|Body|-130|2024-03-05 14:07:09",
                            "4|1|3|----(---)|-130|2024-03-05 14:07:09", "5|1|0|CH4(100%LEL)|-130|2024-04-01 00:00:00"));

    database().execute("UPDATE Log_head SET Dates = '2020-01-01 00:00:00'");
    StillClock pc(at(2025, 2, 3, 4, 5, 6));
    runClock.current = &pc;
    // Nothing new is in the image, yet the store still renews the date of the header.
    download<clsTroubleEvents>();
    EXPECT_THAT(stored("Log_head", "Dates"), ElementsAre("2025-02-03 04:05:06")) << "the time of the store";
}

TEST_F(Storing, EachIdTheModelAndTheKindMakeALogOfTheirOwn)
{
    const std::vector<EventItem> events = {{0, at(2024, 1, 1), -130}};
    for (QString sample::Identity::*id : {&sample::Identity::SerialNo, &sample::Identity::StationID,
                                          &sample::Identity::UserID, &sample::Identity::Model}) {
        // The changes add up: each round keeps the earlier ones and alters one more id, so it
        // differs from the round before in a single point.
        writer.ids.*id = "OTHER";
        writer.troubleEvents(events);
    }
    // The ids are those of the fourth log, so the kind alone makes this the fifth.
    EXPECT_EQ(writer.alarmEvents(events).SeqNo, 5);
    EXPECT_THAT(stored("Trouble_Event", "RelNo"), ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(stored("Log_head", "Names, LogNo").last(), Eq("Alarm Events|0"));
}

TEST_F(Storing, PowerEventsAndSettingChangesGoUnderTheInstrumentAndMayShareASecond)
{
    const DateTime date = at(2024, 1, 2, 3, 4, 5);
    // The last two are equal. The first differs from them in its state alone, so the date by
    // itself must not decide what counts as a repeat.
    for (const int state : {1, 0, 0}) {
        image.addPowerEvent(date, state);
        image.addSettingChange(date, "A'001", sample::settingBytes({{0, state}}));
    }
    EXPECT_THAT(download<clsPowerEvents>(), Counts(2, 1, 0));
    EXPECT_THAT(download<clsSettingEvents>(), Counts(2, 1, 0));

    // These entries are filed under the serial number and user of the connected instrument, LIVE-1
    // and O'NEIL, and the pair of logs gets one header each.
    EXPECT_THAT(stored("Log_head", "Names, Types, SerialNo, UserID, FolderID, Gas1Name, Gas1Full, Gas1MaxDate"),
                ElementsAre("Power Events|7|LIVE-1|O'NEIL|-----| |-101.0|1900-01-01 00:00:00",
                            "Setting Events|14|LIVE-1|O'NEIL|-----| |-101.0|1900-01-01 00:00:00"));
    EXPECT_THAT(stored("Power_Event", "RelNo, LogCnt, Dates, Power_Type"),
                ElementsAre("1|1|2024-01-02 03:04:05|1", "1|2|2024-01-02 03:04:05|0"));
    EXPECT_THAT(stored("Setting_Event", "RelNo, ChangeDate, Pno, substr(SettingData,1,4)"),
                ElementsAre("2|2024-01-02 03:04:05|A'001|0100", "2|2024-01-02 03:04:05|A'001|0000"));
}

TEST_F(Storing, AHistoryRewritesItsHeaderAndAddsNewDates)
{
    GasSlot twoRanges = sample::hydrogenSulfide();
    twoRanges.Point_l = 0;
    twoRanges.Full_l = 5;
    // SQLite has no NaN and keeps one as null, which is why Gas1Factor reads Null in the second
    // row below.
    twoRanges.Factor = std::numeric_limits<float>::quiet_NaN();
    image.addHistoryBlock({.Dates = at(2024, 1, 1), .LogNo = 1}, {{0, 47, 50}});
    // The last argument makes this block a bump test, so it opens a log of its own although the
    // date is the same.
    image.addHistoryBlock({.Dates = at(2024, 1, 1), .LogNo = 2}, {{0, 30, 50, false}});
    // A calibration of this date is already there. The block counts as already stored even with
    // other values, and 47 and 50 stay.
    image.addHistoryBlock({.Dates = at(2024, 1, 1), .LogNo = 3}, {{0, 1, 1}});
    image.addHistoryBlock({.Dates = at(2024, 2, 1), .LogNo = 4, .gases = {twoRanges}}, {{0, 24.5f, 25}});

    EXPECT_THAT(download<clsHistorys>(), Counts(3, 1, 0));
    // Log 1 was opened by the first block, but its LogNo 4 and gas H2S come from the last one
    // stored.
    EXPECT_THAT(stored("Log_head", "SeqNo, Names, Types, Sampling, LogNo, Gas1Name"),
                ElementsAre("1|Calibration Histories|3|0|4|H2S", "2|Bump Test|10|1|2|CH4"));
    EXPECT_THAT(stored("cHistory", "RelNo, Gas1Before, Gas1After, Gas1Full_l, Gas1Factor, Gas1Ratio"),
                ElementsAre("1|47.0|50.0|-101.0|-101.0|Null", "1|24.5|25.0|5.0|Null|Null"));
    EXPECT_THAT(stored("Bump", "RelNo, Gas1Before, Gas1Judge"), ElementsAre("2|30.0|1"));
}

TEST_F(Storing, AFailingRecordLeavesNothingAndSparesTheOthers)
{
    image.addTroubleBlock({.ids = {"A"}}, {{0, 16}});
    image.addTroubleBlock({.ids = {"B"}}, {{0, 16}, {0, 17}});
    image.addTroubleBlock({.ids = {"C"}}, {{0, 16}});
    // Code 17 is stored as -131, so the trigger meets the second event of B, after its header and
    // first event have been written. Both must go back too.
    refuseInserts("Trouble_Event", "NEW.Alarm_Type = -131");

    clsTroubleEvents records(run, services);
    scan(records);
    const StoreReport report = records.storeAll(instrument);
    EXPECT_THAT(report, Counts(2, 0, 1));
    EXPECT_THAT(report.causes, ElementsAre(HasText("refused")));
    // Items are counted from 1, so this is B.
    EXPECT_TRUE(records.Item(2)->Error);
    EXPECT_THAT(stored("Log_head", "SerialNo"), ElementsAre("A", "C"));
    EXPECT_EQ(rowCount("Trouble_Event"), 2);

    // The same records are stored again: B goes in now, A and C are found, and success clears the
    // Error mark.
    database().execute("DROP TRIGGER refuse");
    EXPECT_THAT(records.storeAll(instrument), Counts(1, 2, 0));
    EXPECT_FALSE(records.Item(2)->Error);
}

TEST_F(Storing, WhenTheDiskIsFullNothingCountsAsStored)
{
    image.put(0, sample::fullImage());
    clsSnapShots records(run, services);
    scan(records);
    // A repeat is "already stored" only by what the failed transaction had put there.
    clsSnapShot& repeat = records.Add("repeat");
    // With the header of the first reading this record is a repeat within the batch, number 257.
    repeat.header = records.Item(1)->header;
    repeat.setReading(0, 0);
    {
        // The database file may not grow beyond its present size. The limit ends with this block,
        // so that the retry below has room again.
        const ScopedFileSizeLimit full(QFileInfo(services.database.path()).size());
        const StoreReport report = records.storeAll(instrument);
        // The repeat fails with the rest: the row it would have matched was never kept.
        EXPECT_THAT(report, Counts(0, 0, 257));
        EXPECT_THAT(report.causes, Contains(HasText("KT410.mdb")));
    }
    EXPECT_EQ(rowCount("Log_head"), 0);
    EXPECT_TRUE(records.Item(1)->Error);
    // The key that was handed out must not outlive the transaction, or the record would point to a
    // log that does not exist.
    EXPECT_EQ(records.Item(1)->storedAs(), LogRef());
    EXPECT_THAT(records.storeAll(instrument), Counts(256, 1, 0));
}

TEST_F(Storing, ATransactionLostHalfwayTakesEverythingBackWorkFilesIncluded)
{
    // ROLLBACK ends the whole transaction, where ABORT would undo one statement. Record 1 is
    // written by then, and record 3 no longer has a transaction to go into.
    database().execute("CREATE TRIGGER lose BEFORE INSERT ON Log_head WHEN NEW.LogNo = 2 "
                       "BEGIN SELECT RAISE(ROLLBACK, 'lost'); END");
    clsAlarms records(run, services);
    for (int logNo = 1; logNo <= 3; ++logNo) {
        clsAlarm& record = records.Add(QString::number(logNo));
        record.header.LogNo = logNo;
        record.setSamples(std::vector<TrendSample>(3));
    }
    const StoreReport report = records.storeAll(instrument);
    // Record 1 went in without an error of its own but still counts as failed, because its rows
    // are gone.
    EXPECT_THAT(report, Counts(0, 0, 3));
    EXPECT_THAT(report.causes, Contains(HasText("lost")));
    EXPECT_EQ(rowCount("Log_head"), 0);
    // A database rollback does not touch files, so the work file of record 1 has to be removed
    // separately.
    EXPECT_THAT(workFiles(), IsEmpty());
}

TEST_F(Storing, TellsWhatTheDatabaseDidNotDoInTheUsersLanguage)
{
    // Each entry is a way to make the database refuse, the statement that ends it, and the cause
    // in both languages. RAISE(IGNORE) skips a row without any error, so it shows only in the
    // number of rows added. 9223372036854775807 is the largest 64-bit key and leaves no next one.
    const struct {
        const char* name;
        const char* change;
        const char* undo;
        const char* english;
        const char* japanese;
    } refusals[] = {
        {"IgnoredRow", "CREATE TRIGGER lose BEFORE INSERT ON Power_Event BEGIN SELECT RAISE(IGNORE); END",
         "DROP TRIGGER lose", ": the row was not added to Power_Event", ": Power_Event に行が追加されませんでした"},
        {"NoKeyLeft", "INSERT INTO Log_head (SeqNo, Types) VALUES (9223372036854775807, 1)", "DELETE FROM Log_head",
         ": no key is left in Log_head", ": Log_head に使用できるキーが残っていません"},
        // The first event's header is refused in a way that undoes the whole transaction, so the second is refused too.
        {"TransactionLost",
         "CREATE TRIGGER lose BEFORE INSERT ON Log_head WHEN NEW.SerialNo = 'A' BEGIN SELECT RAISE(ROLLBACK, 'x'); END",
         "DROP TRIGGER lose", ": the transaction was rolled back by an earlier error",
         ": 先に起きたエラーのため、トランザクションは取り消されました"},
    };
    image.addTroubleBlock({.ids = {"A"}}, {{0, 16}});
    image.addTroubleBlock({.ids = {"B"}}, {{0, 16}});
    image.addPowerEvent(at(2024, 1, 1), true);
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        database().execute(refusal.change);
        // The refusal still holds on the second pass, so the same cause is met again in the other
        // language.
        for (const auto& [language, cause] : {std::pair("en_US", refusal.english), {"ja_JP", refusal.japanese}}) {
            const ScopedLocale locale(language);
            // Both kinds are needed: the first refusal strikes power events, the last one trouble
            // events.
            const QStringList causes = download<clsTroubleEvents>().causes + download<clsPowerEvents>().causes;
            EXPECT_THAT(causes, Contains(services.database.path() + cause));
        }
        // The order of the entries matters. Deleting the headers also removes those of A and B
        // stored in earlier rounds; with A still present no header would be inserted and the last
        // trigger would not fire.
        database().execute(refusal.undo);
    }
}

TEST_F(Storing, WithoutInstrumentOrDatabaseOrWithAnErrorNoLogIsStarted)
{
    clsPowerEvent record(run, services);
    record.items = {{1, at(2024, 1, 1), true}};
    // Power events are filed under the instrument, so without one there is no log to put them in.
    EXPECT_EQ(record.Update(), StoreResult::Failed);
    EXPECT_THAT(record.failureCause(), HasText("instrument"));

    clsPowerEvent flawed(run, services);
    flawed.Instrument = record.Instrument = &instrument;
    flawed.items = {{2, at(2024, 1, 2), true}};
    // A record marked with an error may join an existing log but not start one. The second try
    // fails like the first, which shows that the first left no header behind.
    flawed.Error = true;
    EXPECT_EQ(flawed.Update(), StoreResult::Failed);
    EXPECT_EQ(flawed.Update(), StoreResult::Failed);
    EXPECT_EQ(rowCount("Log_head") + rowCount("Power_Event"), 0);

    // This one opens the log that the flawed record, with the same instrument, then joins.
    EXPECT_EQ(record.Update(), StoreResult::Stored);
    EXPECT_EQ(flawed.Update(), StoreResult::Stored) << "now there is a log to add to";

    removeFile(services.database.path());
    image.addPowerEvent(at(2024, 1, 3), true);
    EXPECT_EQ(record.Update(), StoreResult::Failed);
    EXPECT_THAT(download<clsPowerEvents>(), Counts(0, 0, 1));
    // SQLite creates a missing file when it opens one by default, so the store must not leave an
    // empty new database in place of the lost one.
    EXPECT_FALSE(QFile::exists(services.database.path()));
}

TEST_F(Storing, TrendsOfOneNameNeverShareAWorkFile)
{
    const LogRef first = writer.intervalTrend({.values = {1}});
    // The same ids and name mean the same log: the first reference comes back and the value 9 is
    // dropped.
    EXPECT_EQ(writer.intervalTrend({.values = {9}}), first);
    writer.ids.SerialNo = "OTHER";
    writer.intervalTrend({.values = {2}});

    // The other serial number makes a second log with the same file name, which gets the suffix _2
    // and so does not overwrite the first file.
    EXPECT_THAT(workFiles(), UnorderedElementsAre("24/03/iv05080000.Das", "24/03/iv05080000_2.Das"));
    EXPECT_EQ(BrowseDatasType::load(run, services, connection(), first)->IntervalData()->GasValue(0, 0), 1);
    EXPECT_THAT(stored("Interval_Data", "RelNo"), ElementsAre("1", "2"));
}

TEST_F(Storing, ATrendWhoseWorkFileCannotBeWrittenIsNotStored)
{
    QDir().mkpath(run.gTrendFolder);
    // A plain file takes the place of the year folder, so 24/03 cannot be made under it.
    writeFileAtomically(joinPath(run.gTrendFolder, "24"), "in the way");
    EXPECT_THROW(writer.intervalTrend({.values = {1}, .events = {{}}}), Failure);
    // Counts cannot be negative, so a sum of 0 means that the header, the data row and the event
    // row are each absent.
    EXPECT_EQ(rowCount("Log_head") + rowCount("Interval_Data") + rowCount("Interval_Event"), 0);
}

} // namespace
} // namespace kt410

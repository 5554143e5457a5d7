/*
 * Puts logs into a test database, with the sample writer, an image download or plain SQL, then
 * loads them back as records and compares header, items and order with what went in. A log is
 * found by the key and model in its LogRef, whose kind decides the record type, and a trend also
 * needs its work file under gTrendFolder. Keys are handed out from 1 upward as logs are stored, so
 * several expected values depend on the order of the writes above them.
 */
#include "records/log_kinds.h"
#include "records_fixture.h"
#include "sample_data/sample_folder.h"

#include <set>

namespace kt410 {
namespace {

using namespace testing;
using sample::at;

class Reloading : public Records {
protected:
    template <typename Record>
    std::shared_ptr<const Record> load(const LogRef& log, TrendOptions options = {})
    {
        // A log that is not found and one that loads as another kind both end as null here, and
        // the throw below stops the test before it can use the pointer.
        auto record = std::dynamic_pointer_cast<const Record>(loadLog(run, services, connection(), log, options));
        if (!record)
            throw Failure("not loaded");
        return record;
    }

    /// Repeats a table's one row until there are this many.
    void multiply(const QString& table, const QString& columns, int count) const
    {
        // The counter starts at 2 because the first row is already there: for 600 it runs from 2
        // to 600 and adds 599 copies. The table must hold exactly one row, as each row present
        // would be copied that often. Columns that are not listed get their defaults.
        database().execute(QString("WITH RECURSIVE c(n) AS (SELECT 2 UNION ALL SELECT n + 1 FROM c WHERE n < ?) "
                                   "INSERT INTO %1 (%2) SELECT %2 FROM %1, c")
                               .arg(table, columns),
                           {count});
    }
};

std::vector<float> valuesOf(const TrendRecord& trend)
{
    std::vector<float> values;
    for (int i = 0; i < trend.DataCount(); ++i)
        values.push_back(trend.GasValue(0, i));
    return values;
}

TEST_F(Reloading, EveryLogOfTheSampleLoadsAsItsKindAndHasItsItems)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    writer.sensorHistory(at(2024, 3, 1));

    // A set, since the sample may hold several logs of one kind; its size at the end shows that no
    // kind in logKinds() was left without a log.
    std::set<LogKind> kinds;
    for (const Row& row : database().rows("SELECT * FROM Log_head")) {
        const LogRef log{LogKind(row.integer("Types")), row.integer("SeqNo"), row.text("Model")};
        const auto record = load<LogRecord>(log);
        EXPECT_EQ(record->kind(), log.Types);
        EXPECT_EQ(record->header.SerialNo, row.text("SerialNo"));
        // Just the first item table must have rows. mid gives an empty list for a kind without
        // tables, where first() would not be allowed.
        for (const QString& table : findLogKind(log.Types)->itemTables.mid(0, 1))
            EXPECT_GT(rowCount(table, QString("RelNo = %1").arg(log.SeqNo)), 0) << qPrintable(table);
        kinds.insert(log.Types);
    }
    EXPECT_EQ(kinds.size(), logKinds().size());

    // The alarm trend is centred on the moment that the interval trend marks with its event 1, and
    // the sample there carries the highest value.
    const auto alarm = load<clsAlarm>(logs.alarmTrend);
    EXPECT_EQ(alarm->DateTimes(clsAlarm::kAlarmSample), load<clsInterval>(logs.intervalTrend)->EventDateTimes(1));
    EXPECT_EQ(alarm->Value(0, clsAlarm::kAlarmSample), alarm->gas().Max);
}

TEST_F(Reloading, AStoredEventLogGivesBackTheHeaderThatItsStoreWrote)
{
    using Base = GasBaseInfoIndex;
    using Gas = GasListInfoIndex;
    image.addTroubleBlock({}, {{0, 16}});
    image.addPowerEvent(at(2024, 1, 2), true);
    // The stored header is dated by runClock and not by the events, so the clock has to stand
    // still for an exact comparison.
    StillClock pc(at(2025, 2, 3, 4, 5, 6));
    runClock.current = &pc;
    // The order fixes the keys used below: the trouble log becomes 1 and the power log 2.
    download<clsTroubleEvents>();
    download<clsPowerEvents>();

    clsTroubleEvent trouble(run, services);
    trouble.SeqNo = 1;
    trouble.ModelName = kModelName;
    ASSERT_TRUE(trouble.ReLoad(connection()));
    // DataCount is 0 although one event was stored, because the record of an event log takes its
    // header alone.
    EXPECT_THAT(std::tuple(trouble.GasBaseInfo(Base::Names).toString(), trouble.GasBaseInfo(Base::FolderID).toString(),
                           trouble.GasListInfo(0, Gas::Factor).toFloat(), trouble.DataCount()),
                FieldsAre("Trouble Events", "-----", -101.f, 0));
    EXPECT_EQ(trouble.GasBaseInfo(Base::Dates).value<DateTime>(), pc.time);
    EXPECT_EQ(GasTitleText(trouble, 0), "CH4(100%LEL)") << "the title needs the unit";

    clsPowerEvent power(run, services);
    power.SeqNo = 2;
    power.ModelName = kModelName;
    ASSERT_TRUE(power.ReLoad(connection()));
    const GasSlot& g = power.gas();
    EXPECT_THAT(std::tie(power.header.Names, power.header.FolderID, power.header.Dcount, power.header.SerialNo),
                FieldsAre("Power Events", "-----", 0, "LIVE-1"));
    EXPECT_THAT(std::tie(g.Name, g.Unit, g.Full, g.Enable, g.MaxDate), FieldsAre(" ", " ", -101.f, false, kNoDate));
    EXPECT_EQ(power.DataCount(), 0) << "the views read the events themselves";
}

TEST_F(Reloading, NullsGiveTheirStandIns)
{
    Database db = database();
    // Every column but the key and the model stays null, Types included, so the same row can be
    // loaded first as setting changes and then as a bump test: the kind comes from the LogRef. The
    // key 40000 also lies above 32767, the end of a signed 16-bit number.
    db.execute("INSERT INTO Log_head (SeqNo, Model) VALUES (40000, 'M')");
    for (const QString table : {"Setting_Event", "Bump"})
        db.execute("INSERT INTO " + table + " (RelNo) VALUES (40000)");

    // A null Dates is read as the present time, which has to be fixed to be compared.
    StillClock pc(at(2025, 2, 3, 4, 5, 6));
    runClock.current = &pc;
    const auto setting = load<clsSettingEvent>({LogKind::SettingChanges, 40000, "M"});
    const LogHeader& h = setting->header;
    EXPECT_THAT(std::tie(h.Names, h.FolderID, h.UserID, h.SerialNo, h.Dates, h.Last, h.Interval, h.LEL_lo),
                FieldsAre("Name None", "00/00", QString(16, u'-'), QString(20, u'-'), pc.time, kNoDate, 0, -101));
    const GasSlot& g = setting->gas();
    // A null Enable counts as true. 1899-09-20 is 101 days before 1899-12-30, day zero of OLE
    // Automation dates, so the null date follows the same -101 as the numbers beside it.
    EXPECT_THAT(std::tie(g.Name, g.Unit, g.Full, g.Point, g.Enable, g.MaxDate, g.Unit_l),
                FieldsAre("", "", -101.f, -101, true, at(1899, 9, 20), "-101"));
    EXPECT_EQ(setting->DataCount(), 1);

    const auto history = load<clsHistory>({LogKind::BumpTest, 40000, "M"});
    const HistoryGasSlot& c = history->cell(1, 0);
    EXPECT_THAT(std::tie(c.GasName, c.Unit, c.Before, c.Judge, c.Ratio), FieldsAre("---(---)", "", -101.f, -101, -1.f));
}

TEST_F(Reloading, NothingOfThePreviousLogStays)
{
    const LogRef log = writer.bumpTests({{at(2024, 1, 1), 1, 2}});
    clsHistory record(run, services);
    record.Key = "key";
    record.Instrument = &instrument;
    record.SeqNo = log.SeqNo;
    record.ModelName = log.ModelName;
    ASSERT_TRUE(record.ReLoad(connection()));
    // The second load must replace the items of the first; if it added to them, the count would be
    // 2.
    ASSERT_TRUE(record.ReLoad(connection()));
    EXPECT_EQ(record.DataCount(), 1);

    // The key still exists, but the model is part of the search, so nothing is found. The record
    // then drops header and items yet keeps what its caller had set: SeqNo, Key and Instrument.
    record.ModelName = "another model";
    EXPECT_FALSE(record.ReLoad(connection()));
    EXPECT_THAT(std::tuple(record.DataCount(), record.header.Names, record.gas().Name, record.header.gases[1].Enable),
                FieldsAre(0, "", "", false));
    EXPECT_THAT(std::tie(record.SeqNo, record.Key, record.Instrument), FieldsAre(log.SeqNo, "key", &instrument));
}

TEST_F(Reloading, AMissingHeaderIsNoFailureButAMissingFileIs)
{
    const LogRef log = writer.alarmTrend({.values = {1}, .Names = "a/b"});
    // A key without a header gives null and no exception, so callers have to test the result.
    EXPECT_FALSE(BrowseDatasType::load(run, services, connection(), {log.Types, log.SeqNo + 1, log.ModelName}));

    // The work file lies under year and month, and the slash in the name became an underscore, as
    // it would otherwise start another folder.
    removeFile(joinPath(run.gTrendFolder, "24/03/a_b.Das"));
    clsAlarm record(run, services);
    record.SeqNo = log.SeqNo;
    record.ModelName = log.ModelName;
    EXPECT_THROW(record.ReLoad(connection()), Failure);
    // The header row was there, but a load that fails on the file must not leave half a record
    // behind.
    EXPECT_EQ(record.header.Names, "");

    removeFile(services.database.path());
    EXPECT_THROW(loadLog(run, services, connection(), log), Failure);
}

TEST_F(Reloading, AHistoryComesNewestFirstWithItsGas)
{
    writer.gas = sample::hydrogenSulfide();
    // The dates are written out of order, so the order seen below comes from the load and not from
    // the rows.
    const auto history = load<clsHistory>(
        writer.calibrations({{at(2024, 1, 1), 1, 25}, {at(2024, 6, 1), 24.5f, 25}, {at(2024, 3, 1), 3, 25}}));
    ASSERT_EQ(history->DataCount(), 3);
    EXPECT_THAT((std::array{history->Dates(0), history->Dates(1), history->Dates(2)}),
                ElementsAre(at(2024, 6, 1), at(2024, 3, 1), at(2024, 1, 1)));
    EXPECT_THAT(std::tuple(history->Before(0, 0), history->After(0, 0), history->Points(0, 0), history->GasName(0, 0)),
                FieldsAre(24.5f, 25.f, 1, "H2S(30.0ppm)"));
    EXPECT_EQ(GasTitleText(*history, 0), "H2S(30.0ppm)");
    EXPECT_THROW(history->Dates(3), Failure);
    // The gas index comes first and the row second. Row 2 exists here, so it is gas index 2 that
    // is refused.
    EXPECT_THROW(history->Before(2, 0), Failure);
}

TEST_F(Reloading, SnapshotsAndLeakChecksComeByTheMonthEachWithItsOwnScale)
{
    LogRef snapShot;
    LogRef leak;
    // Both references are overwritten by each call and end up naming the logs of 3 May, the last
    // ones stored.
    const auto storeBoth = [&](DateTime date, float value) {
        snapShot = writer.snapShot(date, value, 1);
        leak = writer.leakCheck(date, value, 7, 3);
    };
    writer.ids.UserID = "OTHER";
    storeBoth(at(2024, 5, 4), 99);
    writer.ids.UserID = "O'NEIL";
    storeBoth(at(2024, 6, 2), 99);
    storeBoth(at(2024, 5, 24), 30);
    writer.gas = sample::hydrogenSulfide();
    storeBoth(at(2024, 5, 3), 1.5f);

    const auto snapShots = load<clsSnapShot>(snapShot);
    const auto leaks = load<clsLeak>(leak);
    for (const SpotRecord* month : std::initializer_list<const SpotRecord*>{snapShots.get(), leaks.get()}) {
        // Loading the log of 3 May brings the whole month of its user: 3 and 24 May stay, while 4
        // May belongs to OTHER and 2 June to the next month. The rows come by date, although the
        // 24th was stored first.
        ASSERT_EQ(month->rows().size(), 2u);
        EXPECT_THAT(std::tuple(month->GasDate(0), month->UserID(0), month->row(0).value, month->row(0).title()),
                    FieldsAre(at(2024, 5, 3), "O'NEIL", 1.5f, "H2S(30.0ppm)"));
        // The gas was changed between the two writes, so each row must be titled from its own
        // columns and not from the header of the loaded log.
        EXPECT_EQ(month->row(1).title(), "CH4(100%LEL)");
        EXPECT_THROW(month->GasDate(2), Failure);
    }
    // The two kinds take their indexes in opposite order: a snapshot wants gas then row, a leak
    // check row then gas. Row 1 is therefore (0, 1) in this line and (1, 0) in the next.
    EXPECT_THAT(std::tuple(snapShots->GasValue(0, 1), snapShots->GasEvent(0, 1)), FieldsAre(30.f, 1));
    EXPECT_THAT(std::tuple(leaks->GasValue(1, 0), leaks->GasEvent(1, 0), leaks->GasMode(1), leaks->GasValue(1, 1)),
                FieldsAre(30.f, 7, "3", 0.f));

    // No SeqNo is set: the filter alone picks the month, written here as month/year, while the
    // work folders go by year/month.
    clsLeak june(run, services);
    june.ModelName = kModelName;
    ASSERT_TRUE(june.ReLoad(connection(), LogFilter().equals("FolderID", "06/24").equals("Types", LogKind::LeakCheck)));
    EXPECT_EQ(june.LeakCount(), 1);
}

TEST_F(Reloading, LongLogsAreLoadedWhole)
{
    const LogRef history = writer.calibrations({{at(2024, 1, 1), 1, 2}});
    const LogRef settings = writer.settingChanges({{at(2024, 1, 1), sample::settingBytes()}});
    const LogRef leak = writer.leakCheck(at(2024, 1, 1), 1);
    multiply("cHistory", "RelNo", 600);
    multiply("Setting_Event", "RelNo", 600);
    // The rows of a leak log are gathered by ids and month, so the copies need those columns where
    // the two tables above need just RelNo.
    multiply("Leak", "SerialNo, StationID, UserID, FolderID", 8200);
    EXPECT_EQ(load<clsHistory>(history)->DataCount(), 600);
    EXPECT_EQ(load<clsSettingEvent>(settings)->DataCount(), 600);
    EXPECT_EQ(load<clsLeak>(leak)->LeakCount(), 8200);
}

TEST_F(Reloading, ATrendIsWalkedInTimeOrderByEachWalkOnItsOwn)
{
    // Samples lie 10 seconds apart, at 0, 10 and 20. The events are given at 99, 10 and -1 seconds
    // and must be numbered by time, so GATE, written first, becomes event 2.
    const DateTime start = at(2024, 3, 5, 8);
    const auto trend = load<clsInterval>(writer.intervalTrend({.Dates = start,
                                                               .values = {0, GasValueCode::Over, 2.5f},
                                                               .events = {{start.addSecs(99), {-182, -101}, "GATE"},
                                                                          {start.addSecs(10), {-103, -104}},
                                                                          {start.addSecs(-1)}}}));
    EXPECT_THAT(valuesOf(*trend), ElementsAre(0, GasValueCode::Over, 2.5f));
    EXPECT_EQ(trend->header.Last, start.addSecs(20));
    EXPECT_THAT(std::tuple(trend->GasEvent(0, 1), trend->GasEvent(1, 1), trend->ComEvent(2)),
                FieldsAre(-103, -104, "GATE"));
    EXPECT_THAT(std::tuple(trend->DateTimes(3), trend->GasValue(0, -1), trend->GasValue(6, 0), trend->GasEvent(2, 1)),
                FieldsAre(DateTime(), -101.f, -101.f, -101));

    QString order;
    // By time this is event -1, samples 0 and 10, event 10, sample 20, event 99; at the shared
    // second the sample goes before the event. The extra walk inside the loop would disturb this
    // one if the position were kept in the trend.
    for (TrendWalk walk = trend->getOrder(); const auto entry = walk.next();) {
        order += QString(entry->isEvent ? "e%1 " : "s%1 ").arg(entry->index);
        trend->getOrder().next();
    }
    EXPECT_EQ(order, "e0 s0 s1 e1 s2 e2 ");
}

TEST_F(Reloading, TheCondensedFormKeepsBothEndsOfEachRun)
{
    // Samples 0, 3, 4, 5, 6, 7 and 9 remain: the first and last of each run, and a run of one
    // once. At 10 seconds a sample, entry 1 is thus at 30 seconds and entry 6 at 90.
    const sample::TrendData data{.values = {1, 1, 1, 1, 2, 3, 3, 4, 4, 4}};
    const auto trend = load<clsInterval>(writer.intervalTrend(data), {.gCondensedView = true});
    EXPECT_THAT(valuesOf(*trend), ElementsAre(1, 1, 2, 3, 3, 4, 4));
    EXPECT_EQ(trend->DateTimes(1), data.Dates.addSecs(30));
    EXPECT_EQ(trend->DateTimes(6), data.Dates.addSecs(90));
    // An alarm trend ignores the option and keeps its 10 samples.
    EXPECT_EQ(load<clsAlarm>(writer.alarmTrend(data), {.gCondensedView = true})->DataCount(), 10);

    // Without the option a trend is held whole up to 54000 samples. One more condenses it, and a
    // flat line shrinks to its two ends.
    for (const auto& [samples, held] : {std::pair{0, 0}, {54000, 54000}, {54001, 2}}) {
        const auto flat = load<clsInterval>(
            writer.intervalTrend({.Dates = data.Dates.addSecs(samples + 1), .values = std::vector<float>(samples, 5)}));
        EXPECT_EQ(flat->DataCount(), held);
        EXPECT_EQ(flat->isCondensed(), held != samples);
    }
}

TEST_F(Reloading, TheRawDataFileHasEverySampleAsItIsStored)
{
    const LogRef log = writer.intervalTrend({.values = {0, 0, 0, 1.5f}});
    const QString file = joinPath(run.gTrendFolder, "24/03/iv05080000.csv");
    loadLog(run, services, connection(), log);
    EXPECT_FALSE(QFile::exists(file));

    // Both options are on to show that the export is taken before condensing: four lines are
    // written, where the condensed trend would hold three. A zero sample appears as -100, the
    // value in the work file, although the loaded trend gives 0.
    loadLog(run, services, connection(), log, {.gCondensedView = true, .gExportRawData = true});
    EXPECT_EQ(readFile(file), "2024/03/05 08:00:00,-100,-101,-101,-101,-101,-101,0\r\n"
                              "2024/03/05 08:00:10,-100,-101,-101,-101,-101,-101,0\r\n"
                              "2024/03/05 08:00:20,-100,-101,-101,-101,-101,-101,0\r\n"
                              "2024/03/05 08:00:30,1.5,-101,-101,-101,-101,-101,0\r\n");
}

TEST_F(Reloading, TheSharedQueriesBindTheirValuesAndBreakTiesByKey)
{
    // The keys 1, 2 and 3 get the dates 9, 8 and 7 January, so an order by date would be the
    // reverse of an order by key.
    for (const char* user : {"x' OR '1'='1", "B", "B"}) {
        writer.ids.UserID = user;
        writer.snapShot(at(2024, 1, 9 - rowCount("Log_head")), 0);
    }
    Database db = database();
    const auto column = [](const std::vector<Row>& rows, const char* name) {
        QStringList values;
        for (const Row& row : rows)
            values += row.text(name);
        return values;
    };
    // Pasted into the SQL, this name would match all three rows; bound as a value it matches one.
    EXPECT_THAT(column(OpenDistinctLogHead(db, "*", kModelName, LogFilter().equals("UserID", "x' OR '1'='1")), "SeqNo"),
                ElementsAre("1"));
    // Both B rows tie on UserID and come by key, 2 before 3, although 3 has the earlier date.
    EXPECT_THAT(column(OpenDistinctLogHead(db, "*", kModelName, {}, "UserID"), "SeqNo"), ElementsAre("2", "3", "1"));
    EXPECT_EQ(OpenDistinctLogHead(db, "UserID", kModelName).size(), 2u);
    // The OR has to stay in brackets when the model is added. Otherwise the second half would
    // stand alone and find row 2 for a model that has no logs.
    EXPECT_THAT(OpenDistinctLogHead(db, "*", "other", LogFilter().where("SeqNo = ? OR SeqNo = ?", {1, 2})), IsEmpty());

    // Newest first turns the tie round as well: 2 comes before 1 at the same moment, and the event
    // without a date goes last.
    const LogRef power = writer.powerEvents({{1, at(2024, 1, 2), true}, {2, at(2024, 1, 2), false}, {3, kNoDate}});
    EXPECT_THAT(column(eventRows(db, power.Types, power.SeqNo, TimeOrder::NewestFirst), "LogCnt"),
                ElementsAre("2", "1", "3"));
    const LogRef changes = writer.settingChanges({{at(2024, 2, 1), "b"}, {at(2024, 1, 1), "a"}});
    // The data is stored as hex text, so a reads as 61 and b as 62.
    EXPECT_THAT(column(eventRows(db, changes.Types, changes.SeqNo, TimeOrder::OldestFirst), "SettingData"),
                ElementsAre("61", "62"));
}

} // namespace
} // namespace kt410

/*
 * Fills the database and trend folder of a run with the logs of three instruments.
 * writeSampleData() holds one connection and one transaction, and hands a single LogWriter from
 * one write function to the next, while the references to the main instrument's logs gather in
 * SampleLogs. writeTrends() has to come before writeEvents(), which dates its alarm events by the
 * alarmTime set there. writeOtherInstruments() comes last, since it changes the identity and gas
 * of the writer for whatever is stored afterwards.
 */
#include "sample_data/sample_folder.h"

#include "foundation/schema.h"
#include "platform/files.h"
#include "records/trend/alarm.h"
#include "sample_data/log_writer.h"

#include <QDir>

namespace kt410::sample {
namespace {

namespace Code = GasValueCode;

constexpr int kWarningBit = 0x01;
// Contains the warning bit too, as a reading above the second alarm point is also above the first.
constexpr int kAlarmBits = 0x03;
constexpr int kAirFailure = -130;
constexpr int kFlowFailure = -152;

// Half past eight on a day counted back from the writer's clock, so the age in days does not
// depend on the hour at which the sample is written.
DateTime daysAgo(const LogWriter& writer, int days)
{
    return DateTime(writer.now().date(), QTime(8, 30)).addDays(-days);
}

IntervalEvent eventAt(DateTime date, int code)
{
    return {.Datetimes = date, .GasEvent = {code, Code::NoData}};
}

void writeTrends(LogWriter& writer, SampleLogs& logs)
{
    // Above methane's second alarm point, 50. In the interval trend the peak is sample 360, which
    // at 10 s apart falls 3600 s after 08:00, exactly at alarmTime.
    constexpr float kPeak = 62;
    logs.alarmTime = at(2024, 3, 5, 9);
    logs.intervalTrend = writer.intervalTrend(
        {.Dates = at(2024, 3, 5, 8),
         .Interval = 10,
         .values = wave(720, writer.gas, 360, kPeak),
         .events = {eventAt(logs.alarmTime.addSecs(-175), Code::Warning), eventAt(logs.alarmTime, Code::Alarm),
                    eventAt(logs.alarmTime.addSecs(205), Code::Normal)}});
    // Dated by the alarm and not by its first sample, so the peak must sit at kAlarmSample to be
    // the reading at that time.
    logs.alarmTrend =
        writer.alarmTrend({.Dates = logs.alarmTime,
                           .Interval = 5,
                           .values = wave(clsAlarm::kSampleCount, writer.gas, clsAlarm::kAlarmSample, kPeak)});
    logs.barHole =
        writer.barHole({.Dates = at(2024, 3, 12, 10, 30), .Interval = 1, .values = wave(60, writer.gas, 35, 24)});
}

void writeSpots(LogWriter& writer, SampleLogs& logs)
{
    logs.snapShot = writer.snapShot(at(2024, 3, 4, 9, 15), 0);
    // The bits have to fit the values: 12 lies between the alarm points 10 and 50, and 61 above
    // both. The times fit the trend as well, 25 s after its warning and 5 s after its alarm.
    writer.snapShot(at(2024, 3, 5, 8, 57, 30), 12, kWarningBit);
    writer.snapShot(at(2024, 3, 5, 9, 0, 5), 61, kAlarmBits);
    writer.snapShot(at(2024, 3, 18, 14, 2), 3);
    // A code in place of a reading, one minute after the sensor failure among the trouble events.
    writer.snapShot(at(2024, 3, 27, 11, 40), Code::NotMeasured);
    writer.snapShot(at(2024, 4, 2, 9, 5), 1);
    writer.snapShot(at(2024, 4, 3, 15, 20), 2);

    logs.leakCheck = writer.leakCheck(at(2024, 3, 14, 13), 2, 1, 2);
    writer.leakCheck(at(2024, 3, 14, 13, 10), 9, 4, 3);
    writer.leakCheck(at(2024, 3, 14, 13, 20), 21, 8, 4);
    writer.leakCheck(at(2024, 3, 14, 13, 30), 45, 12, 5);
}

void writeEvents(LogWriter& writer, SampleLogs& logs)
{
    // The same three moments as the events of the interval trend: 08:57:05, 09:00:00 and 09:03:25.
    logs.alarmEvents = writer.alarmEvents({{0, logs.alarmTime.addSecs(-175), Code::Warning},
                                           {0, logs.alarmTime, Code::Alarm},
                                           {0, logs.alarmTime.addSecs(205), Code::Normal}});
    logs.troubleEvents = writer.troubleEvents({{0, at(2024, 3, 4, 7, 58), kAirFailure},
                                               {kBodyGasNo, at(2024, 3, 12, 10, 33), kFlowFailure},
                                               {0, at(2024, 3, 27, 11, 39), Code::SensorFailure}});
    logs.powerEvents = writer.powerEvents({{1, at(2024, 3, 4, 7, 55), true},
                                           {2, at(2024, 3, 4, 16, 30), false},
                                           {3, at(2024, 3, 5, 7, 52), true},
                                           {4, at(2024, 3, 5, 16, 41), false}});

    // Gas 1 is CH4 with the alarm points 10 and 50; then the first point changes, then the interval.
    QByteArray settings = settingBytes({{1, 'C'}, {2, 'H'}, {3, '4'}, {5, 10}, {7, 50}, {14, 0x10}, {113, 10}});
    // Each entry keeps a whole image. Changing a byte of `settings` afterwards detaches it from
    // the copy in the list, so earlier entries keep their values, and the third image still has
    // the 20 of the second.
    std::vector<SettingChangeData> changes = {{at(2024, 3, 1, 10), settings}};
    settings[5] = 20;
    changes.push_back({at(2024, 3, 11, 9, 30), settings});
    settings[113] = 60;
    changes.push_back({at(2024, 4, 2, 8, 45), settings});
    logs.settingChanges = writer.settingChanges(changes);
}

void writeTests(LogWriter& writer, SampleLogs& logs)
{
    logs.calibrations = writer.calibrations(
        {{at(2024, 3, 1, 8, 30), 47, 50}, {at(2024, 3, 28, 8, 35), 44, 50}, {at(2024, 4, 26, 8, 20), 52, 50}});
    // The dates tell one story with the calibrations: the bump test fails on 27 March, a
    // calibration follows on 28 March at 08:35, and the next bump test passes at 09:00.
    logs.bumpTests = writer.bumpTests({{at(2024, 3, 4, 8), 49, 50, BumpJudge::Pass},
                                       {at(2024, 3, 27, 8), 31, 50, BumpJudge::Fail},
                                       {at(2024, 3, 28, 9), 50, 50, BumpJudge::Pass}});
    // With the default limits of 90 and 30 days, 80 and 28 days are left.
    writer.latestCalibration({daysAgo(writer, 10), 48, 50});
    writer.latestBumpTest({daysAgo(writer, 2), 49, 50});
}

void writeOtherInstruments(LogWriter& writer)
{
    // The writer keeps these for each later log, so identity and gas have to change together. The
    // apostrophe in the user ID would end a quoted SQL text early if it were pasted in unescaped.
    writer.ids = {"410A0002", "TANK-7", "O'NEIL"};
    writer.gas = hydrogenSulfide();
    writer.snapShot(at(2024, 3, 6, 10), 0.4f);
    writer.snapShot(at(2024, 3, 6, 10, 30), 5.6f, kWarningBit);
    writer.snapShot(at(2024, 3, 7, 15), 0);
    writer.troubleEvents({{0, at(2024, 3, 6, 7, 45), kAirFailure}, {kBodyGasNo, at(2024, 3, 7, 12), kFlowFailure}});
    writer.intervalTrend({.Dates = at(2024, 4, 9, 8), .Interval = 60, .values = wave(480, writer.gas, 150, 4.5f)});
    // 5 of the 90 days and 4 of the 30 are left.
    writer.latestCalibration({daysAgo(writer, 85), 24.1f, 25});
    writer.latestBumpTest({daysAgo(writer, 26), 23.8f, 25});

    writer.ids = {"410B0003", "", ""};
    writer.gas = methane();
    writer.snapShot(at(2024, 4, 15, 9), 0);
    writer.snapShot(at(2024, 4, 16, 9), 7);
    writer.leakCheck(at(2024, 4, 16, 9, 30), 14, 6);
    // 50 days past the limit of 90, and the bump test 30 days past its 30.
    writer.latestCalibration({daysAgo(writer, 140), 41, 50});
    writer.latestBumpTest({daysAgo(writer, 60), 45, 50});
}

} // namespace

namespace {

// Makes all that the other members of a SampleFolder rely on. The path is made absolute, so the
// run does not depend on the current directory.
RunState preparedRun(const QString& folder)
{
    const QString base = QDir(folder).absolutePath();
    if (!QDir().mkpath(base))
        throw Failure(folder, "cannot make the folder");
    CreateLogDatabase(joinPath(base, kDatabaseFileName));
    const RunState run{.gProgramFolder = base, .gTrendFolder = joinPath(base, kTrendFolderName)};
    makeFolder(run.gTrendFolder);
    return run;
}

} // namespace

// Members are initialized in the order of their declaration, so preparedRun() has created the
// database file before `database` is given its path, and `services` comes last because it refers
// to `database`.
SampleFolder::SampleFolder(const QString& folder, Clock& clock)
    : run(preparedRun(folder)), database(joinPath(run.gProgramFolder, kDatabaseFileName)), services(clock, database)
{
}

SampleLogs writeSampleData(const RunState& run, RunServices& services)
{
    // Has to live until the end of the function, since the writer keeps a bare pointer to the
    // database behind it.
    const auto connection = services.database.connection();
    Database& database = *connection;
    Transaction transaction(database);
    LogWriter writer(run, services);
    writer.database = &database;

    SampleLogs logs;
    writeTrends(writer, logs);
    writeSpots(writer, logs);
    writeEvents(writer, logs);
    writeTests(writer, logs);
    writeOtherInstruments(writer);
    // A Failure from any of the write functions leaves before this line, so nothing is committed
    // by halves.
    transaction.commit();
    return logs;
}

} // namespace kt410::sample

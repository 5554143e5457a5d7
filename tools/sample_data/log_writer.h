#pragma once

#include "foundation/instrument.h"
#include "foundation/run_state.h"
#include "records/events/gas_events.h"
#include "records/events/power_events.h"
#include "records/history/history.h"
#include "records/trend/interval.h"
#include "sample_data/sample_values.h"

namespace kt410::sample {

struct TrendData {
    DateTime Dates = at(2024, 3, 5, 8); ///< of the first sample; of an alarm trend, of the alarm
    int Interval = 10;
    /// Readings or GasValueCodes. The header gets their maximum, minimum and average.
    std::vector<float> values;
    std::vector<IntervalEvent> events; ///< not for alarm trends
    int Sampling = 0;
    int LunchBreak = 0;
    QString Names; ///< if empty, "iv", "bh" or "al" and the date as ddhhnnss
};

struct TestData {
    DateTime Dates;
    float Before = 0;
    float After = 0;
    int Judge = BumpJudge::None; ///< of a bump test
};

struct SettingChangeData {
    DateTime ChangeDate;
    QByteArray settings; ///< see settingBytes()
};

/// Stores logs of any kind the way the program does, and throws Failure when it cannot.
///
///     const LogRef log = sample::LogWriter(workspace.run, workspace.services).snapShot(sample::at(2024, 3, 5, 9), 12);
class LogWriter {
public:
    /// The services must outlive the writer.
    LogWriter(RunState run, RunServices& services, Identity identity = {});

    /// The time on the run's clock, for logs that are dated relative to the present.
    DateTime now() const { return mServices.clock.now(); }

    // These apply to the logs stored from now on.
    Identity ids;
    GasSlot gas = methane();
    /// If set, the logs go through this connection, so that many can share a transaction.
    Database* database = nullptr;

    LogRef intervalTrend(const TrendData& data);
    LogRef barHole(const TrendData& data);
    /// values[360] is the reading at the alarm.
    LogRef alarmTrend(const TrendData& data);
    LogRef snapShot(DateTime date, float value, int alarmBits = 0);
    LogRef leakCheck(DateTime date, float value, int barLevel = 0, int mode = 2);

    // An instrument has one log of each of these kinds, to which a further call adds.
    LogRef alarmEvents(const std::vector<EventItem>& events);
    LogRef troubleEvents(const std::vector<EventItem>& events);
    LogRef powerEvents(const std::vector<PowerEventItem>& events);
    LogRef settingChanges(const std::vector<SettingChangeData>& changes);
    LogRef calibrations(const std::vector<TestData>& tests);
    LogRef bumpTests(const std::vector<TestData>& tests);

    /// A header alone: the database has no table for sensor changes.
    LogRef sensorHistory(DateTime date);

    // These replace the instrument's row in the table of latest calibrations, or of latest bump tests.
    void latestCalibration(const TestData& test, int limitDays = 90);
    void latestBumpTest(const TestData& test, int limitDays = 30);

private:
    clsInstrument instrument() const;
    void describe(LogRecord& record) const;
    LogRef store(LogRecord& record) const;
    LogRef storeTrend(TrendRecord& record, const TrendData& data, DateTime firstSample) const;
    LogRef storeSpot(DateTime date, float value, int status, int mode) const;
    template <typename Record, typename Item>
    LogRef storeItems(const std::vector<Item>& items) const;
    void replaceLatest(const QString& table, SqlFields fields) const;
    LogRef storeTests(const std::vector<TestData>& tests, bool bump) const;

    RunState mRun;
    RunServices& mServices;
};

/// `count` readings that drift between 0 and 8% of the full scale, with one peak of `peak` at `peakAt`.
std::vector<float> wave(int count, const GasSlot& gas = methane(), int peakAt = -1, float peak = 0);

} // namespace kt410::sample

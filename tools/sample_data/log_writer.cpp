/*
 * Stores made-up logs through the program's own record classes, so that they reach the database as
 * real ones would. Each public method fills a record from its arguments, describe() adds the
 * current identity and gas, and store() writes it and returns where it went. The latest
 * calibration and bump test take another way: replaceLatest() writes their table rows directly.
 * `ids`, `gas` and `database` are read at each call, so a caller can change them between two logs.
 * Everything goes through `database` when it is set, otherwise through a connection of its own.
 */
#include "sample_data/log_writer.h"

#include "foundation/schema.h"
#include "records/events/setting_events.h"
#include "records/header_row.h"
#include "records/trend/alarm.h"
#include "records/trend/snapshot.h"

#include <cmath>

namespace kt410::sample {
namespace {

constexpr int kRomNumber = 4100;

// Works on the first gas alone and skips special values such as a missing reading: 4, no data and
// 8 give a maximum of 8, a minimum of 4 and an average of 6. Without any reading the slot stays as
// it is.
void addStatistics(GasSlot& gas, std::span<const TrendSample> samples)
{
    double sum = 0;
    int count = 0;
    for (const auto& [date, values] : samples) {
        const float value = values[0];
        if (classOfGasValue(value) != GasValueClass::Reading)
            continue;
        // The first reading is taken whatever the slot held before. Later ones must be strictly
        // greater, so of equal peaks the earliest keeps its date.
        if (count == 0 || value > gas.Max)
            std::tie(gas.Max, gas.MaxDate) = std::pair(value, date);
        if (count == 0 || value < gas.Min)
            std::tie(gas.Min, gas.MinDate) = std::pair(value, date);
        sum += value;
        // The counter is raised here, after both tests for the first reading.
        gas.Avr = float(sum / ++count);
    }
}

} // namespace

LogWriter::LogWriter(RunState run, RunServices& services, Identity identity)
    : ids(std::move(identity)), mRun(std::move(run)), mServices(services)
{
}

// Built anew from `ids` and `gas` on each call, so it follows changes made to them.
clsInstrument LogWriter::instrument() const
{
    clsInstrument result;
    result.RomNumber = kRomNumber;
    result.setSerialNo(ids.SerialNo);
    result.setStationID(ids.StationID);
    result.setUserID(ids.UserID);
    result.setGas(0, {.Enabled = gas.Enable,
                      .Name = gas.Name,
                      .Unit = gas.Unit,
                      .FullScale = gas.Full,
                      .Digit = gas.Desit,
                      .Points = gas.Point});
    return result;
}

// Replaces the whole of gas slot 0, so anything worked out for that slot has to be added
// afterwards.
void LogWriter::describe(LogRecord& record) const
{
    record.ModelName = ids.Model;
    record.header.SerialNo = ids.SerialNo;
    record.header.StationID = ids.StationID;
    record.header.UserID = ids.UserID;
    record.header.gases[0] = gas;
}

LogRef LogWriter::store(LogRecord& record) const
{
    const clsInstrument owner = instrument();
    // The record points at a local object, so it may use the instrument only during this call.
    // Every store sets the pointer again.
    record.Instrument = &owner;
    // A caller's connection keeps the record inside the caller's transaction. Failure is the one
    // result that throws.
    if ((database ? record.Update(*database) : record.Update()) == StoreResult::Failed)
        throw Failure(record.failureCause());
    return record.storedAs();
}

LogRef LogWriter::storeTrend(TrendRecord& record, const TrendData& data, DateTime firstSample) const
{
    std::vector<TrendSample> samples(data.values.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Widened before multiplying, so that a long trend does not overflow an int. With an
        // interval of 10, sample 3 lies 30 seconds after the first.
        samples[i].date = firstSample.addSecs(qint64(i) * data.Interval);
        samples[i].values[0] = data.values[i];
    }
    record.setSamples(samples);

    describe(record);
    LogHeader& header = record.header;
    header.Names = data.Names;
    header.Dates = data.Dates;
    // A trend without samples has no last one to take the date from.
    header.Last = samples.empty() ? kNoDate : samples.back().date;
    header.Interval = data.Interval;
    header.Sampling = data.Sampling;
    header.LunchBreak = data.LunchBreak;
    // Must follow describe(), which would overwrite the statistics with the plain gas.
    addStatistics(header.gases[0], samples);
    return store(record);
}

LogRef LogWriter::intervalTrend(const TrendData& data)
{
    clsInterval record(mRun, mServices);
    record.events = data.events;
    return storeTrend(record, data, data.Dates);
}

LogRef LogWriter::barHole(const TrendData& data)
{
    clsInterval record(mRun, mServices);
    record.barHole = true;
    record.events = data.events;
    return storeTrend(record, data, data.Dates);
}

LogRef LogWriter::alarmTrend(const TrendData& data)
{
    clsAlarm record(mRun, mServices);
    // The given date is that of the alarm and stays in the header. The samples begin kAlarmSample
    // intervals earlier, so the one with that index falls exactly on the alarm.
    return storeTrend(record, data, data.Dates.addSecs(-qint64(clsAlarm::kAlarmSample) * data.Interval));
}

// Snapshots and leak checks share one record class. Mode 0 makes a snapshot, whose status holds
// alarm bits. For a leak check the status is the bar level.
LogRef LogWriter::storeSpot(DateTime date, float value, int status, int mode) const
{
    clsSnapShot record(mRun, mServices);
    describe(record);
    record.header.Dates = date;
    record.header.LunchBreak = mode;
    record.setReading(value, status);
    return store(record);
}

LogRef LogWriter::snapShot(DateTime date, float value, int alarmBits)
{
    return storeSpot(date, value, alarmBits, 0);
}

LogRef LogWriter::leakCheck(DateTime date, float value, int barLevel, int mode)
{
    return storeSpot(date, value, barLevel, mode);
}

// Serves the record classes that keep their entries in a vector named `items`. The caller names
// the record type, and the item type follows from the argument.
template <typename Record, typename Item>
LogRef LogWriter::storeItems(const std::vector<Item>& items) const
{
    Record record(mRun, mServices);
    describe(record);
    record.items = items;
    return store(record);
}

LogRef LogWriter::alarmEvents(const std::vector<EventItem>& events)
{
    return storeItems<clsAlarmEvent>(events);
}

LogRef LogWriter::troubleEvents(const std::vector<EventItem>& events)
{
    return storeItems<clsTroubleEvent>(events);
}

LogRef LogWriter::powerEvents(const std::vector<PowerEventItem>& events)
{
    return storeItems<clsPowerEvent>(events);
}

LogRef LogWriter::settingChanges(const std::vector<SettingChangeData>& changes)
{
    std::vector<SettingChangeItem> items;
    for (const auto& [date, settings] : changes)
        items.push_back({.ChangeDate = date, .Pno = "A0001", .SettingData = settings.toHex().toUpper()});
    return storeItems<clsSettingEvent>(items);
}

LogRef LogWriter::storeTests(const std::vector<TestData>& tests, bool bump) const
{
    clsHistory record(mRun, mServices);
    // As long as nothing is stored the number is 0, so the loop runs at least once and an empty
    // list still gives a record.
    LogRef log;
    // A record takes a limited number of tests, so a long history is stored in parts.
    for (auto next = tests.begin(); log.SeqNo == 0 || next != tests.end();) {
        // The record is used again for each part, so the tests of the last part have to go and the
        // identity is filled in anew.
        record.ClearDatas();
        describe(record);
        record.header.Sampling = bump ? 1 : 0;
        // When the record is full, AddHistory() returns false and `next` stays where it is, so the
        // refused test becomes the first of the next part.
        for (; next != tests.end() && record.AddHistory(0, next->Dates, next->Before, next->After, gas.Name, gas.Point);
             ++next)
            record.cell(0, record.Dcount() - 1).Judge = next->Judge;
        log = store(record);
    }
    // For a history in several parts this is the last one.
    return log;
}

LogRef LogWriter::calibrations(const std::vector<TestData>& tests)
{
    return storeTests(tests, false);
}

LogRef LogWriter::bumpTests(const std::vector<TestData>& tests)
{
    return storeTests(tests, true);
}

LogRef LogWriter::sensorHistory(DateTime date)
{
    // A record that consists of its header alone: there are no items to clear, and storing inserts
    // just the header row.
    class SensorRecord : public LogRecord {
    public:
        SensorRecord(const RunState& run, RunServices& services) : LogRecord(run, services) {}
        LogKind kind() const override { return LogKind::SensorHistory; }

    private:
        void clearItems() override {}
        Stored storeRows(Database& target) override { return {HeaderRow(*this).insert(target), true}; }
    } record(mRun, mServices);

    describe(record);
    record.header.Names = "Sensor Change History";
    record.header.FolderID = "-----";
    record.header.Dates = date;
    return store(record);
}

void LogWriter::replaceLatest(const QString& table, SqlFields fields) const
{
    // Held until the end of the method, because `target` refers to it when the caller gave no
    // database.
    const auto own = database ? nullptr : mServices.database.connection();
    Database& target = database ? *database : *own;
    const clsInstrument owner = instrument();
    const SqlFields shared = idAndScaleFields(
        {.UserID = owner.UserID(), .StationID = owner.StationID(), .SerialNo = owner.SerialNo(), .gases = {gas}},
        mServices.clock.now());
    fields.insert(fields.end(), shared.begin(), shared.end());

    // Deleting and inserting belong together: if the insert fails, the previous row is still
    // there.
    Transaction transaction(target);
    // Serial number, user and station must all match, so the same instrument keeps separate rows
    // for different users or stations.
    target.execute("DELETE FROM " + table + " WHERE SerialNo = ? AND UserID = ? AND StationID = ?",
                   {owner.SerialNo(), owner.UserID(), owner.StationID()});
    target.insert(table, fields);
    transaction.commit();
}

// The reading after the test fills two columns, Gas1After and Gas1AutoCal.
void LogWriter::latestCalibration(const TestData& test, int limitDays)
{
    replaceLatest("cLatestHist", {{"CalLimit", limitDays},
                                  {"Gas1CalDate", test.Dates},
                                  {"Gas1Before", test.Before},
                                  {"Gas1After", test.After},
                                  {"Gas1AutoCal", test.After}});
}

// Here the test's Before is stored as the result and its After as the concentration.
void LogWriter::latestBumpTest(const TestData& test, int limitDays)
{
    replaceLatest("cLatestBumpHist", {{"BumpLimit", limitDays},
                                      {"Gas1BumpDate", test.Dates},
                                      {"Gas1Result", test.Before},
                                      {"Gas1Concentration", test.After}});
}

// A slow drift with one bell-shaped peak. The values depend on the arguments alone, so each run
// gives the same data. A negative peakAt leaves the peak out.
std::vector<float> wave(int count, const GasSlot& gas, int peakAt, float peak)
{
    constexpr double kPeakWidth = 12;
    const double scale = std::pow(10.0, gas.Point);
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        // The two waves add up to at most 0.04 either way, so the drift stays between 0 and 8 % of
        // full scale and does not go below zero.
        const double drift = gas.Full * (0.04 + 0.025 * std::sin(i / 47.0) + 0.015 * std::sin(i / 13.0));
        // 1 at the peak and about 0.37 at 12 samples from it. With a drift of 4 and a peak of 45,
        // the value there is about 19.
        const double nearness = peakAt < 0 ? 0 : std::exp(-std::pow((i - peakAt) / kPeakWidth, 2));
        // Rounded to the decimals of the gas, so a value has no more digits than the gas can show.
        values.push_back(float(std::round((drift + (peak - drift) * nearness) * scale) / scale));
    }
    return values;
}

} // namespace kt410::sample

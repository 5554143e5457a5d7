#pragma once

#include "records/events/gas_events.h"
#include "records/events/power_events.h"
#include "records/events/setting_events.h"
#include "records/history/history.h"
#include "records/history/leak.h"
#include "records/trend/alarm.h"
#include "records/trend/interval.h"
#include "records/trend/snapshot.h"

namespace kt410 {

/// Reads a stored log into a new record of its kind's class, through `database`, the connection of the log's
/// generation that the caller's command reads through (LogRecord::ReLoad). A kind without a class of its own gives a
/// record with the header alone. Null when there is no such header. Throws Failure when the database or the work
/// file cannot be read.
std::shared_ptr<LogRecord> loadLog(const RunState& run, RunServices& services, Database& database, const LogRef& log,
                                   TrendOptions options = {});

/// A log with its loaded record. Copies share the record, which never changes, so a report or an export can keep one
/// while the view goes on to another log.
struct BrowseDatasType : LogRef {
    std::shared_ptr<const LogRecord> record;

    /// As loadLog(): nothing when there is no such header.
    static std::optional<BrowseDatasType> load(const RunState& run, RunServices& services, Database& database,
                                               const LogRef& log, TrendOptions options = {});

    /// Null unless the record is of that class.
    template <typename Record>
    const Record* as() const
    {
        return dynamic_cast<const Record*>(record.get());
    }
    const clsInterval* IntervalData() const { return as<clsInterval>(); }
    const clsAlarm* AlarmData() const { return as<clsAlarm>(); }
    const clsHistory* HistData() const { return as<clsHistory>(); }
    const clsAlarmEvent* AlarmEventData() const { return as<clsAlarmEvent>(); }
    const clsTroubleEvent* TroubleEventData() const { return as<clsTroubleEvent>(); }
    const clsPowerEvent* PowerEventData() const { return as<clsPowerEvent>(); }
    const clsSnapShot* SnapData() const { return as<clsSnapShot>(); }
    const clsLeak* LeakData() const { return as<clsLeak>(); }
    const clsSettingEvent* SettingData() const { return as<clsSettingEvent>(); }
};

} // namespace kt410

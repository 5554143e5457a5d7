/*
 * Turns a log reference into a loaded record: the kind picks the record's class, the SeqNo, model
 * and options are copied in, and the record then fills itself from the database. The outcome is
 * all or nothing, since a failed ReLoad() gives a null pointer from loadLog() and an empty
 * optional from BrowseDatasType::load().
 */
#include "records/browse_datas.h"

namespace kt410 {
namespace {

// Holds its kind as a field, since this one class serves whatever kinds makeRecord() has no case
// for. It has no items to clear.
class HeaderOnlyRecord : public LogRecord {
public:
    HeaderOnlyRecord(const RunState& run, RunServices& services, LogKind kind) : LogRecord(run, services), mKind(kind)
    {
    }

    LogKind kind() const override { return mKind; }

private:
    void clearItems() override {}

    LogKind mKind;
};

std::shared_ptr<LogRecord> makeRecord(const RunState& run, RunServices& services, LogKind kind)
{
    using enum LogKind;
    switch (kind) {
    case IntervalTrend:
    case BarHole: return std::make_shared<clsInterval>(run, services);
    case AlarmTrend: return std::make_shared<clsAlarm>(run, services);
    case CalibrationHistory:
    case BumpTest: return std::make_shared<clsHistory>(run, services);
    case AlarmEvents: return std::make_shared<clsAlarmEvent>(run, services);
    case TroubleEvents: return std::make_shared<clsTroubleEvent>(run, services);
    case PowerEvents: return std::make_shared<clsPowerEvent>(run, services);
    case SnapShot: return std::make_shared<clsSnapShot>(run, services);
    case LeakCheck: return std::make_shared<clsLeak>(run, services);
    case SettingChanges: return std::make_shared<clsSettingEvent>(run, services);
    default: return std::make_shared<HeaderOnlyRecord>(run, services, kind);
    }
}

} // namespace

std::shared_ptr<LogRecord> loadLog(const RunState& run, RunServices& services, Database& database, const LogRef& log,
                                   TrendOptions options)
{
    std::shared_ptr<LogRecord> record = makeRecord(run, services, log.Types);
    // What identifies the log has to be in place before ReLoad(), which is given nothing but the
    // database.
    record->SeqNo = log.SeqNo;
    record->ModelName = log.ModelName;
    if (log.shown)
        record->shown = log;
    // For a record of another class the options are ignored.
    if (auto* trend = dynamic_cast<TrendRecord*>(record.get()))
        trend->options = options;
    return record->ReLoad(database) ? record : nullptr;
}

std::optional<BrowseDatasType> BrowseDatasType::load(const RunState& run, RunServices& services, Database& database,
                                                     const LogRef& log, TrendOptions options)
{
    std::shared_ptr<const LogRecord> record = loadLog(run, services, database, log, options);
    return record ? std::optional(BrowseDatasType{log, std::move(record)}) : std::nullopt;
}

} // namespace kt410

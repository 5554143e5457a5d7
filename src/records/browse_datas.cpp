#include "records/browse_datas.h"

namespace kt410 {
namespace {

class HeaderOnlyRecord : public LogRecord {
public:
    HeaderOnlyRecord(const RunState& run, LogKind kind) : LogRecord(run), mKind(kind) {}

    LogKind kind() const override { return mKind; }

private:
    void clearItems() override {}

    LogKind mKind;
};

std::shared_ptr<LogRecord> makeRecord(const RunState& run, LogKind kind)
{
    using enum LogKind;
    switch (kind) {
    case IntervalTrend:
    case BarHole: return std::make_shared<clsInterval>(run);
    case AlarmTrend: return std::make_shared<clsAlarm>(run);
    case CalibrationHistory:
    case BumpTest: return std::make_shared<clsHistory>(run);
    case AlarmEvents: return std::make_shared<clsAlarmEvent>(run);
    case TroubleEvents: return std::make_shared<clsTroubleEvent>(run);
    case PowerEvents: return std::make_shared<clsPowerEvent>(run);
    case SnapShot: return std::make_shared<clsSnapShot>(run);
    case LeakCheck: return std::make_shared<clsLeak>(run);
    case SettingChanges: return std::make_shared<clsSettingEvent>(run);
    default: return std::make_shared<HeaderOnlyRecord>(run, kind);
    }
}

} // namespace

std::shared_ptr<LogRecord> loadLog(const RunState& run, const LogRef& log, TrendOptions options)
{
    std::shared_ptr<LogRecord> record = makeRecord(run, log.Types);
    record->SeqNo = log.SeqNo;
    record->ModelName = log.ModelName;
    record->generation = log.generation;
    if (auto* trend = dynamic_cast<TrendRecord*>(record.get()))
        trend->options = options;
    return record->ReLoad() ? record : nullptr;
}

std::optional<BrowseDatasType> BrowseDatasType::load(const RunState& run, const LogRef& log, TrendOptions options)
{
    std::shared_ptr<const LogRecord> record = loadLog(run, log, options);
    return record ? std::optional(BrowseDatasType{log, std::move(record)}) : std::nullopt;
}

} // namespace kt410

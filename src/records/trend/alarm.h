#pragma once

#include "records/trend/trend_record.h"

namespace kt410 {

/// The samples around an alarm, whose time is header.Dates.
class clsAlarm : public TrendRecord {
public:
    static constexpr int kSampleCount = 720;
    static constexpr int kAlarmSample = 360;

    clsAlarm(const RunState& run, RunServices& services) : TrendRecord(run, services) {}

    LogKind kind() const override { return LogKind::AlarmTrend; }

    /// As GasValue(), but 0 for a channel other than 0 and for a sample that is not held.
    float Value(int channel, int sample) const
    {
        return channel == 0 && sample >= 0 && sample < DataCount() ? GasValue(channel, sample) : 0;
    }
};

class clsAlarms : public CollectionOf<clsAlarm> {
public:
    clsAlarms(const RunState& run, RunServices& services) : CollectionOf(run, services, kNoArea, SlotTest::HasMarker) {}
};

} // namespace kt410

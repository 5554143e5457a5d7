#pragma once

#include "records/trend/trend_record.h"

namespace kt410 {

/// The samples around an alarm, whose time is header.Dates.
class clsAlarm : public TrendRecord {
public:
    static constexpr int kSampleCount = 720;
    static constexpr int kAlarmSample = 360;

    explicit clsAlarm(const RunState& run) : TrendRecord(run) {}

    LogKind kind() const override { return LogKind::AlarmTrend; }

    /// As GasValue(), but 0 for a channel other than 0 and for a sample that is not held.
    float Value(int channel, int sample) const
    {
        return channel == 0 && sample >= 0 && sample < DataCount() ? GasValue(channel, sample) : 0;
    }
};

class clsAlarms : public CollectionOf<clsAlarm> {
public:
    explicit clsAlarms(const RunState& run) : CollectionOf(run, kNoArea, SlotTest::HasMarker) {}
};

} // namespace kt410

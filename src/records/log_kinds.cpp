/*
 * Holds the table of log kinds and answers lookups in it. findLogKind() searches the rows that
 * logKinds() gives, and logImageKey() takes the key from the row found, except for interval
 * trends, whose key depends on the sampling.
 */
#include "records/log_kinds.h"

#include <algorithm>

namespace kt410 {
namespace {

constexpr int kLastSampling = 2;

} // namespace

std::span<const LogKindInfo> logKinds()
{
    using enum LogKind;
    constexpr bool kWorkFile = true;
    constexpr bool kDumpListOnly = true;
    static const QStringList intervalTables = {"Interval_Data", "Interval_Event"};
    // Static, so the span and the pointers into it that findLogKind() returns stay valid after the
    // call.
    static const LogKindInfo kinds[] = {
        {IntervalTrend, u'I', u'G', Text::IntervalTrend, "Interval0", intervalTables, kWorkFile},
        {BarHole, u'J', u'a', Text::BarHole, "Barhole", intervalTables, kWorkFile},
        {BumpTest, u'N', u'b', Text::BumpTest, "BumpTest", {"Bump"}},
        {SnapShot, u'O', u'c', Text::NormalSnapLog, "SnapShot", {"SnapShot"}},
        {LeakCheck, u'Y', u'd', Text::LeakCheckSnapLog, "Leak", {"Leak"}},
        {AlarmTrend, u'A', u'K', Text::AlarmTrend, "Alarm0", {"Alarm_Data"}, kWorkFile},
        {CalibrationHistory, u'D', u'H', Text::CalibrationHistory, "History", {"cHistory"}},
        {AlarmEvents, u'E', u'V', Text::AlarmEvents, "AEvent", {"Alarm_Event"}},
        {TroubleEvents, u'B', u'W', Text::TroubleEvents, "TEvent", {"Trouble_Event"}},
        {PowerEvents, u'R', u'P', Text::PowerEvents, "PEvent", {"Power_Event"}, !kWorkFile, kDumpListOnly},
        {SettingChanges, u'Z', u'z', Text::ChangeSettings, "SEvent", {"Setting_Event"}, !kWorkFile, kDumpListOnly},
        {SensorHistory, u'X', u'Q', Text::SensorChangeHistory, "Change", {}},
    };
    return kinds;
}

const LogKindInfo* findLogKind(LogKind kind)
{
    const auto kinds = logKinds();
    const auto found = std::ranges::find(kinds, kind, &LogKindInfo::kind);
    // Null for a kind without a row, such as LogKind::None, so callers must check.
    return found == kinds.end() ? nullptr : &*found;
}

QString logImageKey(LogKind kind, int sampling)
{
    // Sampling 1 gives "Interval1", while -1 or 3 gives an empty key.
    if (kind == LogKind::IntervalTrend)
        return sampling >= 0 && sampling <= kLastSampling ? "Interval" + QString::number(sampling) : QString();
    // A sampled alarm trend borrows the row of the interval trend, and its key is then used
    // unchanged, whatever the sampling.
    const LogKindInfo* info = findLogKind(isSampledAlarmTrend(kind, sampling) ? LogKind::IntervalTrend : kind);
    return info ? info->imageKey : QString();
}

} // namespace kt410

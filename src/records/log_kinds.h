#pragma once

#include "foundation/log_kind.h"
#include "foundation/texts.h"

#include <span>

namespace kt410 {

/// The Log_head.Sampling of an alarm trend that no alarm has started. It is presented as an interval trend.
inline constexpr int kIntervalSampling = 2;

/// Whether a log of this kind and Log_head.Sampling is an alarm trend that no alarm has started.
constexpr bool isSampledAlarmTrend(LogKind kind, int sampling)
{
    return kind == LogKind::AlarmTrend && sampling == kIntervalSampling;
}

/// What the program knows about one kind of log that has a row in Log_head.
struct LogKindInfo {
    LogKind kind;
    QChar folderLetter; ///< ends the key of the kind's folder
    QChar recordLetter; ///< ends the key of one of its logs
    Text caption;
    QString imageKey; ///< see logImageKey() for the trends
    /// The tables whose RelNo is a log's SeqNo. Sensor changes have none in this program's database.
    QStringList itemTables;
    bool hasWorkFile = false;
    bool dumpListOnly = false; ///< listed only with -410
};

/// The item table of sensor changes, which only a database from elsewhere has.
inline constexpr char kSensorHistoryTable[] = "SensorHistory";

/// In the order of the folders in the tree.
std::span<const LogKindInfo> logKinds();

/// Null for a kind that the table does not list.
const LogKindInfo* findLogKind(LogKind kind);

/// The image of a log with this Log_head.Sampling. Empty for an interval trend whose Sampling is not 0, 1 or 2.
QString logImageKey(LogKind kind, int sampling);

} // namespace kt410

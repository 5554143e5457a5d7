#pragma once

#include <QString>

#include <optional>

namespace kt410 {

/// What a log holds, as stored in Log_head.Types.
enum class LogKind {
    None = 0,
    IntervalTrend = 1,
    AlarmTrend = 2,
    CalibrationHistory = 3,
    LastCalibration = 4,
    AlarmEvents = 5,
    TroubleEvents = 6,
    PowerEvents = 7,
    SensorHistory = 8,
    BarHole = 9,
    BumpTest = 10,
    SnapShot = 11,
    LastBumpTest = 12,
    LeakCheck = 13,
    SettingChanges = 14,
};

/// What tells a stored log from another that takes its SeqNo later, or in another file: the head row's texts beside
/// its Types.
struct LogIdentity {
    QString Names;
    QString SerialNo;
    QString StationID;
    QString UserID;
    QString FolderID;

    friend bool operator==(const LogIdentity&, const LogIdentity&) = default;
};

/// Names one stored log. A default one names none.
struct LogRef {
    LogKind Types = LogKind::None;
    qint64 SeqNo = 0;
    QString ModelName;
    /// The generation of the log database's connection that SeqNo was read through (LogDatabase::generation()); 0
    /// for whichever file is open.
    quint64 generation = 0;
    /// The head row as the view read it, that an action on the log must find again; none to act on SeqNo alone.
    std::optional<LogIdentity> shown;

    friend bool operator==(const LogRef&, const LogRef&) = default;
};

} // namespace kt410

#pragma once

#include "foundation/log_kind.h"
#include "foundation/run_services.h"
#include "foundation/run_state.h"
#include "sample_data/sample_values.h"

namespace kt410::sample {

/// The run of a data folder, whose database and trend folder are created if they are missing: its paths, its open
/// log database and `clock`, which must outlive it.
struct SampleFolder {
    explicit SampleFolder(const QString& folder, Clock& clock = systemClock());

    RunState run;
    LogDatabase database;
    RunServices services;
};

/// The small sample. Its logs are dated March and April 2024; the latest tables are dated back from today.
///
///   410A0001  PLANT-1  SMITH    CH4  one log of each kind, as listed below; calibration and bump test not due
///   410A0002  TANK-7   O'NEIL   H2S  3 snapshots, 2 trouble events, an interval trend; both due within a week
///   410B0003  (blank)  (blank)  CH4  2 snapshots, 1 leak check; both overdue
struct SampleLogs {
    LogRef intervalTrend;  ///< 720 samples, 10 s apart from 2024-03-05 08:00; WARNING, ALARM and NORMAL events
    DateTime alarmTime;    ///< of that trend's ALARM event, 09:00:00, and of the alarm trend
    LogRef alarmTrend;     ///< 720 samples, 5 s apart
    LogRef barHole;        ///< 60 samples
    LogRef snapShot;       ///< the first of 5 in March; April has 2 more
    LogRef leakCheck;      ///< the first of 4 in March, one of each mode
    LogRef calibrations;   ///< 3
    LogRef bumpTests;      ///< 3, of which the second failed
    LogRef alarmEvents;    ///< 3
    LogRef troubleEvents;  ///< 3, one of them of the body
    LogRef powerEvents;    ///< 4
    LogRef settingChanges; ///< 3
    LogRef longTrend;      ///< only in the large sample: 54,001 samples of 410A0001
};

/// Writes into the database and trend folder of the run, which must exist and should be empty. Throws Failure.
SampleLogs writeSampleData(const RunState& run, RunServices& services);

inline constexpr int kLargeInstrumentCount = 200;
inline constexpr int kLargeHeaderCount = 100'000;
inline constexpr int kLongTrendSamples = 54'001;

/// The small sample and the long trend, and then instruments 410L0004 to 410L0200, each with two years of snapshots
/// and leak checks, trouble and power events and its latest tests, up to kLargeHeaderCount headers.
SampleLogs writeLargeSampleData(const RunState& run, RunServices& services);

} // namespace kt410::sample

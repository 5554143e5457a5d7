#pragma once

#include "link/session.h"
#include "records/log_collection.h"

namespace kt410 {

class MemoryImageFile;

/// The record collections that can be read out of a memory image. This instrument has logs of the first three.
enum class StoredKind {
    SnapShots,
    TroubleEvents,
    PowerEvents,
    AlarmEvents,
    IntervalTrend,
    AlarmTrend,
    CalHistory,
    SettingEvents,
};

/// Decodes one kind of log from the image, stores it under the confirmed instrument's IDs and reports in the two logs.
/// The good records are stored even when others are bad. True only when the scan was clean and every record is now
/// in the database: in the file at its path, as a connection opened afresh on it found them after the commit. The kind
/// is told stored only then. The rows so found are added to `stored` when it is given. It does not throw, but for a
/// kind that has no routine, which is a mistake of the program: std::logic_error.
bool storeLogs(StoredKind kind, const MemoryImageFile& image, InstrumentSession& session, const RunState& run,
               RunServices& services, StoredRows* stored = nullptr);

} // namespace kt410

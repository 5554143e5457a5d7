#pragma once

#include <QString>

#include <functional>

namespace kt410::bench {

/// Seconds that `work` takes: the best of `runs`, which is the one least disturbed by the rest of the machine.
/// `prepare` runs before each, untimed.
double seconds(const std::function<void()>& work, int runs = 5, const std::function<void()>& prepare = {});

/// The most memory that this process has held resident so far, in bytes: it depends on what was done, not on when.
/// Throws Failure.
qint64 peakResidentBytes();

/// Has the sqlite3 shell, the yardstick of the database figures, run a script. Throws Failure.
void runSqliteShell(const QString& databasePath, const QString& scriptPath);

/// Prints one line: name, measured, target, then "ok" or "short". A figure is ok up to and including its target.
void report(const QString& name, double measured, double target, const QString& unit, const QString& detail = {});

/// Reports `measured` seconds as a multiple of `yardstick` seconds.
void reportRatio(const QString& name, double measured, double yardstick, double target);

} // namespace kt410::bench

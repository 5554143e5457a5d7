#pragma once

#include "platform/date_time.h"

#include <QString>

namespace kt410 {

/// The log that the link writes, or with a number from 1 an older one.
QString serialLogPath(const QString& programFolder, int age = 0);

/// Makes every log one number older, and drops the oldest of nine. Throws Failure at the first file that cannot be
/// moved; the newer ones then stay as they are.
void RotateSerialLog(const QString& programFolder);

/// The folder ErrorLogs, where the logs of failed stores are kept.
QString errorLogFolder(const QString& programFolder);

/// Moves the current log into the folder ErrorLogs, under the time `now`. Throws Failure.
void SaveSerialErrorLog(const QString& programFolder, DateTime now);

} // namespace kt410

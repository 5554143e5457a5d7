#pragma once

#include "records/log_queries.h"

// A deletion is one transaction: it throws Failure when it has changed nothing. Work files go only after the commit,
// so a log that remains never loses its samples.

namespace kt410 {

struct DeletionReport {
    int deletedLogs = 0;
    /// Each file that should have gone with its log and is still there, with the cause.
    QStringList filesLeft;
};

/// Deletes the model's logs that pass the filter, with their items and their files. An empty filter deletes nothing.
/// With the log that a view showed, nothing unless that is still the log under its SeqNo (LogNotAsShown).
DeletionReport deleteLogs(Database& database, const QString& model, const LogFilter& filter, const QString& trendFolder,
                          const std::optional<LogRef>& shown = {});

/// Deletes all logs of a model. When no log of any model remains, it also empties the trend folder.
DeletionReport DeleteModelSamples(Database& database, const QString& model, const QString& trendFolder);

} // namespace kt410

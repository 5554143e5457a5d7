#pragma once

#include "controls/table.h"
#include "foundation/log_kind.h"

#include <functional>
#include <memory>

namespace kt410 {

class LogRecord;

/// Everything that one print run needs, so that nothing of an earlier run can survive into it.
struct PrintRequest {
    LogKind DataType = LogKind::None;
    bool PrintType = false; ///< true for the graph report, false for the table report
    qint64 SeqNo = 0;
    QString ModelName;
    /// That of the connection that SeqNo was read through (LogRef::generation).
    quint64 generation = 0;
    /// The head row as the view read it (LogRef::shown): nothing else stored under SeqNo since is printed.
    std::optional<LogIdentity> shown;
    /// The log as the view has loaded it. None for the latest calibrations and bump tests.
    std::shared_ptr<const LogRecord> record;
    /// The table as the view shows it, title row first.
    std::shared_ptr<const Table> table;
};

/// What became of a print request.
enum class PrintOutcome {
    Printed,
    /// No printer was chosen.
    NotChosen,
    /// Nothing printed, and the failure told.
    Failed,
    /// Nothing printed, as what the view showed was read from a file that another program has changed since. Left
    /// for the view to tell, as it drops what it showed.
    Changed,
};

/// Prints a request on a printer that the user picks; the report printer's GoPrinter.
using PrintReport = std::function<PrintOutcome(const PrintRequest& request)>;

} // namespace kt410

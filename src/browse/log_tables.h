#pragma once

#include "browse/trend_tables.h"
#include "presentation/reading_cell.h"
#include "presentation/summary.h"
#include "records/browse_datas.h"

#include <span>

namespace kt410 {

/// The data table of a loaded log, as it is shown and printed. It keeps the record alive. A bar hole has none, and
/// gives a table without columns. Events and sensor changes are read through `database`, the connection that the log
/// was loaded through, in the same transaction where the head and they are to be of one state; that may throw
/// Failure.
std::shared_ptr<const Table> browseTable(Database& database, const BrowseDatasType& log,
                                         const TableOptions& options = {});
/// The same of a kind whose loaded record holds its table whole, which reads nothing; null for events and sensor
/// changes.
std::shared_ptr<const Table> recordTable(const BrowseDatasType& log, const TableOptions& options = {});

/// The summary above `table`, with which it agrees about an interval trend's count and end.
CellTable browseSummary(const BrowseDatasType& log, const Table& table, const SummaryStyle& style);

// What the tables and the exported text say alike.

/// One of the lines that a calibration or a bump test takes.
struct HistoryLine {
    enum Item { GasName, Before, After, Judge };

    Text label;
    Item item;

    /// `reading` writes Before and After.
    QString text(const HistoryGasSlot& gas, const std::function<QString(float, const GasScale&)>& reading) const;
};

std::span<const HistoryLine> historyLines(LogKind kind);
QStringList historyTitles();

QStringList leakCheckTitles();
QString leakModeText(const QString& mode);
/// Empty where none was stored.
QString leakLevelText(const SpotRow& check);

/// The most urgent alarm of a snapshot, or dashes.
QString snapStatusText(const SpotRow& row);

} // namespace kt410
